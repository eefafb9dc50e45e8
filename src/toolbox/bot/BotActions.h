// The steps that the input bot plays: moving a visible cursor, pressing and releasing, waiting and calling back. Each
// is started by the bot with its root object and cursor, and says when it has finished; a running one can be
// interrupted, which stops it where it is. Lists are built with `+`, left to right, and Click and Drag build the
// usual ones.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "zun/animation/Easing.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace toolbox {

class Bot;

class BotAction {
public:
    virtual ~BotAction() = default;
    // Starts the action; it calls Finish when it is done (at once, for some).
    virtual void Execute(Bot& bot) = 0;
    // Stops a running action; the finish is not called.
    virtual void Interrupt() {}

    // Set by the bot before the action starts.
    std::function<void()> on_finish;

protected:
    void Finish();
};
using BotActionPtr = std::shared_ptr<BotAction>;

struct ActionList {
    std::vector<BotActionPtr> actions;
};

ActionList operator+(BotActionPtr first, BotActionPtr second);
ActionList operator+(BotActionPtr first, ActionList second);
ActionList operator+(ActionList first, BotActionPtr second);
ActionList operator+(ActionList first, ActionList second);

namespace bot_actions {

BotActionPtr Call(std::function<void()> function);
BotActionPtr MouseDown(int cursor);
BotActionPtr MouseUp(int cursor);
// From where the bot last put that cursor (else where the input system has it) to `target`, in `seconds`.
BotActionPtr MoveCursor(int cursor, zun::Vector target, double seconds, zun::Easing easing = zun::Easing::Linear);
BotActionPtr Wait(double seconds);

// Wait, press, wait, release, wait.
ActionList Click(int cursor, double wait_before_down, double time_pressed, double wait_after_up);
// Wait, press, move, release, wait.
ActionList Drag(int cursor, double wait_before_down, zun::Vector target, double move_seconds, zun::Easing easing,
                double wait_after_up);

}  // namespace bot_actions

}  // namespace toolbox
