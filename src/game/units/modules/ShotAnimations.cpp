/*
 * Moves, turns, stretches and colours the objects of a shot by putting timelines and stepped
 * updates on them, and reports the end of a flight through callbacks. A missile passes through
 * launch, turn, ignition and pursuit: each stage starts the next and hands on the target and the
 * arrival callback. Setters use raw pointers, because the component that runs them sits on the
 * object they change, while the calls that start a later missile stage hold the missile weakly. An
 * object that goes back to a pool first sheds its animation components, because a later shot may
 * be given the same object.
 */
#include "game/units/modules/ShotAnimations.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "game/common/ReusablesMap.h"
#include "game/common/Sounds.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

constexpr double kPi = std::numbers::pi;

// The laser's ray: the scale across it falls from 6 to 1 while its colour goes from blue to a clear near-white.
constexpr double kLaserStartThickness = 5;
// The laser's setter subtracts 5 * t from this, giving 6 at t = 0, 3.5 at t = 0.5 and 1 at t = 1,
// so the two numbers must be changed together.
constexpr double kLaserThicknessFrom = 6;

// The missile's flight.
constexpr double kClimbHeight = 360;
constexpr int kClimbDrift = 100;
constexpr double kClimbTime = 1;
// Added once by the end of the turn and twice by the end of its tail: a missile that starts the
// turn at y = 500 passes 540 and ends at 580.
constexpr double kTurnSink = 40;
constexpr double kTurnTime = 0.4;
constexpr double kTurnTailTime = 0.2;
constexpr double kPursuitRate = 50;
constexpr double kPursuitStep = 1 / kPursuitRate;
constexpr double kPursuitAcceleration = 1500;
constexpr double kPursuitTopSpeed = 1500;
constexpr int kMissileAimSpread = 60;
// The circle round the aim point is 40 across and the top speed covers 1500 * 0.02 = 30 in a step,
// so a missile flying at the point cannot skip the circle. Check this again before raising the
// speed or lowering the rate: 2000 a second would already give steps of 40.
constexpr double kReachDistance = 20;

// The sprite widths that the beams are stretched over.
constexpr double kTeslaBoltWidth = 256;
constexpr double kMicrowaveBeamWidth = 128;
// A beam between two points that coincide is drawn this long.
constexpr double kShortestBeam = 0.01;

zun::Random& GameRandom() {
    return zun::GetApplication().GetRandom();
}

// For callbacks stored in a component of the missile or its flame: a strong pointer there would
// make the missile keep itself alive through its own timeline.
zun::WeakObject WeakOf(zun::Object& object) {
    return object.weak_from_this();
}

// Detaches the object and gives it back to the named pool, when both are still there.
void ReturnToPool(std::string_view pool, zun::Object& object) {
    object.Detach();
    // The pool is looked up by name at the moment of return. If there is none, the object is only
    // detached.
    if (ReusablesPool* found = FindReusablesPool(pool)) found->Reuse(object.GetPtr());
}

// Prefers the position the unit's script reports, then falls back to the object's own, and gives
// the origin for a null target.
zun::Vector PositionOf(const UnitObject& unit) {
    if (Unit* script = GetUnit(unit)) return script->GetPosition();
    return unit ? unit->GetPosition() : zun::Vector{};
}

bool IsHidden(const UnitObject& unit) {
    Unit* script = GetUnit(unit);
    // A target without a script or without the targetable service counts as visible, so the
    // pursuit goes on following its object's position.
    if (!script) return false;
    auto targetable = script->GetService<Service_Targetable>();
    return targetable && targetable->HasFlag(shots::kStealthFlag);
}

// Declared ahead because the ignition calls it, while its definition stands after the turn's.
void StartTargetPursuitAnimation(zun::Object& missile, const UnitObject& target,
                                 std::function<void(zun::Vector contact)> on_reach);

