// The ray module and its service. Its unit takes part in the ray ability: when the player arms the ray and taps the
// enemy base, the ability launches the "Ray" service of every carrier at the tapped place. A launch sends a beam up
// from the module, brings a second beam down from the sky onto a point within 50 px of the tap, shakes the camera and
// burns the area there twice a second for the firing time, both sides alike; a live power shield takes the hit first.
//
// The sky beam, its damage and its landing glow live on their own objects and finish even if the launching unit falls;
// the beam over the module goes with its unit. Launches overlap freely.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/units/services/combat/Shooting.h"
#include "game/world/components/ObjectModule.h"
#include "zun/math/Vector.h"

namespace game {

// What the sky beam needs: where its objects go, the camera's shake and the area damage at a position.
struct RayStrike {
    std::function<void(zun::Object& object)> attach;
    std::function<void()> shake_camera;
    std::function<void(zun::Vector position)> deal_damage;
};

// The beam from the sky onto `target` plus a random offset, for `firing_duration` seconds, `ray_height` px long.
void StartRaySpecialAnimation(zun::Vector target, double firing_duration, double ray_height, RayStrike strike);
// The landing glow's pulse.
void StartRayExplosionAnimation(zun::Object& glow);

class Component_Ray : public ObjectModule {
public:
    static constexpr std::string_view kScriptName = "Component_Ray";
    static constexpr const char* kBeamModel = "Units/_Components/Modules/Ray/ModuleRay";
    static constexpr const char* kOutputModel = "Units/_Components/Modules/Ray/RayOutput";
    static constexpr const char* kExplosionModel = "Units/_Components/Modules/Ray/RayExplosion";
    static constexpr const char* kActiveStateModel = "Units/_Components/Modules/Ray/ActiveState";
    static constexpr const char* kActiveState = "ActiveState";

protected:
    void Enable() override;
    void Disable() override;

private:
    void Launch(zun::Vector target, std::function<void()> shake_camera, std::function<void()> disable);
    void StartModuleBeam(zun::Vector target, std::function<void()> shake_camera);
    // A number of the module's level record.
    double Level(std::string_view key) const;
    // The unit's position plus the module object's own.
    zun::Vector GetModulePosition() const;
};

}  // namespace game
