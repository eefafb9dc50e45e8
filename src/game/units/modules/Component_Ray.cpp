/*
 * Runs a ray launch as a chain of timelines, each step started from the end callback of the one
 * before. The service made in Enable calls Launch, which starts the beam over the module and
 * schedules the service's switch-off after "Duration". The module beam rises for 0.5 s, widens for
 * 1 s and then starts the sky beam, which takes the same two steps before it deals damage. Past
 * the launch the chain works with level numbers read at its start, weak references and a RayStrike
 * instead of the component. A raw object pointer in these callbacks points at the object that
 * carries the callback.
 */
#include "game/units/modules/Component_Ray.h"

#include "game/units/modules/WeaponModule.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Helpers.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"

namespace game {

ZUN_SCRIPT(Component_Ray)

namespace {

// How far from the tap the sky beam may land, on each axis, in px.
constexpr int kLandingSpread = 50;
constexpr double kDamageTicksPerSecond = 2;
// The sky beam starts to go this long before the firing time is over.
constexpr double kSkyBeamLead = 0.5;

// A two-value timeline on the object's scale.
zun::Timeline& ScaleTimeline(zun::Object& object, const std::string& name) {
    // Removing a running timeline of the same name first keeps two of them from writing the scale
    // at once. Timelines under different names do not replace each other, so a step that starts
    // from another's callback needs its own name.
    object.RemoveComponent(name);
    zun::Object* target = &object;
    auto timeline = object.AddComponent<zun::Timeline>(name);
    timeline->BindSetter([target](std::span<const double> v) {
                target->SetScale(zun::Scale{v[0], v[1]});
            })
        .SetRemoveOnFinish(true);
    return *timeline;
}

zun::Timeline& AlphaTimeline(zun::Object& object, const std::string& name) {
    // Works like ScaleTimeline, but on the alpha, so it can run beside a scale timeline on the
    // same object.
    object.RemoveComponent(name);
    zun::Object* target = &object;
    auto timeline = object.AddComponent<zun::Timeline>(name);
    timeline->BindSetter([target](std::span<const double> v) { target->SetAlpha(v[0]); }).SetRemoveOnFinish(true);
    return *timeline;
}

// Callers divide a wanted beam length by this height to get a scale. A picture without a height
// counts as 1 px tall, which keeps that division finite.
double SpriteHeight(const zun::Object& object) {
    const double h = object.GetSize().y;
    return h > 0 ? h : 1;
}

// Narrows the beam to nothing in 1 s, then detaches it and its glow.
void NarrowAndDetach(zun::Object& beam, const zun::WeakObject& glow) {
    // Starts from the present scale, so the beam does not jump, and keeps y, so it gets thinner
    // but no shorter.
    const zun::Scale now = beam.GetScale();
    zun::Object* target = &beam;
    ScaleTimeline(beam, "RayDisappearAnimation")
        .Tween(0, {now.x, now.y})
        .Tween(1, {0, now.y}, zun::Easing::QuadIn)
        .Call([target, glow] {
            // The glow goes first: this callback belongs to the beam's own timeline, so the beam's
            // detach is its last act. A glow that is already gone is skipped.
            if (zun::ObjectPtr held = glow.lock()) held->Detach();
            target->Detach();
        });
}

// Touches the alpha only, so the glow's cyclic scale pulse goes on while it fades.
void FadeOut(zun::Object& glow, const std::string& name) {
    AlphaTimeline(glow, name).Tween(0, {1}).Tween(2, {0}, zun::Easing::QuadOut);
}

}  // namespace

// The scale runs from 0.4 to 0.7 and back in 1 s each, a 2 s cycle without end, so the pulse lasts
// until the glow is detached. The alpha is set here because the landing glow waits invisible until
// the beam arrives.
void StartRayExplosionAnimation(zun::Object& glow) {
    glow.SetAlpha(1);
    zun::Object* target = &glow;
    glow.RemoveComponent("RayExplosionAnimation");
    glow.AddComponent<zun::Timeline>("RayExplosionAnimation")
        ->BindSetter([target](std::span<const double> v) { target->SetScale(v[0]); })
        .Tween(0, {0.4})
        .Tween(1, {0.7}, zun::Easing::QuadOut)
        .Tween(1, {0.4}, zun::Easing::QuadOut)
        .SetCyclic(true);
}

void StartRaySpecialAnimation(zun::Vector target, double firing_duration, double ray_height, RayStrike strike) {
    // The two axes are drawn separately, so the landing point lies in a square around the tap: a
    // tap at (300, 400) with offsets -20 and 35 lands at (280, 435). The same point serves the
    // glow, the beam and the damage.
    zun::Random& random = toolbox::GetRandom();
    const zun::Vector landing{target.x + static_cast<double>(random.Int(-kLandingSpread, kLandingSpread)),
                              target.y + static_cast<double>(random.Int(-kLandingSpread, kLandingSpread))};
    zun::ObjectPtr glow = zun::CreateObject(Component_Ray::kExplosionModel);
    zun::ObjectPtr beam = zun::CreateObject(Component_Ray::kBeamModel);
    // With either model missing the whole strike is dropped, camera shake and damage included,
    // since both hang on the sky beam's callbacks.
    if (!glow || !beam) return;
    glow->SetPosition(landing);
    glow->SetAlpha(0);
    // The beam is anchored one ray length above the landing point and gets a negative y scale
    // below, so it grows down to that point. With a ray height of 1000 and a picture 500 px tall
    // the scale ends at -2, where the module's beam ends at +2.
    beam->SetPosition(landing + zun::Vector{0, -ray_height});
    if (strike.attach) {
        strike.attach(*glow);
        strike.attach(*beam);
    }
    const zun::Scale fresh = beam->GetScale();
    const double h = SpriteHeight(*beam);
    zun::Object* sky = beam.get();
    zun::WeakObject weak_glow = glow;
    // Everything below lives on the sky beam and its glow: the launching unit is not needed any more.
    ScaleTimeline(*beam, "RayAnimation")
        .Tween(0, {fresh.x / 10, 0})
        .Tween(0.5, {fresh.x / 7, -ray_height / h}, zun::Easing::QuadOut)
        .Call([sky, weak_glow, fresh, landing, firing_duration, strike] {
            // The beam has reached the ground at this moment, 0.5 s after it started, so the shake
            // and the landing glow begin together.
            if (strike.shake_camera) strike.shake_camera();
            if (zun::ObjectPtr held = weak_glow.lock()) StartRayExplosionAnimation(*held);
            // Widening starts from the scale the fall ended with. With a fresh x scale of 1.4 the
            // beam falls at 0.14 to 0.2 of scale and then opens to 1.4, its y scale unchanged.
            const zun::Scale now = sky->GetScale();
            ScaleTimeline(*sky, "RayWidthAnimation")
                .Tween(0, {now.x, now.y})
                .Tween(1, {fresh.x, now.y}, zun::Easing::QuadOut)
                .Call([sky, weak_glow, landing, firing_duration, strike] {
                    // Damage begins only when the beam has its full width. The ticks are a
                    // component of the sky beam and so go when it goes; they strike the landing
                    // point, not the tapped one.
                    auto ticks = sky->AddComponent<zun::CustomUpdate>("Ray", [strike, landing](double) {
                        if (strike.deal_damage) strike.deal_damage(landing);
                    });
                    ticks->SetFPS(kDamageTicksPerSecond);
                    // A firing time of 3 s lets the beam start to narrow after 2.5 s. A firing
                    // time below the lead is cut to 0 instead of giving a negative delay.
                    sky->AddAction(std::max(0.0, firing_duration - kSkyBeamLead), [sky, weak_glow] {
                        if (zun::ObjectPtr held = weak_glow.lock()) FadeOut(*held, "RayExplosionDisappearAnimation");
                        NarrowAndDetach(*sky, weak_glow);
                    });
                });
        });
}

double Component_Ray::Level(std::string_view key) const {
    // Without a level record each value reads as 0.
    const zun::DataPtr& data = GetModuleLevelData();
    return data ? ReadModuleLevelValue(*data, GetName(), key) : 0;
}

void Component_Ray::Enable() {
    ObjectModule::Enable();
    const double cooldown = Level("Cooldown");
    AddService(std::make_shared<Service_Ray>(
        cooldown,
        [this](bool ready) {
            zun::Object* object = GetObject();
            if (!ready || !object) return;
            if (zun::ObjectPtr look = zun::CreateObject(kActiveStateModel)) {
                // The name is what Launch later looks the child up by, so the two must stay the
                // same.
                look->SetName(kActiveState);
                look->AttachTo(*object);
            }
        },
        [this](zun::Vector target, std::function<void()> shake_camera, std::function<void()> disable) {
            Launch(target, std::move(shake_camera), std::move(disable));
        }));
}

void Component_Ray::Disable() {
    ObjectModule::Disable();
    GetServices().Remove(Service_Ray::kName);
}

void Component_Ray::Launch(zun::Vector target, std::function<void()> shake_camera, std::function<void()> disable) {
    zun::Object* object = GetObject();
    if (!object) return;
    // The switch-off below is scheduled even if no beam could be started, so the service does not
    // stay on because of a missing model or grid.
    StartModuleBeam(target, std::move(shake_camera));
    const double duration = Level("Duration");
    // On the module's own object: it dies with the module, and with it the service the operation disables.
    zun::Object* self = object;
    object->AddAction(duration, [self, disable = std::move(disable)] {
        if (zun::ObjectPtr look = self->GetChild(kActiveState)) look->Detach();
        if (disable) disable();
    });
}

zun::Vector Component_Ray::GetModulePosition() const {
    zun::Object* object = GetObject();
    // The module object's position is an offset within its unit, so the sum is a place on the
    // grid. StartModuleBeam's module_position builds the same sum from weak references, for use
    // after the launch.
    return GetUnitPosition() + (object ? object->GetPosition() : zun::Vector{});
}

void Component_Ray::StartModuleBeam(zun::Vector target, std::function<void()> shake_camera) {
    Grid* grid = GetGrid();
    zun::Object* module_object = GetObject();
    UnitObject unit = GetUnit();
    // Checked before anything is created, so a module without a grid, an object or a unit leaves
    // nothing behind.
    if (!grid || !module_object || !unit) return;
    zun::ObjectPtr beam = zun::CreateObject(kBeamModel);
    zun::ObjectPtr glow = zun::CreateObject(kOutputModel);
    if (!beam || !glow) return;
    const zun::Vector start = GetModulePosition();
    beam->SetPosition(start);
    glow->SetPosition(start);
    grid->AttachToLayer(*beam, layers::kAirFront);
    grid->AttachToLayer(*glow, layers::kAirFront);

    const double height = Level("RayHeight");
    const double firing = Level("FiringDuration");
    const double damage = Level("Damage");
    const double radius = Level("DamageRadius");
    const zun::Scale fresh = beam->GetScale();
    const double h = SpriteHeight(*beam);

    // The beams hold the unit and the grid weakly: they must neither keep them alive nor outlive them in use.
    zun::WeakObject weak_unit = unit;
    zun::WeakObject weak_module = module_object->GetPtr();
    zun::WeakObject weak_glow = glow;
    zun::WeakObject weak_grid = grid->GetObject() ? grid->GetObject()->GetPtr() : zun::ObjectPtr{};
    zun::Object* rising = beam.get();
    auto module_position = [weak_unit, weak_module]() -> std::optional<zun::Vector> {
        zun::ObjectPtr unit_held = weak_unit.lock();
        zun::ObjectPtr module_held = weak_module.lock();
        Unit* script = unit_held ? game::GetUnit(unit_held) : nullptr;
        // An empty result means the beam has lost its carrier. A destroyed unit counts as lost
        // even while something still holds its object.
        if (!script || script->IsDestroyed() || !module_held) return std::nullopt;
        return script->GetPosition() + module_held->GetPosition();
    };
    auto follow = [rising, weak_glow, module_position] {
        std::optional<zun::Vector> position = module_position();
        zun::ObjectPtr glow_held = weak_glow.lock();
        if (!position) {
            // Losing the carrier takes the glow and then the beam. The beam comes last because the
            // code running here hangs on one of its components, and the return keeps its position
            // from being set afterwards.
            if (glow_held) glow_held->Detach();
            rising->Detach();
            return;
        }
        rising->SetPosition(*position);
        if (glow_held) glow_held->SetPosition(*position);
    };

    zun::Object* output = glow.get();
    // The output glow appears in 0.5 s and only then starts to pulse between scale 1 and 0.8, a
    // 1.6 s cycle that runs until the glow is detached.
    AlphaTimeline(*glow, "RayOutputAppearAnimation").Tween(0, {0}).Tween(0.5, {1}, zun::Easing::QuadOut).Call([output] {
        output->RemoveComponent("RayOutputAnimation");
        output->AddComponent<zun::Timeline>("RayOutputAnimation")
            ->BindSetter([output](std::span<const double> v) { output->SetScale(v[0]); })
            .Tween(0, {1})
            .Tween(0.8, {0.8}, zun::Easing::QuadOut)
            .Tween(0.8, {1}, zun::Easing::QuadOut)
            .SetCyclic(true);
    });

    // The strike is copied along into the sky beam's callbacks. It carries plain numbers and a
    // weak grid, so once the grid is gone, attaching and damage do nothing.
    RayStrike strike{
        .attach =
            [weak_grid](zun::Object& object) {
                zun::ObjectPtr held = weak_grid.lock();
                if (Grid* layers_owner = held ? held->GetScript<Grid>() : nullptr)
                    layers_owner->AttachToLayer(object, layers::kAirFront);
            },
        .shake_camera = std::move(shake_camera),
        .deal_damage =
            [weak_grid, damage, radius](zun::Vector position) {
                zun::ObjectPtr held = weak_grid.lock();
                Grid* area = held ? held->GetScript<Grid>() : nullptr;
                if (!area) return;
                // Hits re-enter (a kill changes the grid): hold the units for the walk.
                std::vector<UnitObject> hit;
                // The landing point is turned into a grid cell and the radius is counted from
                // there. No owner is checked, so units of both sides are hit.
                for (Unit* unit : area->GetUnitsInRadius(area->GetCellIndexByPosition(1, position), radius))
                    if (unit) hit.push_back(unit->GetUnitObject());
                // Damage goes in as a negative change: a "Damage" of 40 is passed as -40 on each
                // tick.
                for (const UnitObject& unit : hit) DealDamage(unit, -damage);
            },
    };

    zun::Timeline& release = ScaleTimeline(*beam, "RayReleaseAnimation");
    // Each step of the rise also keeps beam and glow on the module.
    release.BindSetter([rising, follow](std::span<const double> v) {
        rising->SetScale(zun::Scale{v[0], v[1]});
        follow();
    });
    release.Tween(0, {fresh.x / 10, 0})
        .Tween(0.5, {fresh.x / 7, height / h}, zun::Easing::QuadIn)
        .Call([rising, weak_glow, follow, fresh, target, firing, height, strike] {
            // The width timeline has its own name, so creating it does not remove the release
            // timeline whose callback is running.
            const zun::Scale now = rising->GetScale();
            ScaleTimeline(*rising, "RayWidthAnimation")
                .Tween(0, {now.x, now.y})
                .Tween(1, {fresh.x, now.y}, zun::Easing::QuadIn)
                .Call([rising, weak_glow, target, firing, height, strike] {
                    // The sky beam starts here, 1.5 s after the launch. If the unit falls earlier,
                    // the module's beam is detached together with this callback and no sky beam
                    // comes.
                    StartRaySpecialAnimation(target, firing, height, strike);
                    rising->AddAction(firing, [rising, weak_glow] {
                        if (zun::ObjectPtr held = weak_glow.lock()) FadeOut(*held, "RayOutputDisappearAnimation");
                        NarrowAndDetach(*rising, weak_glow);
                    });
                });
            // The release timeline moved the beam with each of its steps. It has ended, and the
            // width timeline only scales, so from here on a component of its own keeps beam and
            // glow on the module.
            rising->AddComponent<zun::CustomUpdate>("FollowModule", [follow](double) { follow(); });
        });
}

}  // namespace game
