/*
 * Plays the camera and picture sequences for an island that arrives or is replaced, while the grid
 * already holds the final units. The real units are hidden and picture-only clones move or fade in
 * a container attached to the base's camera. RemoveIslandAnimation clears the old island and calls
 * on_finish, from which the caller can start LoadIslandAnimation for the new one. Each step starts
 * the next from its end callback, and PanThen makes sure that a pan which is replaced does not
 * stop the chain.
 */
#include "game/base/IslandStaging.h"

#include "game/common/Camera.h"
#include "game/common/ParticleCarrier.h"
#include "game/common/Sounds.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/scene/Application.h"
#include "zun/scene/Sprite.h"

namespace game {

namespace {

// The camera's closest-out zoom. Its model must hold it: a model without it fails the contract check, and a release
// build then stays at the opening move's own default rather than dividing by nothing.
double MinScale(const Camera& camera) {
    zun::ModelPtr model = camera.GetObject()->GetModel();
    std::optional<double> scale = model && model->GetData() ? model->GetData()->FindFloat("MinScale") : std::nullopt;
    zun::Assert(scale && *scale > 0, "the camera's model holds no \"MinScale\"");
    return scale && *scale > 0 ? *scale : 0.7;
}

// The camera target of a global position: relative to the camera object, over a scale.
zun::Vector TargetOf(const Camera& camera, zun::Vector global, double scale) {
    // With the camera object at (100, 20), a global point (300, 120) and a scale of 0.5, the
    // target is (200, 100) / 0.5 = (400, 200). The scale must be the one the pan will end at.
    return (global - camera.GetObject()->GetPosition()) / scale;
}

void FadeAlpha(zun::Object& object, double from, double to, std::function<void()> on_end) {
    // The timeline is a component of the object it fades, so the raw pointer in its setter does
    // not outlive the object. The first tween, at 0, sets the starting alpha before the fade
    // begins.
    auto timeline = object.AddComponent<zun::Timeline>("StagingFade");
    zun::Object* raw = &object;
    timeline->BindSetter([raw](std::span<const double> values) { raw->SetAlpha(values[0]); });
    timeline->Tween(0, {from}).Tween(IslandStaging::kFadeTime, {to}, zun::Easing::QuadOut);
    if (on_end) timeline->Call(std::move(on_end));
    timeline->SetRemoveOnFinish(true);
}

// Fades the objects in (or out) one after another, then calls on_end.
void FadeInTurn(std::vector<zun::ObjectPtr> objects, std::size_t next, bool in, std::function<void()> on_end) {
    while (next < objects.size() && !objects[next]) ++next;
    // Null entries are skipped, and an empty list calls on_end at once, so callers need no special
    // case for nothing to fade.
    if (next >= objects.size()) {
        if (on_end) on_end();
        return;
    }
    zun::ObjectPtr object = objects[next];
    // Rendering is switched on first, because buildings come here hidden. The next object starts
    // only when this fade ends: three objects take three times kFadeTime.
    object->RenderSwitch().Set(true);
    FadeAlpha(*object, in ? 0 : 1, in ? 1 : 0, [objects = std::move(objects), next, in, on_end = std::move(on_end)] {
        FadeInTurn(objects, next + 1, in, on_end);
    });
}

void StartSparkle(Unit& island) {
    zun::ObjectPtr element = island.GetChildWithGridElementComponent();
    if (!element) return;
    auto* sprite = element->GetComponent<zun::Sprite>();
    std::optional<ParticleEmitter> emitter;
    zun::Vector size = element->GetSize();
    // The particles are shaped by the island's own sprite; without one the emitter stays empty and
    // is passed on like that.
    if (sprite) emitter = ParticleEmitter::Mask(sprite->GetPath(), 1);
    double scale = element->GetGlobalScale().x;
    // The offset is minus half the size as it appears on screen: a size of (100, 60) at a global
    // scale of 2 gives (-100, -60).
    auto system = CreateParticleSystem(IslandStaging::kSparkle, emitter, true, *element,
                                       [size, scale] { return size * (-0.5 * scale); });
    if (!system) return;
    auto timeline = element->AddComponent<zun::Timeline>(IslandStaging::kSparkleTimeline);
    std::weak_ptr<zun::ParticleSystem> weak = system;
    timeline->BindSetter([weak](std::span<const double> values) {
        if (auto held = weak.lock()) held->SetRate(values[0]);
    });
    // The rate falls in three eased legs, from 5000 to 1000, then 100, then 0, so the sparkle
    // thins out instead of stopping abruptly.
    timeline->Tween(0, {5000.0})
        .Tween(3, {1000.0}, zun::Easing::QuadOut)
        .Tween(5, {100.0}, zun::Easing::QuadOut)
        .Tween(6, {0.0}, zun::Easing::QuadOut)
        .SetRemoveOnFinish(true);
}

// The container takes no input, so the staging does not catch touches. AttachToBaseCamera must be
// set, and the container needs the parent it gets there, which later holds the second pan's watch.
zun::ObjectPtr MakeContainer(const IslandStagingCallbacks& base) {
    zun::ObjectPtr container = zun::Object::Create("IslandStaging");
    container->InputSwitch().Set(false);
    base.AttachToBaseCamera(container);
    return container;
}

}  // namespace

// Takes the script and the grid element off the new object, leaving a picture that runs no unit
// logic and is no element of the grid. Returns null when the path gives no object, as an empty
// path from a removed unit may.
zun::ObjectPtr IslandStaging::MakeClone(const std::string& element_path) {
    zun::ObjectPtr clone = zun::CreateObject(element_path);
    if (!clone) return nullptr;
    clone->SetScript(nullptr);
    clone->RemoveComponents<zun::SpatialGridElement>();
    clone->InputSwitch().Set(false);
    return clone;
}

// Calls next once when the pan ends, whether it finishes or is replaced by another pan. If the
// watcher goes first, its watch goes too, and only the pan's own callback is left to continue.
void IslandStaging::PanThen(Camera& camera, zun::Object& watcher, zun::Vector target, double scale,
                            std::function<void()> next) {
    // The flag is shared because the pan's callback and the watch hold separate copies of once.
    // After a normal finish the watch may also find the pan gone, and the flag stops its second
    // call.
    auto done = std::make_shared<bool>(false);
    auto once = [done, next = std::move(next)] {
        if (*done) return;
        *done = true;
        next();
    };
    zun::WeakObject weak_camera = camera.GetObject()->GetPtr();
    camera.PanTo(target, zun::Scale{scale, scale}, kPanTime, Camera::PanEasing::Quadratic,
                 Camera::PanAcceleration::InOut, [weak_camera, once] {
                     if (auto held = weak_camera.lock()) held->GetScript<Camera>()->SetEnabled(true);
                     once();
                 });
    // Held weakly: a replaced pan is freed, and a new one could take its address.
    zun::Component* started = camera.GetObject()->GetComponentByName(Camera::kPanName);
    std::weak_ptr<zun::Component> pan = started ? started->shared_from_this() : nullptr;
    // The watch lives on the staging's own object and goes with it.
    watcher.RemoveComponent(kPanWatch);
    zun::Object* raw_watcher = &watcher;
    watcher.AddComponent<zun::CustomUpdate>(kPanWatch, [weak_camera, pan, once, raw_watcher](double) {
        zun::ObjectPtr held = weak_camera.lock();
        std::shared_ptr<zun::Component> running = pan.lock();
        // The pan counts as running while the component under its name is still the one started
        // here. A newer pan under the same name fails this test, and so does no pan at all.
        if (held && running && held->GetComponentByName(Camera::kPanName) == running.get()) return;
        raw_watcher->RemoveComponent(kPanWatch);
        once();
    });
}

void IslandStaging::LoadIslandAnimation(const UnitObject& new_island, IslandStagingCallbacks base) {
    Camera* camera = base.GetCamera();
    Grid* grid = base.GetGrid();
    Unit* island = GetUnit(new_island);
    if (!camera || !grid || !island) return;
    // Two views are worked out up front: first the middle of the grid at the overview scale, then
    // the new island itself at the camera's MinScale.
    zun::Vector target_a =
        TargetOf(*camera, grid->GetObject()->LocalToGlobal(grid->GetCentralGridPosition()), kOverviewScale);
    zun::Vector target_b = TargetOf(*camera, island->GetGlobalPosition(), MinScale(*camera));

    std::vector<Unit*> units;
    if (std::optional<CellsRange> range = grid->GetUnitRange(*island)) units = grid->GetUnitsInRange(*range);
    PlayAudio(kAttachSound);
    zun::ObjectPtr container = MakeContainer(base);
    std::vector<zun::ObjectPtr> real;
    // Runs in parallel with real: entry k tells whether object k is a building, which decides how
    // it is revealed.
    std::vector<bool> buildings;
    for (Unit* unit : units) {
        zun::ObjectPtr object = unit->GetUnitObject();
        // Hidden and recorded before a clone is tried, so a unit whose clone cannot be made is
        // still revealed at the end.
        object->RenderSwitch().Set(false);
        real.push_back(object);
        bool building = unit->GetCategory() == UnitCategory::Building;
        buildings.push_back(building);
        zun::ObjectPtr element = unit->GetChildWithGridElementComponent();
        zun::ObjectPtr clone = element ? MakeClone(element->GetModelPath()) : nullptr;
        if (!clone) continue;
        clone->AttachTo(*container);
        clone->SetGlobalPosition(element->GetGlobalPosition());
        // Building clones stay invisible during the slide, so the island arrives bare and its real
        // buildings fade in afterwards.
        if (building) clone->SetAlpha(0);
    }
    // The clones were given their global positions while the container was at its resting place.
    // Moving it by kRise only now shifts them all together, and sliding it back to (0, 0) puts
    // each exactly over its real unit.
    container->SetPosition({0, kRise});
    // Keeps the clones unseen until the first pan is over. The lock sits behind a shared pointer
    // so that the copyable callback can hold it and release it later.
    auto render_lock = std::make_shared<zun::SwitchLock>(container->RenderSwitch().Lock(false));

    zun::WeakObject weak_container = container;
    zun::WeakObject weak_camera = camera->GetObject()->GetPtr();
    zun::WeakObject weak_island = new_island;
    auto slide = [weak_container, weak_camera, weak_island, real, buildings, render_lock, target_b] {
        zun::ObjectPtr held = weak_container.lock();
        render_lock->Release();
        auto reveal = [real, buildings, weak_camera, weak_island, weak_container, target_b] {
            std::vector<zun::ObjectPtr> fade_in;
            for (std::size_t k = 0; k < real.size(); ++k) {
                if (!buildings[k]) {
                    // Ground pieces appear at once, in the place of their clones. Buildings only
                    // get alpha 0 here; their rendering stays off until FadeInTurn reaches them.
                    real[k]->RenderSwitch().Set(true);
                } else {
                    real[k]->SetAlpha(0);
                    fade_in.push_back(real[k]);
                }
            }
            if (auto island = weak_island.lock()) StartSparkle(*GetUnit(island));
            zun::ObjectPtr camera_object = weak_camera.lock();
            zun::ObjectPtr held_container = weak_container.lock();
            Camera* held_camera = camera_object ? camera_object->GetScript<Camera>() : nullptr;
            // With no camera or no parent for the watch the second pan is left out, but the
            // buildings are still faded in, so no unit stays hidden.
            if (!held_camera || !held_container || !held_container->GetParent()) {
                FadeInTurn(fade_in, 0, true, {});
                if (held_container) held_container->Detach();
                return;
            }
            // The watch of the second pan lives on the camera's attachments, since the container goes now.
            PanThen(*held_camera, *held_container->GetParent(), target_b, MinScale(*held_camera),
                    [fade_in] { FadeInTurn(fade_in, 0, true, {}); });
            // Detached only after PanThen has been called, because the parent is read from the
            // container.
            held_container->Detach();
        };
        // If the container has been removed meanwhile, the slide is skipped and the real units are
        // shown directly.
        if (!held) {
            reveal();
            return;
        }
        auto timeline = held->AddComponent<zun::Timeline>(kTransition);
        zun::Object* raw = held.get();
        timeline->BindSetter([raw](std::span<const double> values) { raw->SetPosition({values[0], values[1]}); });
        // BackOut overshoots a little before it settles, so the island seems to snap into place.
        // The reveal is called after the tween, when clones and real units coincide.
        timeline->Tween(0, {0.0, kRise}).Tween(kPanTime, {0.0, 0.0}, zun::Easing::BackOut).Call(reveal);
        timeline->SetRemoveOnFinish(true);
    };
    // The first pan is watched from the container, so removing the container also ends the watch.
    PanThen(*camera, *container, target_a, kOverviewScale, slide);
}

void IslandStaging::RemoveIslandAnimation(const UnitObject& new_island, const std::vector<StagedRemoval>& old_units,
                                          const std::vector<StagedTransit>& transit, IslandStagingCallbacks base,
                                          std::function<void()> on_finish) {
    Camera* camera = base.GetCamera();
    Grid* grid = base.GetGrid();
    Unit* island = GetUnit(new_island);
    if (!camera || !grid || !island) {
        // on_finish is called here too, since the loading of the new island hangs on it.
        if (on_finish) on_finish();
        return;
    }
    // The new island's units already stand on the grid, so they are hidden while the old ones fade
    // out over the same cells.
    if (std::optional<CellsRange> range = grid->GetUnitRange(*island)) {
        for (Unit* unit : grid->GetUnitsInRange(*range)) unit->GetUnitObject()->RenderSwitch().Set(false);
    }
    zun::ObjectPtr container = MakeContainer(base);
    std::optional<zun::Vector> old_island;
    for (const StagedRemoval& removed : old_units) {
        // The first island in the list fixes where the camera goes. Bridges get no clone, so they
        // are gone as soon as the staging starts.
        if (removed.category == UnitCategory::Island && !old_island) old_island = removed.position;
        if (removed.category == UnitCategory::Bridge) continue;
        if (zun::ObjectPtr clone = MakeClone(removed.element_path)) {
            clone->AttachTo(*container);
            clone->SetGlobalPosition(removed.position);
        }
    }
    // These clones hang in the container like the others but are also listed apart, so that they
    // can fade one by one before the rest.
    std::vector<zun::ObjectPtr> transit_clones;
    for (const StagedTransit& building : transit) {
        if (zun::ObjectPtr clone = MakeClone(building.path)) {
            clone->AttachTo(*container);
            clone->SetGlobalPosition(building.position);
            transit_clones.push_back(clone);
        }
    }
    zun::Assert(old_island.has_value(), "a replaced island is among the removed units");
    // If no island was among the removed units, the camera goes to the new island's position.
    zun::Vector target = TargetOf(*camera, old_island.value_or(island->GetGlobalPosition()), MinScale(*camera));
    zun::WeakObject weak_container = container;
    // The order is pan, then each transit building in turn, then the container with everything
    // left in it. With two transit buildings that makes three fades after the pan.
    PanThen(*camera, *container, target, MinScale(*camera), [weak_container, transit_clones, on_finish] {
        auto fade_container = [weak_container, on_finish] {
            zun::ObjectPtr held = weak_container.lock();
            // If the container has gone there is nothing to fade, but the chain still continues
            // through on_finish.
            if (!held) {
                if (on_finish) on_finish();
                return;
            }
            held->RenderSwitch().Set(true);
            zun::WeakObject weak = held;
            FadeAlpha(*held, 1, 0, [weak, on_finish] {
                // The next staging is started before this container is detached; by then its alpha
                // is 0, so the two do not show together.
                if (on_finish) on_finish();
                if (auto gone = weak.lock()) gone->Detach();
            });
        };
        FadeInTurn(transit_clones, 0, false, fade_container);
    });
}

}  // namespace game