// Ignition: the flame shows, brightens and flares, and the pursuit starts halfway up.
void StartFuelBurningAnimation(zun::Object& missile, const UnitObject& target,
                               std::function<void(zun::Vector contact)> on_reach) {
    // A missile without the flame child skips the ignition and begins its pursuit at once.
    zun::ObjectPtr fuel = missile.GetChild(shots::kFuel);
    if (fuel) {
        fuel->RenderSwitch().Set(true);
        fuel->SetAlpha(0);
        // A pooled missile may bring back a flame whose last timeline is still on it; two
        // timelines would both write the alpha and the scale.
        fuel->RemoveComponent(shots::kFuelBurningAnimation);
        auto timeline = fuel->AddComponent<zun::Timeline>(std::string(shots::kFuelBurningAnimation));
        zun::Object* flame = fuel.get();
        timeline
            ->BindSetter([flame](std::span<const double> v) {
                flame->SetAlpha(v[0]);
                flame->SetScale(v[1]);
            })
            .Tween(0, {0, 0.6})
            .Tween(0.2, {0.5, 0.8})
            .Call([weak = WeakOf(missile), target, on_reach] {
                // Comes after the 0.2 s tween, while the flare goes on for another 0.5 s. After a
                // climb of 1 s and a turn of 0.4 s, the pursuit thus starts about 1.6 s into the
                // flight, just as the turn's tail ends.
                if (zun::ObjectPtr held = weak.lock()) StartTargetPursuitAnimation(*held, target, on_reach);
            })
            .Tween(0.2, {1, 2.5})
            .Tween(0.3, {1, 1})
            .SetRemoveOnFinish(true);
        return;
    }
    StartTargetPursuitAnimation(missile, target, std::move(on_reach));
}

// The turn: the missile sinks 80 while it swings round to face the target, and lights up 0.4 s in.
void StartRotationAnimation(zun::Object& missile, const UnitObject& target,
                            std::function<void(zun::Vector contact)> on_reach) {
    const zun::Vector from = missile.GetPosition();
    double heading = missile.GetAngle();
    // Taken once, so the turn ends facing where the target stood when it began; the pursuit
    // corrects the angle later.
    const double towards = (PositionOf(target) - from).Angle();
    // The shorter way round, either side.
    if (heading - towards > kPi) heading -= 2 * kPi;
    // The setter blends plain numbers and knows nothing of a full circle. With heading 3 and
    // towards -3 the difference is 6, so heading becomes 3 - 6.283 = -3.283 and the missile turns
    // 0.283 instead of 6.
    if (towards - heading > kPi) heading += 2 * kPi;
    missile.RemoveComponent(shots::kRotationToTarget);
    auto timeline = missile.AddComponent<zun::Timeline>(std::string(shots::kRotationToTarget));
    zun::Object* self = &missile;
    timeline
        ->BindSetter([self](std::span<const double> v) {
            self->SetPosition({v[0], v[1]});
            self->SetAngle(v[2]);
        })
        .Tween(0, {from.x, from.y, heading})
        .Tween(kTurnTime, {from.x, from.y + kTurnSink, towards})
        .Call([weak = WeakOf(missile), target, on_reach] {
            if (zun::ObjectPtr held = weak.lock()) StartFuelBurningAnimation(*held, target, on_reach);
        })
        .Tween(kTurnTailTime, {from.x, from.y + 2 * kTurnSink, towards})
        .SetRemoveOnFinish(true);
}

void StartTargetPursuitAnimation(zun::Object& missile, const UnitObject& target,
                                 std::function<void(zun::Vector contact)> on_reach) {
    // Shared, because the update's function is called as const and may be copied: speed and last
    // seen place must live outside it and stay the same for every copy.
    auto pursuit = std::make_shared<MissilePursuit>();
    // Drawn once per flight, so the missile keeps to one spot beside the target, up to 60 away on
    // each axis, even while the target moves.
    pursuit->aim_offset = GetRandomVector(kMissileAimSpread, kMissileAimSpread);
    missile.RemoveComponent(shots::kTargetPursuit);
    auto update = missile.AddComponent<zun::CustomUpdate>(std::string(shots::kTargetPursuit));
    update->SetFPS(kPursuitRate);
    zun::Object* self = &missile;
    zun::CustomUpdate* component = update.get();
    update->Set([self, component, pursuit, target, on_reach = std::move(on_reach)](double dt) {
        // A long frame is flown in short steps: a step of 40 or more could jump over the point again and again.
        while (dt > 0) {
            // A frame of 0.05 s is flown as steps of 0.02, 0.02 and 0.01 s. The loop ends early
            // when a step reaches the point, and the rest of the frame is dropped.
            const double step = std::min(dt, kPursuitStep);
            dt -= step;
            if (!pursuit->Step(*self, target, step)) continue;
            // Stopped and emptied, so that the pooled missile keeps nothing of this flight alive.
            component->SetEnabled(false);
            component->Clear();
            const zun::Vector contact = pursuit->GetAimPoint();
            // A short flight arrives while the turn's tail and the flame's flare still run: they hold the target and
            // the contact, and a pooled missile is never updated, so they would keep the old base alive.
            self->RemoveComponent(shots::kMissileLaunch);
            self->RemoveComponent(shots::kRotationToTarget);
            if (zun::ObjectPtr fuel = self->GetChild(shots::kFuel)) fuel->RemoveComponent(shots::kFuelBurningAnimation);
            ReturnToPool(pools::kAimedMissile, *self);
            // Told last, when the missile is already off the scene, so the callback gets only the
            // point and must not count on the missile.
            if (on_reach) on_reach(contact);
            return;
        }
    });
}

}  // namespace

