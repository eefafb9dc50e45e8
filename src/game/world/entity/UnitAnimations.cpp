/*
 * Animates scene objects by attaching a timeline whose setter writes alpha, scale or position,
 * then queueing tweens and, where the caller needs to know the end, a closing call. The one-shot
 * timelines remove themselves or detach their object when done, while the icon pulse repeats.
 * Destruction is the longest path: it borrows an explosion from a pool, fades the unit, hands
 * control to the caller's finish and only then creates wreckage. Some steps meet through shared
 * component or child names, so the code that starts an animation and the code that looks for it
 * must use the same constant.
 */
#include "game/world/entity/UnitAnimations.h"

#include <string>
#include <utility>
#include <vector>

#include "game/common/ReusablesMap.h"
#include "game/world/entity/Unit.h"
#include "toolbox/Helpers.h"
#include "toolbox/TimelineTemplates.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"

namespace game {

ZUN_SCRIPT(ConstructionAnimation)
ZUN_SCRIPT(UpgradingAnimation)

namespace {

using zun::Easing;

constexpr std::string_view kPlatformsPath = "Units/_Components/Platforms/";
constexpr std::string_view kConstructionIcon = "Units/_Animations/Construction";

// Creates the named timeline and leaves the tweens to the caller. The setter reads only the first
// value, so each tween on this timeline needs exactly one number, the alpha.
std::shared_ptr<zun::Timeline> AlphaTimeline(zun::Object& object, std::string_view name) {
    auto timeline = object.AddComponent<zun::Timeline>(std::string(name));
    zun::Object* target = &object;  // the timeline is a component of its own object
    timeline->BindSetter([target](std::span<const double> values) { target->SetAlpha(values[0]); });
    return timeline;
}

// The pool of each explosion, and whether the category shows one.
std::string_view PickExplosion(UnitCategory category) {
    if (category == UnitCategory::Troops) return pools::kExtraExplosion;
    if (category == UnitCategory::Building) {
        static const std::vector<std::string_view> kinds{pools::kMiddleExplosion, pools::kSmallExplosion,
                                                         pools::kBigExplosion};
        return toolbox::GetRandomValue(kinds);
    }
    // An empty name tells StartDestroyAnimation to skip the explosion; the fade runs regardless.
    return {};
}

// A missing pool or an empty result ends this quietly, so the unit is still destroyed without its
// explosion.
void ShowExplosion(std::string_view pool_name, zun::Vector position, const DestroyAnimationCallbacks& callbacks) {
    ReusablesPool* pool = FindReusablesPool(pool_name);
    if (!pool) return;
    zun::ObjectPtr explosion = pool->Get();
    if (!explosion) return;
    callbacks.AttachDestroyAnimation(explosion);
    explosion->SetPosition(position);
    if (auto* frames = explosion->GetComponent<zun::FrameAnimation>()) {
        // Replaced on every use; the explosion goes back to its pool when it has played.
        zun::WeakObject weak = explosion;
        // The finish runs long after this call, so it owns a copy of the name instead of a view,
        // and looks the pool up again. The weak pointer keeps the explosion's own component from
        // holding the explosion alive.
        std::string name(pool_name);
        frames->SetOnFinish([weak, name] {
            zun::ObjectPtr held = weak.lock();
            if (ReusablesPool* back = FindReusablesPool(name); held && back) back->Reuse(held);
        });
    }
}

}  // namespace

void StartSpawnAnimation(zun::Object& unit, std::function<void()> on_finish) {
    auto timeline = AlphaTimeline(unit, animation_names::kSpawn);
    // The zero-length tween sets the starting alpha. The peaks stay at 1 while the dips get
    // shallower, 0.5 and then 0.7, and the last step leaves the unit opaque.
    timeline->Tween(0, {0})
        .Tween(0.25, {1}, Easing::QuadIn)
        .Tween(0.25, {0.5}, Easing::QuadOut)
        .Tween(0.25, {1}, Easing::QuadIn)
        .Tween(0.25, {0.7}, Easing::QuadOut)
        .Tween(0.25, {1}, Easing::QuadIn);
    if (on_finish) timeline->Call(std::move(on_finish));
    timeline->SetRemoveOnFinish(true);
}

void StartDepartureAnimation(zun::Object& object, zun::Vector start, zun::Vector target, double duration,
                             std::function<void()> on_animation_finish) {
    zun::Assert(static_cast<bool>(on_animation_finish), "a departure needs its finish");
    // Two departures at once would both write the position, so a running one is found by its
    // component name.
    zun::Assert(object.GetComponentByName(animation_names::kDeparture) == nullptr, "the object departs already");
    auto timeline = object.AddComponent<zun::Timeline>(std::string(animation_names::kDeparture));
    zun::Object* moved = &object;
    timeline->BindSetter([moved](std::span<const double> values) { moved->SetPosition({values[0], values[1]}); });
    timeline->Tween(0, {start.x, start.y}).Tween(duration, {target.x, target.y}, Easing::QuadOut);
    if (on_animation_finish) timeline->Call(std::move(on_animation_finish));
    timeline->SetRemoveOnFinish(true);
}

// The first and last keys are both scale 1, so a finished pulse leaves no enlargement to undo on
// deselection.
void StartSelectAnimation(zun::Object& object) {
    toolbox::Transform(object, {{.time = 0, .scale = zun::Vector{1, 1}},
                                {.time = 0.2, .scale = zun::Vector{1.1, 1.1}},
                                {.time = 0.4, .scale = zun::Vector{1, 1}}});
}

void StartDeselectAnimation(zun::Object& /*object*/) {}

void StartIconPulse(zun::Object& icon) {
    auto timeline = icon.AddComponent<zun::Timeline>("");
    zun::Object* target = &icon;
    timeline->BindSetter([target](std::span<const double> values) { target->SetScale(values[0]); });
    // One cycle takes 0.5 + 1 = 1.5 s and ends at the scale it began with, so the repeat shows no
    // jump.
    timeline->Tween(0, {1}).Tween(0.5, {1.3}, Easing::SineIn).Tween(1, {1}, Easing::SineOut).SetCyclic(true);
}

// An object carrying this script starts pulsing from its own Init, with no separate call.
void ConstructionAnimation::Init(zun::Object& object) {
    Script::Init(object);
    StartIconPulse(object);
}

void UpgradingAnimation::Init(zun::Object& object) {
    Script::Init(object);
    StartIconPulse(object);
}

void StartDestroyAnimation(const UnitObject& object, DestroyAnimationCallbacks callbacks) {
    Unit* unit = GetUnit(object);
    zun::Assert(unit != nullptr, "a destruction needs its unit");
    zun::Assert(callbacks.AttachDestroyAnimation && callbacks.AttachWreckage, "a destruction needs both attach steps");
    if (!unit || !callbacks.AttachDestroyAnimation || !callbacks.AttachWreckage) return;
    // Read once before the fade: the explosion and the wreckage both use this local position, so
    // the layers they are attached to must share the coordinates of the unit's parent.
    const zun::Vector position = object->GetPosition();
    // Islands, obstacles and deposits have no platform.
    std::shared_ptr<IPlatform> platform = unit->GetPlatform();
    // Without a platform the name stays empty, which fails the wreckage test below.
    const std::string platform_name = platform ? platform->GetName() : std::string();

    // A unit whose category was never set gets no explosion either.
    if (std::optional<UnitCategory> category = unit->GetCategory()) {
        std::string_view pool = PickExplosion(*category);
        if (!pool.empty()) ShowExplosion(pool, position, callbacks);
    }

    auto timeline = AlphaTimeline(*object, animation_names::kDestroy);
    timeline->Tween(0, {1}).Tween(0.5, {0});
    // The callbacks may hold the unit itself: they are let go of when they have run, since detaching the unit in
    // OnFinish leaves this timeline on it.
    auto pending = std::make_shared<DestroyAnimationCallbacks>(std::move(callbacks));
    // The lambda's captures are const when it runs, so the callbacks are emptied through the
    // shared pointer.
    timeline->Call([pending, platform_name, position] {
        DestroyAnimationCallbacks callbacks = std::exchange(*pending, {});
        // The base detaches the unit here; everything below uses copies.
        if (callbacks.OnFinish) callbacks.OnFinish();
        if (platform_name != "Tracked" && platform_name != "Wheeled") return;
        // For "Tracked" this gives "Units/_Components/Platforms/Tracked/Wreckage".
        zun::ObjectPtr wreckage = zun::CreateObject(std::string(kPlatformsPath) + platform_name + "/Wreckage");
        if (!wreckage) return;
        callbacks.AttachWreckage(wreckage);
        toolbox::timeline_templates::ChangeAlpha(*wreckage, 0.3, 1, {.duration = 1, .easing = Easing::QuadOut});
        wreckage->SetPosition(position);
    });
    timeline->SetRemoveOnFinish(true);
}

void ShowContextMenuAnimation(zun::Object& menu) {
    if (menu.GetComponentByName(animation_names::kContextMenuShow)) return;
    auto timeline = menu.AddComponent<zun::Timeline>(std::string(animation_names::kContextMenuShow));
    zun::Object* target = &menu;
    timeline->BindSetter([target](std::span<const double> values) {
        target->SetScale(zun::Scale{values[0], values[1]});
        target->SetAlpha(values[2]);
    });
    // The values are width, height and alpha. The menu overshoots to 1.4 in 0.2 s, then settles at
    // 1 in 0.3 s.
    timeline->Tween(0, {0.5, 0.7, 0}).Tween(0.2, {1.4, 1.4, 1}).Tween(0.3, {1, 1, 1}, Easing::BounceOut);
    timeline->SetRemoveOnFinish(true);
}

void HideContextMenuAnimation(zun::Object& menu) {
    // Input goes off first, so the menu can't be pressed during the 0.3 s it is still visible.
    menu.InputSwitch().Set(false);
    // Shrinking starts from the current scale: a menu at 1.2 goes from 1.2 to 0.5 by 0.7 without
    // first snapping to 1.
    const zun::Scale scale = menu.GetScale();
    auto timeline = menu.AddComponent<zun::Timeline>(std::string(animation_names::kContextMenuHide));
    zun::Object* target = &menu;
    // Alpha comes first here, unlike in the show timeline, so tween values can't be copied between
    // the two.
    timeline->BindSetter([target](std::span<const double> values) {
        target->SetAlpha(values[0]);
        target->SetScale(zun::Scale{values[1], values[2]});
    });
    timeline->Tween(0, {1, scale.x, scale.y}).Tween(0.3, {0, 0.5, 0.7}, Easing::CircOut);
    timeline->SetDetachObjectOnFinish(true);
}

void StartModuleBuildingAnimation(zun::Object& module) {
    zun::ObjectPtr icon = zun::CreateObject(kConstructionIcon);
    if (!icon) return;
    // FinishModuleBuildingAnimation finds the icon among the module's children by this name.
    icon->SetName(std::string(animation_names::kModuleConstructionIcon));
    icon->AttachTo(module);
}

void FinishModuleBuildingAnimation(zun::Object& module, std::function<void()> on_module_construction_finish) {
    zun::Assert(static_cast<bool>(on_module_construction_finish), "the module's construction needs its finish");
    // A module without an icon, for instance because its model could not be created, still blinks
    // and reports its finish.
    if (zun::ObjectPtr icon = module.GetChild(animation_names::kModuleConstructionIcon)) icon->Detach();
    auto timeline = AlphaTimeline(module, animation_names::kModuleConstructionFinish);
    // Three rises, to 0.7, 0.9 and 1, are separated by dips to 0.5; ending on 1 leaves the module
    // opaque.
    timeline->Tween(0, {0.5}).Tween(0.4, {0.7}).Tween(0.4, {0.5}).Tween(0.4, {0.9}).Tween(0.4, {0.5}).Tween(0.4, {1});
    if (on_module_construction_finish) timeline->Call(std::move(on_module_construction_finish));
    timeline->SetRemoveOnFinish(true);
}

}  // namespace game
