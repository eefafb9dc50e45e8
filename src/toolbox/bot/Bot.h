// The input bot: plays scripted input into the running game as a player's hand would, by feeding synthetic pointer
// events to the engine's input system (they take the same path as real ones), while a visible cursor shows where it
// is and shrinks on a press. An owner makes a bot, attaches its root object where it is to run, and decides from its
// per-frame callback when to start the next action or list of actions. Starting one while another runs interrupts
// the running one, and an interrupted list does not go on. Nothing in the game makes a bot.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "toolbox/bot/BotActions.h"
#include "zun/input/InputEvent.h"
#include "zun/scene/Object.h"

namespace zun {
class CustomUpdate;
}

namespace toolbox {

class Bot {
public:
    using Execute = std::function<void(ActionList list)>;
    // Called every frame with the frame time, whether an action runs, and the bot's Execute.
    using OnUpdate = std::function<void(double dt, bool busy, const Execute& execute)>;

    Bot(double cursor_scale, OnUpdate on_update = {});
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    const zun::ObjectPtr& GetRootObject() const { return root_; }
    const zun::ObjectPtr& GetCursorObject() const { return cursor_; }
    double GetCursorScale() const { return cursor_scale_; }
    bool IsBusy() const { return current_ != nullptr; }

    // A list must not be empty (an assertion).
    void Run(ActionList list);
    void Run(BotActionPtr action) { Run(ActionList{{std::move(action)}}); }

    // For the actions: where the bot has a cursor, and the events it sends.
    zun::Vector GetCursorPosition(int cursor) const;
    void SendPointer(zun::InputEvent::Kind kind, int cursor, zun::Vector position);
    void PlayPressEffect();
    void PlayReleaseEffect();

private:
    void Start(const BotActionPtr& action);

    double cursor_scale_;
    zun::ObjectPtr root_;
    zun::ObjectPtr cursor_;
    std::shared_ptr<zun::CustomUpdate> update_;
    BotActionPtr current_;
    // Events wait in the input system's queue until its next dispatch: the bot remembers where it put each cursor.
    std::map<int, zun::Vector> sent_positions_;
};

}  // namespace toolbox