zun::WeakObject WeakGrid(Grid& grid) {
    zun::Object* object = grid.GetObject();
    // A grid without an object gives an empty reference, which GridOf turns into null just as it
    // does for a grid that has gone.
    return object ? object->weak_from_this() : zun::WeakObject();
}

Grid* GridOf(const zun::WeakObject& grid_object) {
    zun::ObjectPtr object = grid_object.lock();
    // The lock is dropped on return, so the result is meant for use at once; a later callback
    // should ask again from the weak reference.
    return object ? object->GetScript<Grid>() : nullptr;
}

// Expects x and y not to be negative, since a negative one would turn the bounds of the draw
// round.
zun::Vector GetRandomVector(int x, int y) {
    zun::Random& random = GameRandom();
    const auto i = static_cast<double>(random.Int(-x, x));
    const auto j = static_cast<double>(random.Int(-y, y));
    return {i, j};
}

double RandomReal(double low, double high) {
    return GameRandom().Real(low, high);
}

void AddStraightPathAnimation(zun::Object& projectile, zun::Vector start, zun::Vector end, double speed,
                              std::function<void()> on_reach, std::function<void(double)> on_animation_progress) {
    const double distance = (start - end).Length();
    // At 600 a second a way of 300 takes 0.5 s. A speed of zero or less gives a time of 0, so the
    // projectile jumps to the end instead of dividing by zero.
    const double time = speed > 0 ? distance / speed : 0;
    projectile.SetPosition(start);
    projectile.SetAngle((end - start).Angle());
    // Keeps a reused projectile from being pulled along two paths, since an earlier flight's
    // timeline would go on setting the position.
    projectile.RemoveComponent(shots::kStraightPathAnimation);
    auto timeline = projectile.AddComponent<zun::Timeline>(std::string(shots::kStraightPathAnimation));
    zun::Object* self = &projectile;
    zun::Timeline* own = timeline.get();
    timeline
        ->BindSetter(
            [self, end, distance, on_animation_progress = std::move(on_animation_progress)](std::span<const double> v) {
                const zun::Vector at{v[0], v[1]};
                self->SetPosition(at);
                if (!on_animation_progress) return;
                // Ends that coincide are flown at once.
                on_animation_progress(distance > 0 ? 1 - (end - at).Length() / distance : 1);
            })
        .Tween(0, {start.x, start.y})
        .Tween(time, {end.x, end.y})
        .Call([self, own, on_reach = std::move(on_reach)] {
            // Gone before the end is told, so that a projectile given back to its pool keeps nothing of this flight.
            own->Remove();
            self->Detach();
            // The projectile is only detached here; giving it back to a pool is left to this
            // callback.
            if (on_reach) on_reach();
        });
}

