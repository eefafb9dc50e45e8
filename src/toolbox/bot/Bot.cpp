/*
 * Turns lists of actions into synthetic pointer events and a drawn cursor. Run links the finish of
 * one action to the start of the next, Start makes an action the current one, and the last finish
 * clears current_. The owner's frame callback gets that state as its busy flag and may call Run
 * again, which cuts off what still runs.
 */
#include "toolbox/bot/Bot.h"

#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"

namespace toolbox {

namespace {

constexpr const char* kCursorModel = "Common/Empty/ObjectWithSprite";
constexpr const char* kEffectComponent = "EffectOnMouseDownOrUp";
// The cursor above everything that the game draws.
constexpr int kCursorRenderOrder = 1000;
constexpr double kEffectSeconds = 0.1;
constexpr double kPressedScale = 0.75;  // of the scale at the press
constexpr double kReleaseBounce = 1.5;  // of the starting scale

}  // namespace

Bot::Bot(double cursor_scale, OnUpdate on_update) : cursor_scale_(cursor_scale), root_(zun::Object::Create("Bot")) {
    root_->SetRenderOrder(kCursorRenderOrder);
    cursor_ = zun::CreateObject(kCursorModel);
    if (!cursor_) cursor_ = zun::Object::Create("Cursor");
    // The cursor lies right where the events are sent, so it must not take input itself.
    cursor_->InputSwitch().Set(false);
    cursor_->SetScale(cursor_scale_);
    cursor_->AttachTo(*root_);
    // Stored in a component of the bot's own root; the destructor clears it before the bot goes.
    update_ = root_->AddComponent<zun::CustomUpdate>("BotUpdate", [this, on_update = std::move(on_update)](double dt) {
        if (!on_update) return;
        Execute execute = [this](ActionList list) { Run(std::move(list)); };
        on_update(dt, IsBusy(), execute);
    });
}

Bot::~Bot() {
    // The update callback and the running action both point back to this bot, so they are stopped
    // before its members go.
    update_->Clear();
    if (BotActionPtr running = std::exchange(current_, nullptr)) running->Interrupt();
    root_->Detach();
}

// An action holds a single finish, so the same object must not stand twice in a list.
void Bot::Run(ActionList list) {
    zun::Assert(!list.actions.empty(), "the bot was given an empty list of actions");
    if (list.actions.empty()) return;
    for (std::size_t i = 0; i + 1 < list.actions.size(); ++i)
        list.actions[i]->on_finish = [this, next = list.actions[i + 1]] { Start(next); };
    list.actions.back()->on_finish = [this] { current_ = nullptr; };
    Start(list.actions.front());
}

// current_ is set before Execute because an immediate action finishes inside it, and that finish
// already moves current_ on; setting it afterwards would bring back a finished action.
void Bot::Start(const BotActionPtr& action) {
    if (BotActionPtr running = std::exchange(current_, nullptr)) running->Interrupt();
    current_ = action;
    action->Execute(*this);
}

// Once the bot has sent an event for a cursor, its own record wins over the input system.
zun::Vector Bot::GetCursorPosition(int cursor) const {
    auto sent = sent_positions_.find(cursor);
    if (sent != sent_positions_.end()) return sent->second;
    return zun::GetApplication().GetInputSystem().GetPosition(cursor);
}

void Bot::SendPointer(zun::InputEvent::Kind kind, int cursor, zun::Vector position) {
    sent_positions_[cursor] = position;
    zun::GetApplication().GetInputSystem().Push(
        {.kind = kind, .cursor = cursor, .position = position, .synthetic = true});
}

void Bot::PlayPressEffect() {
    double scale = cursor_->GetScale().x;
    zun::Object* cursor = cursor_.get();
    cursor_->AddComponent<zun::Timeline>(kEffectComponent)
        ->BindSetter([cursor](std::span<const double> values) { cursor->SetScale(values[0]); })
        .Tween(0, {scale})
        .Tween(kEffectSeconds, {kPressedScale * scale}, zun::Easing::QuadIn)
        .SetRemoveOnFinish(true);
}

// Settles on cursor_scale_ and not on the scale found, so presses leave no drift: from 24, two
// full presses shrink the cursor to 18 and then 13.5, and one release takes it to 36 and back to
// 24.
void Bot::PlayReleaseEffect() {
    double scale = cursor_->GetScale().x;
    zun::Object* cursor = cursor_.get();
    cursor_->AddComponent<zun::Timeline>(kEffectComponent)
        ->BindSetter([cursor](std::span<const double> values) { cursor->SetScale(values[0]); })
        .Tween(0, {scale})
        .Tween(kEffectSeconds, {kReleaseBounce * cursor_scale_}, zun::Easing::QuadOut)
        .Tween(kEffectSeconds, {cursor_scale_}, zun::Easing::QuadIn)
        .SetRemoveOnFinish(true);
}

}  // namespace toolbox
