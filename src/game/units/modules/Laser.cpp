/*
 * One shot shows three things: a ray from the shared pool, and a glow and a burn created for this
 * shot alone. The damage is handed to the ray's animation as a callback, while the glow and the
 * burn are pure pictures that fade and detach themselves through their own timelines.
 */
#include "game/units/modules/Laser.h"

#include <algorithm>

#include "game/common/ReusablesMap.h"
#include "game/units/modules/ShotAnimations.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/Timeline.h"

namespace game {

ZUN_SCRIPT(Component_Laser)

namespace {

constexpr const char* kGlowModel = "Units/_Components/Modules/Laser/Glow";
constexpr const char* kImpactModel = "Units/_Components/Modules/Laser/Impact";
// The width of the glow's picture, stretched along the ray.
constexpr double kGlowWidth = 64;
// In seconds. Both are shorter than the ray's 0.8, so the burn goes first, then the glow, then the
// ray.
constexpr double kGlowTime = 0.45;
constexpr double kImpactTime = 0.35;

// The haze round the ray and the burn where it strikes, made for one shot and gone when they have faded.
void AddGlowAndImpact(Grid& grid, zun::Vector start, zun::Vector end) {
    if (zun::ObjectPtr glow = zun::CreateObject(kGlowModel)) {
        const zun::Vector along = end - start;
        // A ray of 320 px gives 320 / 64 = 5. The lower bound of 1 px keeps the scale above 0 when
        // both ends coincide.
        const double stretch = std::max(along.Length(), 1.0) / kGlowWidth;
        grid.AttachToLayer(*glow, layers::kAirFront);
        glow->SetPosition((start + end) / 2);
        glow->SetAngle(along.Angle());
        // A plain pointer is enough, as the setter lives on the glow's own timeline; an owning one
        // would make the glow hold itself.
        zun::Object* self = glow.get();
        glow->AddComponent<zun::Timeline>("")
            ->BindSetter([self, stretch](std::span<const double> v) {
                // Only the thickness moves, from 1.2 to 0.3, while the stretch keeps the glow as
                // long as the ray; the second value is the alpha.
                self->SetScale(zun::Scale{stretch, v[0]});
                self->SetAlpha(v[1]);
            })
            .Tween(0, {1.2, 1})
            .Tween(kGlowTime, {0.3, 0}, zun::Easing::QuadIn)
            .SetRemoveOnFinish(true)
            .SetDetachObjectOnFinish(true);
    }
    if (zun::ObjectPtr impact = zun::CreateObject(kImpactModel)) {
        grid.AttachToLayer(*impact, layers::kAirFront);
        impact->SetPosition(end);
        zun::Object* self = impact.get();
        impact->AddComponent<zun::Timeline>("")
            ->BindSetter([self](std::span<const double> v) {
                // The burn has no direction, so a single value scales it both ways, from 0.5 to
                // 1.3, as it fades.
                self->SetScale(v[0]);
                self->SetAlpha(v[1]);
            })
            .Tween(0, {0.5, 1})
            .Tween(kImpactTime, {1.3, 0}, zun::Easing::QuadOut)
            .SetRemoveOnFinish(true)
            .SetDetachObjectOnFinish(true);
    }
}

}  // namespace

void Component_Laser::ShootAt(const UnitObject& target) {
    Grid* grid = GetGrid();
    zun::Object* object = GetObject();
    ReusablesPool* pool = FindReusablesPool(pools::kObjectWithSprite);
    Unit* aimed = game::GetUnit(target);
    // Everything is checked before a ray is taken, so a shot that cannot be made takes nothing
    // from the pool and makes no sound.
    if (!grid || !object || !pool || !aimed) return;
    zun::ObjectPtr ray = pool->Get();
    PlayShotSound("Sounds/Laser.ogg", kMinPitch, kMaxPitch);
    grid->AttachToLayer(*ray, layers::kAirFront);
    // Read at the shot and copied into the callback, which then needs nothing from the module.
    const double damage = LevelValue("Damage");
    const zun::Vector start = GetUnitPosition() + object->GetPosition();
    AddLaserAnimation(*ray, start, aimed->GetPosition(), kRayUptime, [target, damage] { DealDamage(target, -damage); });
    AddGlowAndImpact(*grid, start, aimed->GetPosition());
}

}  // namespace game