void AddLaserAnimation(zun::Object& ray, zun::Vector start, zun::Vector end, double uptime,
                       std::function<void()> on_reach, std::function<void(double)> on_progress) {
    // Rounded up so that the ray is never shorter than the gap: 299.2 becomes 300. The setter
    // reuses this length, so only the thickness changes over the uptime.
    const double length = std::ceil((start - end).Length());
    ray.SetScale(zun::Scale{length, kLaserStartThickness});
    ray.SetPosition(start);
    // Turned from the end towards the start, with its picture reaching back along the turn to the end.
    ray.SetAngle((start - end).Angle());
    ray.SetColor(zun::Color{1, 1, 10.0 / 255, 10.0 / 255});
    ray.SetAnchor({ray.GetSize().x / 2, 0});
    // The order of the callbacks is progress 0, then the arrival, both within this call, and
    // progress 1 when the uptime has passed.
    if (on_progress) on_progress(0);
    zun::Object* self = &ray;
    auto timeline = ray.AddComponent<zun::Timeline>("");
    zun::Timeline* own = timeline.get();
    timeline
        ->BindSetter([self, length](std::span<const double> v) {
            const double t = v[0];
            self->SetScale(zun::Scale{length, kLaserThicknessFrom - 5 * t});
            // Alpha comes first in the colour. At t = 0 red and green are 20 / 255 under full
            // alpha, which gives the blue; at t = 1 they are 245 / 255 and the alpha is 0.
            const double white = (20 + 225 * t) / 255;
            self->SetColor(zun::Color{1 - t, white, white, 225.0 / 255});
        })
        .Tween(0, {0})
        .Tween(uptime, {1}, zun::Easing::BounceOut)
        // The end of the uptime, told before the ray leaves the scene (a delayed action would pause with it).
        .Call([self, own, on_progress] {
            // The timeline was added without a name, so no later shot could replace it by name; it
            // has to go before the ray returns to its pool.
            own->Remove();
            if (on_progress) on_progress(1);
            ReturnToPool(pools::kObjectWithSprite, *self);
        });
    if (on_reach) on_reach();
}

bool MissilePursuit::Step(zun::Object& missile, const UnitObject& target, double dt) {
    // Gains 1500 * 0.02 = 30 a second with each full step, so the top speed is reached after 50
    // steps, or one second.
    speed = std::clamp(speed + kPursuitAcceleration * dt, 0.0, kPursuitTopSpeed);
    // A target that is hidden from the very first step still gives its position once, because the
    // missile needs some place to fly to.
    if (!last_seen || !IsHidden(target)) last_seen = PositionOf(target);
    const zun::Vector aim = GetAimPoint();
    const zun::Vector away = missile.GetPosition() - aim;
    // A zero vector normalises to zero: a missile on its point stays there.
    missile.SetPosition(missile.GetPosition() - away.Normalized() * (speed * dt));
    missile.SetAngle(away.Angle() + kPi);
    return away.Length() < kReachDistance;
}

void AddMissileAnimation(zun::Object& missile, const UnitObject& target, zun::Vector start,
                         std::function<void(zun::Vector contact)> on_reach) {
    const auto drift = static_cast<double>(GameRandom().Int(-kClimbDrift, kClimbDrift));
    // Up is towards smaller y: from (500, 900) with a drift of 40 the climb ends at (540, 540).
    const zun::Vector climb{start.x + drift, start.y - kClimbHeight};
    missile.SetPosition(start);
    missile.SetAngle((climb - start).Angle());
    missile.RemoveComponent(shots::kMissileLaunch);
    auto timeline = missile.AddComponent<zun::Timeline>(std::string(shots::kMissileLaunch));
    zun::Object* self = &missile;
    timeline->BindSetter([self](std::span<const double> v) {
                self->SetPosition({v[0], v[1]});
            })
        .Tween(0, {start.x, start.y})
        .Tween(kClimbTime, {climb.x, climb.y}, zun::Easing::CircOut)
        .Call([weak = WeakOf(missile), target, on_reach = std::move(on_reach)] {
            if (zun::ObjectPtr held = weak.lock()) StartRotationAnimation(*held, target, on_reach);
        })
        .SetRemoveOnFinish(true);
}

void AddMuzzleFlash(zun::Object& module_object, const std::string& model, double angle) {
    zun::ObjectPtr flash = zun::CreateObject(model);
    if (!flash) return;
    // As a child of the module the flash moves along with it. It is made anew for each shot and
    // not pooled, so detaching it at the end is enough.
    flash->AttachTo(module_object);
    flash->SetAngle(angle);
    zun::Object* self = flash.get();
    flash->AddComponent<zun::Timeline>(std::string(shots::kMuzzleFlash))
        ->BindSetter([self](std::span<const double> v) {
            self->SetColor(zun::Color{v[0] / 255, 1, 1, 1});
        })
        .Tween(0, {0})
        .Tween(0.03, {255}, zun::Easing::QuadIn)
        .Tween(0.05, {0}, zun::Easing::QuadIn)
        .SetRemoveOnFinish(true)
        .SetDetachObjectOnFinish(true);
}

