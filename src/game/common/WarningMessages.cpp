/*
 * Creates a warning from a model, fades it in, and sets an action on it that later fades it out
 * and detaches it. A component on the parent remembers the messages by weak pointers, so it never
 * keeps one alive. Each new message reads that list, moves the earlier ones up or drops them, and
 * then writes the list afresh with itself in front.
 */
#include "game/common/WarningMessages.h"

#include "zun/animation/Timeline.h"
#include "zun/core/Log.h"
#include "zun/math/Color.h"
#include "zun/scene/Application.h"
#include "zun/scene/Component.h"
#include "zun/scene/Text.h"

namespace game {

namespace {

constexpr zun::Color kWarningColour{1, 250 / 255.0, 34 / 255.0, 21 / 255.0};
constexpr const char* kListName = "WarningMessages";

// The parent's list. Messages detach themselves; the list forgets those that have left the parent.
class WarningList : public zun::Component {
public:
    static constexpr std::string_view kTypeName = "Game::WarningMessages";
    std::string_view GetTypeName() const override { return kTypeName; }

    // Filters without pruning: entries that are gone or detached stay in `messages` until the next
    // warning replaces the vector. The parent check also leaves out a detached message that
    // someone still holds.
    std::vector<zun::ObjectPtr> Shown() const {
        std::vector<zun::ObjectPtr> shown;
        for (const zun::WeakObject& weak : messages)
            if (zun::ObjectPtr message = weak.lock(); message && message->GetParent() == GetObject())
                shown.push_back(message);
        return shown;
    }
    std::vector<zun::WeakObject> messages;  // newest first
};

// Scaled to global units because the result is subtracted from global positions. A message without
// text counts as 0 high, so it stays where it is.
double TextHeight(zun::Object& message) {
    auto* text = message.GetComponent<zun::Text>();
    return text ? text->GetTextSize().y * message.GetGlobalScale().y : 0;
}

void AddAlphaTimeline(zun::Object& message, const char* name, double from, double to, double length,
                      zun::Easing easing) {
    auto timeline = message.AddComponent<zun::Timeline>(name);
    // The setter lives on the message's own timeline.
    zun::Object* target = &message;
    timeline->BindSetter([target](std::span<const double> values) { target->SetAlpha(values[0]); });
    timeline->Tween(0, {from});
    timeline->Tween(length, {to}, easing);
    timeline->SetRemoveOnFinish(true);
    // Only the fade to 0 takes the message off its parent; the fade-in merely removes its own
    // timeline.
    if (to == 0) timeline->SetDetachObjectOnFinish(true);
}

}  // namespace

zun::ObjectPtr AddWarningMessageAndShiftToTop(const std::string& caption, zun::Object& parent) {
    zun::ObjectPtr message = zun::CreateObject(kWarningMessageModel);
    if (!message) return nullptr;
    if (auto* text = message->GetComponent<zun::Text>()) {
        text->SetText(caption);
        text->SetColor(kWarningColour);
    } else {
        zun::LogError(std::string(kWarningMessageModel) + " has no text");
    }
    message->AttachTo(parent);
    AddAlphaTimeline(*message, "Show", 0, 1, kWarningFadeInTime, zun::Easing::BounceOut);
    zun::Vector screen = zun::Application::GetScreenOriginalSize();
    message->SetGlobalPosition({screen.x / 2, screen.y / 4});
    zun::Object* target = message.get();
    // The delay counts from creation, so it includes the fade-in: the message leaves after 5 + 0.7
    // seconds.
    message->AddAction(kWarningHideDelay,
                       [target] { AddAlphaTimeline(*target, "Hide", 1, 0, kWarningFadeOutTime, zun::Easing::None); });

    auto* list = parent.GetComponent<WarningList>(kListName);
    if (!list) list = parent.AddComponent<WarningList>(kListName).get();
    std::vector<zun::ObjectPtr> earlier = list->Shown();
    std::vector<zun::WeakObject> kept{message};
    // Oldest first, each moves up by its own height; one that would reach past the top edge goes.
    std::vector<zun::ObjectPtr> moved;
    for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) {
        zun::Object& old = **it;
        double height = TextHeight(old);
        zun::Vector at = old.GetGlobalPosition();
        double y = at.y - height;
        // Tests for one more height above the new place. With height 30, a message at 80 moves to
        // 50 and stays, while one at 50 would land at 20 and is detached, as 20 - 30 is below 0.
        if (y - height < 0) {
            old.Detach();
            continue;
        }
        old.SetGlobalPosition({at.x, y});
        moved.push_back(*it);
    }
    // `moved` runs oldest first, so it is walked backwards to keep the list newest first behind
    // the new message.
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) kept.push_back(*it);
    list->messages = std::move(kept);
    return message;
}

std::vector<zun::ObjectPtr> GetWarningMessages(const zun::Object& parent) {
    auto* list = parent.GetComponent<WarningList>(kListName);
    return list ? list->Shown() : std::vector<zun::ObjectPtr>{};
}

}  // namespace game
