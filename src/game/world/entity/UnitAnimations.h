// The animations of units as a whole: the flicker with which a produced unit appears, the slide with which it leaves a
// factory, the pulse of a selected unit, the pulsing construction and upgrading icons, the destruction (explosion,
// fade-out, wreckage), the pop-in and pop-out of a unit's context menu, and the blink of a module whose construction
// has finished. Each is a timeline or key changer on the animated object, under the component name given here, so a
// running one can be found and is gone with its object.
#pragma once

#include <functional>
#include <string_view>

#include "game/world/entity/UnitObject.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

namespace animation_names {
inline constexpr std::string_view kSpawn = "SpawnAnimation";
inline constexpr std::string_view kDeparture = "DepartureAnimation";
inline constexpr std::string_view kDestroy = "DestroyAnimation";
inline constexpr std::string_view kContextMenuShow = "UnitInterfaceShowTimeline";
inline constexpr std::string_view kContextMenuHide = "UnitInterfaceHideTimeline";
inline constexpr std::string_view kModuleConstructionIcon = "ConstructionAnimation";
inline constexpr std::string_view kModuleConstructionFinish = "FinishConstructionAnimation";
}  // namespace animation_names

// Alpha flicker over 1.25 s, then `on_finish`.
void StartSpawnAnimation(zun::Object& unit, std::function<void()> on_finish = {});
// Slides the object from `start` to `target` over `duration` seconds, then calls back; one at a time per object.
void StartDepartureAnimation(zun::Object& object, zun::Vector start, zun::Vector target, double duration,
                             std::function<void()> on_animation_finish);
// A scale pulse; several may run at once.
void StartSelectAnimation(zun::Object& object);
void StartDeselectAnimation(zun::Object& object);

// The endless scale pulse of the construction and upgrading icons.
void StartIconPulse(zun::Object& icon);
class ConstructionAnimation : public zun::Script {
public:
    void Init(zun::Object& object) override;
};
class UpgradingAnimation : public zun::Script {
public:
    void Init(zun::Object& object) override;
};

struct DestroyAnimationCallbacks {
    // Place the pooled explosion (on the base, under the air layer).
    std::function<void(const zun::ObjectPtr& explosion)> AttachDestroyAnimation;
    // Place the wreckage (on the base, under the ground layer).
    std::function<void(const zun::ObjectPtr& wreckage)> AttachWreckage;
    // When the fade has ended; the base detaches the unit here.
    std::function<void()> OnFinish;
};
// An explosion by category (troops and buildings only), a half-second fade, then the wreckage of tracked and wheeled
// platforms at the unit's last position, made after OnFinish.
void StartDestroyAnimation(const UnitObject& unit, DestroyAnimationCallbacks callbacks);

// Pop-in, unless one runs already.
void ShowContextMenuAnimation(zun::Object& menu);
// Takes input off at once, pops out and detaches the menu.
void HideContextMenuAnimation(zun::Object& menu);

void StartModuleBuildingAnimation(zun::Object& module);
// Removes the icon, blinks the module in over 2 s, then calls back.
void FinishModuleBuildingAnimation(zun::Object& module, std::function<void()> on_module_construction_finish);

}  // namespace game