void CreateDefaultExplosion(std::string_view pool, Grid& grid, zun::Vector at) {
    ReusablesPool* found = FindReusablesPool(pool);
    zun::ObjectPtr explosion = found ? found->Get() : nullptr;
    if (!explosion) return;
    grid.AttachToLayer(*explosion, layers::kAirFront);
    explosion->SetPosition(at);
    zun::Object* self = explosion.get();
    auto timeline = explosion->AddComponent<zun::Timeline>("");
    zun::Timeline* own = timeline.get();
    timeline->BindSetter([self](std::span<const double> v) { self->SetScale(v[0]); })
        .Tween(0, {1})
        .Tween(0.03, {1.5}, zun::Easing::QuadOut)
        .Tween(0.07, {0.01}, zun::Easing::QuadIn)
        .Call([self, own, name = std::string(pool)] {
            // The pool's name is copied into the call because the view passed in may point at text
            // that is gone by the time the burst ends.
            own->Remove();
            ReturnToPool(name, *self);
        });
}

namespace {

// Where a beam lies: in the middle of its two ends, turned from the first to the second, and how long it is.
struct BeamPlace {
    zun::Vector middle;
    double angle = 0;
    double length = 0;
};

BeamPlace PlaceBeam(zun::Vector from, zun::Vector to) {
    const zun::Vector direction = to - from;
    double length = direction.Length();
    // Keeps the stretch above zero for ends that coincide. From (0, 0) to (300, 400) the length is
    // 500 and the middle (150, 200).
    if (length <= 0) length = kShortestBeam;
    return {(from + to) / 2, direction.Angle(), length};
}

}  // namespace

void CreateTeslaLightning(Grid& grid, zun::Vector from, zun::Vector to, double duration) {
    ReusablesPool* pool = FindReusablesPool(pools::kTeslaCannonBullet);
    zun::ObjectPtr bolt = pool ? pool->Get() : nullptr;
    if (!bolt) return;
    const BeamPlace place = PlaceBeam(from, to);
    grid.AttachToLayer(*bolt, layers::kAirFront);
    bolt->SetAngle(place.angle);
    bolt->SetPosition(place.middle);
    // Only the width is stretched: a bolt of 512 gets a scale of 2 and keeps its height.
    bolt->SetScale(zun::Scale{place.length / kTeslaBoltWidth, 1});
    // The delay runs on the bolt itself, so a bolt taken off the scene earlier would not come back
    // to its pool through it.
    bolt->AddAction(duration, [self = bolt.get()] { ReturnToPool(pools::kTeslaCannonBullet, *self); });
}

void CreateMicrowaveBeam(Grid& grid, zun::Vector from, zun::Vector to, double duration) {
    zun::ObjectPtr beam = zun::CreateObject("Units/_Components/Modules/MicrowaveEmitter/Bullet");
    if (!beam) return;
    const BeamPlace place = PlaceBeam(from, to);
    grid.AttachToLayer(*beam, layers::kAirFront);
    beam->SetAngle(place.angle);
    beam->SetPosition(place.middle);
    const double stretch = place.length / kMicrowaveBeamWidth;
    zun::Object* self = beam.get();
    beam->AddComponent<zun::Timeline>("")
        ->BindSetter([self, stretch](std::span<const double> v) {
            self->SetScale(zun::Scale{stretch, v[0]});
        })
        .Tween(0, {kShortestBeam})
        .Tween(duration / 2, {1}, zun::Easing::QuadIn)
        .Tween(duration / 2, {kShortestBeam}, zun::Easing::QuadOut)
        .SetRemoveOnFinish(true)
        .SetDetachObjectOnFinish(true);
}

void PlayShotSound(const std::string& path, double pitch) {
    // Played on the root object, so the sound does not hang on the module that fired or on its
    // target.
    PlayAudio(path, zun::GetApplication().GetGame(), zun::SoundGroup::Sound, false, pitch);
}

}  // namespace game
