/*
 * Shows resource amounts on named counters and flies icons from a point in the scene to one of
 * them. Counters are child objects found by resource name in one of two containers, and the
 * scripts on them draw the caption, the bar or the power state. The flight changes no amount: it
 * ends with a sound and a call to the caller's on_finish, and captions change through
 * UpdateResourceCaption. Icons outlast the call that starts them, so their callbacks hold the HUD
 * weakly.
 */
#include "game/ui/hud/HUD.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/ui/hud/ResourceCounters.h"
#include "game/ui/kit/UIRecord.h"
#include "zun/animation/Timeline.h"
#include "zun/audio/SoundManager.h"
#include "zun/core/Log.h"
#include "zun/data/Profile.h"
#include "zun/scene/Application.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(HUD)

namespace {

constexpr const char* kResourcesContainer = "ResourcesContainer";
constexpr const char* kCommonContainer = "CommonContainer";
constexpr const char* kHintContainer = "HintContainer";
constexpr const char* kStoreNicknameKey = "StoreNickname";
constexpr double kValuePerIcon = 3;
constexpr int kMaxIcons = 10;
constexpr double kWaypointRadius = 50;
constexpr double kIconDelayStep = 0.1;
constexpr double kIconStartScale = 0.2;
constexpr double kIconWaypointScale = 0.5;
constexpr double kToWaypointTime = 0.5;
constexpr double kToCounterTime = 1;

// Decides where GetCounter looks: a name not listed here is sought in the common container, so a
// new counter placed among the resources must be added.
bool LivesInResourcesContainer(std::string_view name) {
    return name == "Gem" || name == "RedLiquid" || name == "BlueLiquid" || name == "GreenLiquid" || name == "Power";
}

}  // namespace

void HUD::Init(zun::Object& object) {
    Script::Init(object);
    zun::Profile* profile = zun::GetApplication().GetProfile();
    const std::string nickname = profile ? profile->GetString(kStoreNicknameKey) : "";
    // Without a profile or a stored nickname the caption keeps the text of the model.
    if (nickname.empty()) return;
    zun::ObjectPtr name = object.GetChild(fmt::format("{}->PlayerName", kCommonContainer));
    if (auto* text = name ? name->GetComponent<zun::Text>() : nullptr) text->SetText(nickname);
}

// Gives the liquid counters their capacity source and access to the hint container. A child needs
// both the LiquidCounter script and "Liquid" in its name; others are passed over.
void HUD::SetupHUDResources(GetResourceCapacity get_resource_capacity) {
    zun::ObjectPtr resources = object_->GetChild(kResourcesContainer);
    if (!resources) return;
    zun::WeakObject hud = object_->GetPtr();
    for (const zun::ObjectPtr& child : resources->GetChildren()) {
        auto* liquid = child->GetScript<hud::LiquidCounter>();
        if (!liquid || child->GetName().find("Liquid") == std::string::npos) continue;
        liquid->Setup(
            [hud]() -> zun::Object* {
                // Looked up on each call, so a counter that outlives the HUD gets null instead of
                // a dangling pointer.
                zun::ObjectPtr object = hud.lock();
                return object ? object->GetChild(kHintContainer).get() : nullptr;
            },
            get_resource_capacity);
    }
}

zun::ObjectPtr HUD::GetCounter(const std::string& resource_name) const {
    const char* container = LivesInResourcesContainer(resource_name) ? kResourcesContainer : kCommonContainer;
    return object_->GetChild(fmt::format("{}->{}", container, resource_name));
}

// All counters get the caption, but only a liquid counter has a bar to fill: 150 of 600 gives
// 0.25. A missing or zero capacity gives an empty bar and avoids the division.
void HUD::UpdateResourceCaption(const std::string& resource_name, double value, std::optional<double> capacity) {
    zun::ObjectPtr counter = GetCounter(resource_name);
    auto* script = counter ? counter->GetScript<hud::ObjectResource>() : nullptr;
    if (!script) {
        zun::LogError(fmt::format("The HUD has no counter {}", resource_name));
        return;
    }
    script->SetCaption(FormatShownNumber(value));
    // A storage removed since the last refresh can leave the amount above the capacity; no storage leaves none.
    if (auto* liquid = dynamic_cast<hud::LiquidCounter*>(script))
        liquid->UpdateProgressBar(capacity && *capacity > 0 ? value / *capacity : 0);
}

// Does nothing, and logs nothing, when there is no power counter.
void HUD::UpdatePowerIndicators(double produced_power, double consumed_power, double required_power) {
    zun::ObjectPtr counter = GetCounter("Power");
    if (auto* power = counter ? counter->GetScript<hud::Power>() : nullptr)
        power->UpdatePowerIndication(produced_power, consumed_power, required_power);
}

// One icon per 3 units, rounded down and kept within 1 to 10: a value of 2 still sends 1 icon, 10
// sends 3, and 100 sends 10 rather than 33.
int HUD::GetFlyingIconCount(double value) {
    return static_cast<int>(std::clamp(std::floor(value / kValuePerIcon), 1.0, static_cast<double>(kMaxIcons)));
}

