// A key-frame tween on an object ("Zun::Components::Timeline"). Its steps run in turn: a Tween key gives the length of
// its segment and one to three target values reached along an easing curve; a Call key runs a function. The first
// Tween key gives the start values: with length 0 they apply before the next drawing, a longer one holds them for its
// length. One frame may cross many keys: the leftover carries, end values are set exactly, each call runs once and in
// order, and removing or detaching at the end comes last. Steps can be appended while it runs. Removing or resetting
// runs no pending call. A finished timeline that stays reports itself disabled, and plays steps appended to it.
// The first key's values are handed to the setter as soon as both are there, so they show before the next drawing.
// A call runs in its own exception boundary; a call that removes, resets or detaches stops the frame's play there.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "zun/animation/Easing.h"
#include "zun/scene/Component.h"

namespace zun {

class Timeline : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::Timeline";
    // Receives the current values; as many as the keys give (1 to 3).
    using Setter = std::function<void(std::span<const double> values)>;

    Timeline() = default;
    std::string_view GetTypeName() const override { return kTypeName; }

    Timeline& BindSetter(Setter setter);
    Timeline& Tween(double length, std::initializer_list<double> values, Easing easing = Easing::None);
    Timeline& Tween(double length, std::span<const double> values, Easing easing = Easing::None);
    Timeline& Call(std::function<void()> function);
    // Waits without changing values.
    Timeline& Wait(double length);

    Timeline& SetCyclic(bool cyclic);
    // Plays forward, then backward along the same curves, for ever. Calls run on the forward passes only.
    Timeline& SetPingPong(bool ping_pong);
    Timeline& SetRemoveOnFinish(bool remove);
    Timeline& SetDetachObjectOnFinish(bool detach);
    Timeline& SetSpeed(double factor);
    // Back to the start, without running pending calls.
    void Reset();
    bool IsFinished() const;
    double GetDuration() const;

protected:
    bool WantsUpdate() const override { return true; }
    void Update(double dt) override;

public:
    struct Key {
        enum class Kind { Tween, Call } kind = Kind::Tween;
        double length = 0;
        // The values at the segment's end and at its start (the previous key's end; the first key's own values).
        std::array<double, 3> values{};
        std::array<double, 3> from{};
        // 0 for a wait, or for any key before the first one with values.
        int count = 0;
        Easing easing = Easing::None;
        std::function<void()> call;
    };

private:
    Timeline& Append(Key key);
    // Puts the first key's values back and hands them to the setter.
    void ApplyStart();
    void Apply(const std::array<double, 3>& values);
    // Plays `key` from its start to `time`, backwards on the return half of a ping-pong.
    void ApplyPartial(const Key& key, double time);
    // At the end of a pass: turns, wraps or finishes. False when this frame's play stops there.
    bool EndPass();
    // Whether a call has stopped this frame's play: removed, reset, disabled or paused the timeline.
    bool Interrupted(std::uint64_t generation) const;

    Setter setter_;
    std::vector<Key> keys_;
    // The step being played, counted in the direction of play, and the time spent in it.
    std::size_t index_ = 0;
    double time_in_key_ = 0;
    std::array<double, 3> first_{};
    std::array<double, 3> last_{};
    std::array<double, 3> current_{};
    int count_ = 0;
    double duration_ = 0;
    bool cyclic_ = false;
    bool ping_pong_ = false;
    bool backward_ = false;
    bool remove_on_finish_ = false;
    bool detach_on_finish_ = false;
    bool finished_ = false;
    double speed_ = 1;
    // Bumps on every reset, so that a call that resets stops the play that ran it.
    std::uint64_t generation_ = 0;
};

}  // namespace zun
