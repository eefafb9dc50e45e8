/*
 * Implements the bot's steps in two kinds. Calls and presses do their work inside Execute and
 * finish there, while moves and waits with a time above 0 hang an object under the bot's root and
 * finish later from its timeline or timer. Either way Finish hands control back to the bot, which
 * starts the next step, so an action does nothing more with itself after that call.
 */
#include "toolbox/bot/BotActions.h"

#include "toolbox/bot/Bot.h"
#include "zun/animation/Timeline.h"

namespace toolbox {

// An immediate action calls this from inside Execute, so a row of such actions nests, each started
// within the finish of the one before.
void BotAction::Finish() {
    // Held for the call: the finish may start the next action, which replaces this one.
    if (std::function<void()> finish = on_finish) finish();
}

ActionList operator+(BotActionPtr first, BotActionPtr second) {
    return {{std::move(first), std::move(second)}};
}

// The list comes by value, so the caller's own list keeps its length, while the actions in it are
// shared.
ActionList operator+(BotActionPtr first, ActionList second) {
    second.actions.insert(second.actions.begin(), std::move(first));
    return second;
}

ActionList operator+(ActionList first, BotActionPtr second) {
    first.actions.push_back(std::move(second));
    return first;
}

ActionList operator+(ActionList first, ActionList second) {
    first.actions.insert(first.actions.end(), second.actions.begin(), second.actions.end());
    return first;
}

namespace {

using Kind = zun::InputEvent::Kind;

class CallAction : public BotAction {
public:
    explicit CallAction(std::function<void()> function) : function_(std::move(function)) {}
    // The function must not be empty, as calling an empty std::function throws. The list goes on
    // only after it returns.
    void Execute(Bot&) override {
        function_();
        Finish();
    }

private:
    std::function<void()> function_;
};

class PressAction : public BotAction {
public:
    PressAction(int cursor, bool down) : cursor_(cursor), down_(down) {}
    // The event goes to the place where the bot last put the cursor, so a press right after a move
    // lands on the move's target even if the move event is still queued.
    void Execute(Bot& bot) override {
        bot.SendPointer(down_ ? Kind::MouseDown : Kind::MouseUp, cursor_, bot.GetCursorPosition(cursor_));
        if (down_) {
            bot.PlayPressEffect();
        } else {
            bot.PlayReleaseEffect();
        }
        Finish();
    }

private:
    int cursor_;
    bool down_;
};

// An action that runs on an empty object of its own under the bot's root: detaching it stops what runs there.
class ObjectAction : public BotAction {
public:
    void Interrupt() override { Release(); }

protected:
    zun::Object& Own(Bot& bot, const char* name) {
        own_ = zun::Object::Create(name);
        own_->AttachTo(*bot.GetRootObject());
        return *own_;
    }
    // Its work is done or stopped: the object goes, also after the last action of a list.
    void Release() {
        if (zun::ObjectPtr own = std::exchange(own_, nullptr)) own->Detach();
    }
    // The object goes first: the finish may start another action or drop the bot's hold on this
    // one, after which its members are not to be touched.
    void Done() {
        Release();
        Finish();
    }

private:
    zun::ObjectPtr own_;
};

class MoveAction : public ObjectAction {
public:
    MoveAction(int cursor, zun::Vector target, double seconds, zun::Easing easing)
        : cursor_(cursor), target_(target), seconds_(seconds), easing_(easing) {}
    // The start is read here and not when the action is made, so a list can be built before its
    // earlier moves have run. The timeline calls back into this action, which the bot's current_
    // keeps alive until it finishes or is interrupted.
    void Execute(Bot& bot) override {
        Bot* owner = &bot;
        auto step = [this, owner](zun::Vector at) {
            owner->GetCursorObject()->SetPosition(at);
            owner->SendPointer(Kind::MouseMove, cursor_, at);
        };
        // With no time to spend, the cursor jumps with a single move event and the list goes on
        // within the same call.
        if (seconds_ <= 0) {
            step(target_);
            return Finish();
        }
        zun::Vector start = bot.GetCursorPosition(cursor_);
        auto timeline = Own(bot, "MoveCursor").AddComponent<zun::Timeline>("MoveCursor");
        timeline->BindSetter([step](std::span<const double> values) {
                    step({values[0], values[1]});
                })
            .Tween(0, {start.x, start.y})
            .Tween(seconds_, {target_.x, target_.y}, easing_)
            .Call([this] { Done(); });
    }

private:
    int cursor_;
    zun::Vector target_;
    double seconds_;
    zun::Easing easing_;
};

class WaitAction : public ObjectAction {
public:
    explicit WaitAction(double seconds) : seconds_(seconds) {}
    void Execute(Bot& bot) override {
        // A wait of 0 or less makes no object and takes no frame.
        if (seconds_ <= 0) return Finish();
        Own(bot, "Wait").AddAction(seconds_, [this] { Done(); });
    }

private:
    double seconds_;
};

}  // namespace

namespace bot_actions {

BotActionPtr Call(std::function<void()> function) {
    return std::make_shared<CallAction>(std::move(function));
}

BotActionPtr MouseDown(int cursor) {
    return std::make_shared<PressAction>(cursor, true);
}

BotActionPtr MouseUp(int cursor) {
    return std::make_shared<PressAction>(cursor, false);
}

BotActionPtr MoveCursor(int cursor, zun::Vector target, double seconds, zun::Easing easing) {
    return std::make_shared<MoveAction>(cursor, target, seconds, easing);
}

BotActionPtr Wait(double seconds) {
    return std::make_shared<WaitAction>(seconds);
}

// Wait(...) + MouseDown(...) makes the list, and each further + appends to it, which gives five
// actions.
ActionList Click(int cursor, double wait_before_down, double time_pressed, double wait_after_up) {
    return Wait(wait_before_down) + MouseDown(cursor) + Wait(time_pressed) + MouseUp(cursor) + Wait(wait_after_up);
}

// The button stays down during the move, since the release is sent only when the move has
// finished, at its target.
ActionList Drag(int cursor, double wait_before_down, zun::Vector target, double move_seconds, zun::Easing easing,
                double wait_after_up) {
    return Wait(wait_before_down) + MouseDown(cursor) + MoveCursor(cursor, target, move_seconds, easing) +
           MouseUp(cursor) + Wait(wait_after_up);
}

}  // namespace bot_actions

}  // namespace toolbox
