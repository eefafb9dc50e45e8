// The scene: the root object and the frame. A frame runs, in order: server answers, input, updates (tree order,
// components in the order added), delayed actions, drawing, freeing of what was detached or removed. Frame time is
// above 0 and at most 0.1 s.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "zun/scene/Object.h"

namespace zun {

class InputSystem;
class Renderer;

class Scene {
public:
    Scene();
    ~Scene();

    // The root of everything shown. The game attaches its "Game" object here.
    Object& GetRoot() const { return *root_; }
    const ObjectPtr& GetRootPtr() const { return root_; }
    InputSystem& GetInput() const { return *input_; }

    // Runs one frame of `dt` seconds (clamped into (0, 0.1]). Draws only when a renderer is given.
    void Frame(double dt, Renderer* renderer);
    // Hooks run first in a frame (the web client's answers).
    void AddFrameStartHook(std::function<void()> hook);

    // Game time since start, and frames run.
    double GetTime() const { return time_; }
    std::uint64_t GetFrameNumber() const { return frame_number_; }
    double GetLastFrameTime() const { return last_dt_; }

    // Keeps an object, component or callable alive until the current frame ends.
    void KeepUntilFrameEnd(std::shared_ptr<const void> thing);
    // Frees everything parked; the scene calls it at the end of a frame.
    void FreeParked();

    // Objects alive in the process (for the proof that stopping an environment frees what it made).
    static std::size_t CountLiveObjects();
    // The scene that parks detached objects and runs delayed actions: the current application's (nothing without).
    static Scene* Current();
    // Whether a frame is running, and which phase.
    enum class Phase { Idle, FrameStart, Input, Update, Actions, Draw, Freeing };
    Phase GetPhase() const { return phase_; }
    // For Object::AddAction.
    void ScheduleAction(std::shared_ptr<ActionHandle::State> state);

    // Draw statistics of the last frame.
    struct Stats {
        double update_ms = 0;
        double draw_ms = 0;
        int draw_calls = 0;
        std::size_t objects = 0;
    };
    const Stats& GetStats() const { return stats_; }

    struct Impl;

private:
    friend bool DeferObjectDeletion(Object* object);
    void UpdateObject(Object& object, double dt, std::size_t depth);
    void RunActions(double dt);

    ObjectPtr root_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<Impl> impl_;
    double time_ = 0;
    double last_dt_ = 0;
    std::uint64_t frame_number_ = 0;
    Phase phase_ = Phase::Idle;
    Stats stats_;
};

}  // namespace zun