// Sends the icons out one after another, each first to its own point on a circle around the start
// and then to the counter. With no counter icon to aim at, nothing flies and on_finish is not
// called.
void HUD::AddResourceFlyingAnimation(const std::string& resource_name, double value, zun::Vector from_global_position,
                                     std::function<void()> on_finish) {
    const std::optional<IconPosition> target = GetResourcePosition(resource_name);
    if (!target) {
        zun::LogError(fmt::format("The HUD has no counter {}", resource_name));
        return;
    }
    const int count = GetFlyingIconCount(value);
    const std::string icon_path = fmt::format("UI/HUD/{}/Icon", resource_name);
    zun::WeakObject hud = object_->GetPtr();
    for (int i = 1; i <= count; ++i) {
        // Spreads the waypoints evenly: four icons go to 90, 180, 270 and 360 degrees, and a
        // single one to 360, which is the point (50, 0).
        const double angle = 2 * std::numbers::pi * i / count;
        const zun::Vector waypoint{kWaypointRadius * std::cos(angle), kWaypointRadius * std::sin(angle)};
        zun::ObjectPtr container = zun::Object::Create("AnimationContainer");
        container->AttachTo(*object_);
        container->SetGlobalPosition(from_global_position);
        zun::ObjectPtr icon = zun::Object::Create("Icon");
        auto sprite = icon->AddComponent<zun::Sprite>("");
        sprite->SetPath(icon_path);
        sprite->SetPivot({0.5, 0.5});
        // Invisible until its delay has passed; the timeline then fades it in on the way to the
        // waypoint.
        icon->SetAlpha(0);
        icon->AttachTo(*container);
        // The flights are equally long, so the icon that starts last also lands last: of ten it
        // starts at 1 and lands at 2.5. Tying on_finish to it makes the callback run once, after
        // the others have landed.
        const bool last = i == count;
        zun::Object* flyer = container.get();  // the action and the timeline live on the container
        container->AddAction(
            kIconDelayStep * i, [hud, flyer, icon = icon.get(), waypoint, i, last, target = target->global, on_finish] {
                // The icon moves relative to its container, so the target becomes an offset from
                // there, measured when the flight starts.
                const zun::Vector offset = target - flyer->GetGlobalPosition();
                // One number runs from 0 at the start through 1 at the waypoint to 2 at the counter: the four values
                // follow it along each of the two straight segments.
                auto timeline = flyer->AddComponent<zun::Timeline>(fmt::format("Timeline{}", i));
                timeline->BindSetter([icon, waypoint, offset](std::span<const double> values) {
                    // At t = 1.5 the icon is halfway from the waypoint to the counter, at a scale
                    // of 0.5 + 0.5 * 0.5 = 0.75. Both branches give the waypoint and a scale of
                    // 0.5 at t = 1, so there is no jump between the segments.
                    const double t = values[0];
                    const double along = t <= 1 ? t : t - 1;
                    const zun::Vector from = t <= 1 ? zun::Vector{} : waypoint;
                    const zun::Vector to = t <= 1 ? waypoint : offset;
                    icon->SetPosition(from + (to - from) * along);
                    icon->SetAlpha(std::min(t, 1.0));
                    icon->SetScale(t <= 1 ? kIconStartScale + (kIconWaypointScale - kIconStartScale) * t
                                          : kIconWaypointScale + (1 - kIconWaypointScale) * along);
                });
                timeline->Tween(0, {0})
                    .Tween(kToWaypointTime, {1})
                    .Tween(kToCounterTime, {2})
                    .Call([hud, last, on_finish] {
                        // The sound needs a live HUD, but on_finish does not, so the caller still
                        // hears of the end.
                        zun::ObjectPtr object = hud.lock();
                        if (auto* script = object ? object->GetScript<HUD>() : nullptr) script->PlayLandingSound();
                        if (last && on_finish) on_finish();
                    })
                    .SetDetachObjectOnFinish(true);
            });
    }
}

// Rendering, input and updates are switched together, so a hidden part neither takes presses nor
// keeps running. The resource counters sit in the other container and are not affected.
void HUD::SetCommonHUDEnabled(bool enabled) {
    zun::ObjectPtr common = object_->GetChild(kCommonContainer);
    if (!common) return;
    common->RenderSwitch().Set(enabled);
    common->InputSwitch().Set(enabled);
    common->UpdateSwitch().Set(enabled);
}

// The position is that of the counter's "Icon" child, not of the counter itself; a counter without
// one gives no position.
std::optional<HUD::IconPosition> HUD::GetResourcePosition(const std::string& resource_name) const {
    zun::ObjectPtr counter = GetCounter(resource_name);
    zun::ObjectPtr icon = counter ? counter->GetChild("Icon") : nullptr;
    if (!icon) return std::nullopt;
    return IconPosition{.global = icon->GetGlobalPosition(), .local = icon->GetPosition()};
}

// A set play_sound_ replaces the sound manager altogether; with neither of them the landing is
// silent.
void HUD::PlayLandingSound() const {
    if (play_sound_) {
        play_sound_(kResourcePlacedSound);
        return;
    }
    if (zun::SoundManager* sounds = zun::GetApplication().FindSoundManager()) sounds->Play(kResourcePlacedSound);
}

}  // namespace game::ui
