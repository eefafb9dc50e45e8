/*
 * Plays a hovercraft landing from flight in to flight out and puts the player's units on the grid.
 * `StartHovercraftAnimation` builds the carrier under the camera and flies its visual in; then the
 * parking deck fades, `Unload` places the real units, hidden, and `SlideDown` moves each deck
 * picture to its unit, which shows at touch-down. The last one reports completion and sends the
 * carrier away. The steps are chained through timeline callbacks that share one `Landing`, which
 * lives as long as some callback holds it.
 */
#include "game/battle/HovercraftLanding.h"

#include <memory>
#include <span>
#include <utility>

#include "game/battle/BattleOwners.h"
#include "game/units/platforms/HovercraftPlatform.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/Timeline.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

using namespace landing;

// One landing in progress, shared by the timelines and actions that play it.
struct Landing {
    HovercraftLandingOrder order;
    HovercraftLandingBase base;
    HovercraftLandingEvents events;
    // Weak, because the hovercraft's timelines hold callbacks that own this landing: a strong
    // pointer back would close a cycle and keep both alive.
    zun::WeakObject hovercraft;
    zun::WeakObject visual;
    // The visual's local position at the stop: the end of the flight in and the start of the
    // flight out.
    zun::Vector rest;
    double flight = 0;
    // Filled in `Unload`, in deck order, with the units that really got a cell;
    // `OnLandingComplete` receives this list.
    std::vector<UnitObject> landed;
    bool completed = false;

    void Complete() {
        // Several paths end a landing, so the flag is set before the callback runs and a second
        // call does nothing.
        if (completed) return;
        completed = true;
        if (events.OnLandingComplete) events.OnLandingComplete(landed);
    }
};
using LandingPtr = std::shared_ptr<Landing>;

std::shared_ptr<Component_Hovercraft> HovercraftPlatformOf(const UnitObject& hovercraft) {
    Unit* unit = GetUnit(hovercraft);
    // Null both for an object without a unit and for a unit on another kind of platform, so
    // callers need one test.
    return unit ? std::dynamic_pointer_cast<Component_Hovercraft>(unit->GetPlatform()) : nullptr;
}

// Moves the hovercraft's "Visual" from `from` to `to`, then runs `next`.
void FlyVisual(const LandingPtr& landing, zun::Vector from, zun::Vector to, zun::Easing easing,
               std::function<void()> next, bool detach_at_end) {
    UnitObject hovercraft = landing->hovercraft.lock();
    if (!hovercraft) return;
    zun::WeakObject visual = landing->visual;
    // The timeline sits on the hovercraft although it moves only the visual, so that detaching at
    // its end takes the whole carrier away.
    auto flight = hovercraft->AddComponent<zun::Timeline>(kArrival);
    flight
        ->BindSetter([visual](std::span<const double> values) {
            if (zun::ObjectPtr held = visual.lock()) held->SetPosition({values[0], values[1]});
        })
        .Tween(0, {from.x, from.y})
        .Tween(kFlightTime, {to.x, to.y}, easing);
    if (next) flight->Call(std::move(next));
    flight->SetRemoveOnFinish(true).SetDetachObjectOnFinish(detach_at_end);
}

void Depart(const LandingPtr& landing) {
    UnitObject hovercraft = landing->hovercraft.lock();
    if (!hovercraft) return;
    if (auto platform = HovercraftPlatformOf(hovercraft)) platform->SetEngineWindAnimationsVisible(false);
    // Leaves on the other side from its arrival: with a rest of (0, 0) and a flight of 1000, it
    // came from (1000, -1000) and goes to (-1000, -1000).
    FlyVisual(landing, landing->rest, landing->rest + zun::Vector{-landing->flight, -landing->flight},
              zun::Easing::BackIn, {}, true);
}

// Unit `index` of the landing slides from the deck down to its landed unit's place and hands over to it there.
void SlideDown(const LandingPtr& landing, const UnitObject& deck_unit, const UnitObject& landed, int index, bool last) {
    zun::Object* deck_parent = deck_unit->GetParent();
    if (!deck_parent) return;
    const zun::Vector start = deck_unit->GetPosition();
    const zun::Vector landed_global = GetUnit(landed)->GetGlobalPosition();
    // The deck picture is put on the landed unit's place for a moment, only to read that place in
    // its parent's coordinates, and then goes back to its start.
    deck_unit->SetGlobalPosition(landed_global);
    const zun::Vector finish = deck_unit->GetPosition();
    deck_unit->SetPosition(start);
    const double start_scale = deck_unit->GetScale().x;
    const double parent_scale = deck_parent->GetGlobalScale().x;
    // The landed unit's size on screen, in the deck's units.
    const double finish_scale = parent_scale != 0 ? landed->GetGlobalScale().x / parent_scale : landed->GetScale().x;

    const zun::WeakObject weak_deck = deck_unit;
    const zun::WeakObject weak_landed = landed;
    // The index counts from 1, so the first unit also waits one stagger and the third waits three.
    // All slides take the same time, so units touch down in index order and the last one may close
    // the landing.
    deck_unit->AddAction(kUnloadingStagger * index, [=] {
        UnitObject deck = weak_deck.lock();
        if (!deck) return;
        zun::Object* held_deck = deck.get();
        deck->AddComponent<zun::Timeline>(kSlide)
            ->BindSetter([held_deck](std::span<const double> values) {
                held_deck->SetPosition({values[0], values[1]});
                held_deck->SetScale(values[2]);
            })
            .Tween(0, {start.x, start.y, start_scale})
            .Tween(kSlideTime, {finish.x, finish.y, finish_scale}, zun::Easing::QuadIn)
            .Call([landing, weak_landed, index, last] {
                UnitObject touched = weak_landed.lock();
                // The unit takes over from its picture: it becomes visible and gives back the flag
                // that `Unload` raised. If there is no unit, only its own steps are skipped; the
                // shake and the end of the landing still happen.
                if (Unit* unit = GetUnit(touched)) {
                    touched->RenderSwitch().Set(true);
                    if (auto targetable = unit->GetService<Service_Targetable>())
                        targetable->DecreaseFlagCounter(kAbsoluteFlag);
                }
                if (landing->base.ShakeCamera)
                    landing->base.ShakeCamera(kTouchDownShakeIntensity, kTouchDownShakeStrength,
                                              kTouchDownShakeDuration);
                if (touched && landing->events.OnUnitLand) landing->events.OnUnitLand(touched, index);
                if (last) {
                    // Completion is reported before the carrier starts to leave, not after it has
                    // gone.
                    landing->Complete();
                    Depart(landing);
                }
            })
            .SetRemoveOnFinish(true)
            .SetDetachObjectOnFinish(true);
    });
}

void Unload(const LandingPtr& landing, const std::vector<UnitObject>& deck) {
    Grid* grid = landing->base.GetGrid ? landing->base.GetGrid() : nullptr;
    const HovercraftLandingOrder& order = landing->order;
    const std::string model =
        std::string(kPlatformsPath) + order.scheme.platform.value_or("") + "/" + std::to_string(order.scheme.level);
    // The size is looked up by platform path and level, so a level 3 platform ends in "/3". It is
    // the same for the whole group, as all units share one scheme.
    const std::optional<GridSize> size = GetUnitSize(model);
    // Every unit goes onto the grid now, so that each later search sees the ones placed before it.
    std::vector<std::pair<UnitObject, UnitObject>> pairs;
    for (const UnitObject& deck_unit : deck) {
        if (!grid || !size || !landing->base.CreateLandedUnitInCellIndex) break;
        std::optional<CellIndex> cell =
            grid->GetFreeCellIndexForObjectWithSize({size->i, size->j}, order.cell_index, {}, false);
        // A unit without a free cell is left out and its picture stays aboard. With five on deck
        // and cells for three, three pairs slide, numbered 1 to 3.
        if (!cell) continue;
        UnitObject landed = landing->base.CreateLandedUnitInCellIndex(order.scheme, *cell);
        Unit* unit = GetUnit(landed);
        if (!unit) continue;
        // Raised before the owner is set, so that the unit is at no moment the player's without
        // the flag. It stands on the grid from now on but stays hidden; the matching decrease
        // comes at touch-down.
        if (auto targetable = unit->GetService<Service_Targetable>()) targetable->IncreaseFlagCounter(kAbsoluteFlag);
        unit->SetOwner(std::string(battle_owners::kPlayer));
        landed->RenderSwitch().Set(false);
        // It takes over from its deck picture facing the same way.
        Unit* shown = GetUnit(deck_unit);
        auto deck_platform = shown ? shown->GetPlatform() : nullptr;
        auto landed_platform = unit->GetPlatform();
        auto* from = deck_platform ? deck_platform->GetService<Service_Rotation>() : nullptr;
        auto* to = landed_platform ? landed_platform->GetService<Service_Rotation>() : nullptr;
        if (from && to) to->SetAngle(from->GetAngle());
        pairs.emplace_back(deck_unit, landed);
        landing->landed.push_back(landed);
    }
    // Nothing could be placed, so no slide will end the landing: it is completed here with an
    // empty list.
    if (pairs.empty()) {
        landing->Complete();
        Depart(landing);
        return;
    }
    // Numbers and the `last` mark follow the placed pairs, not the deck, so skipped units leave no
    // gap and the last slide is one that exists.
    for (std::size_t k = 0; k < pairs.size(); ++k)
        SlideDown(landing, pairs[k].first, pairs[k].second, static_cast<int>(k) + 1, k + 1 == pairs.size());
}

void OpenParkingDeck(const LandingPtr& landing, std::vector<UnitObject> deck) {
    UnitObject hovercraft = landing->hovercraft.lock();
    auto platform = HovercraftPlatformOf(hovercraft);
    zun::Object* platform_object = platform ? platform->GetObject() : nullptr;
    zun::ObjectPtr parking =
        platform_object ? platform_object->GetChild("Visual->States->0->ParkingPlatform") : nullptr;
    // Without this child there is nothing to fade, and the unloading starts at once.
    if (!parking) {
        Unload(landing, deck);
        return;
    }
    zun::Object* held = parking.get();
    zun::WeakObject weak_platform = platform_object->GetPtr();
    // The deck flickers out: alpha goes 1, 0.5, 0.7, 0.3, 0 in steps of equal length.
    parking->AddComponent<zun::Timeline>(kParkingFade)
        ->BindSetter([held](std::span<const double> values) { held->SetAlpha(values[0]); })
        .Tween(0, {1})
        .Tween(kParkingFadeStep, {0.5}, zun::Easing::Linear)
        .Tween(kParkingFadeStep, {0.7}, zun::Easing::Linear)
        .Tween(kParkingFadeStep, {0.3}, zun::Easing::Linear)
        .Tween(kParkingFadeStep, {0}, zun::Easing::Linear)
        .Call([landing, weak_platform, deck = std::move(deck)] {
            if (zun::ObjectPtr object = weak_platform.lock()) {
                // The ground shadow gives way to the one with an opening in the middle, where the units go down.
                if (zun::ObjectPtr shadow = object->GetChild("Visual->Shadow")) shadow->RenderSwitch().Set(false);
                if (zun::ObjectPtr open = object->GetChild("Visual->ShadowNoField")) open->RenderSwitch().Set(true);
            }
            Unload(landing, deck);
        })
        .SetRemoveOnFinish(true);
}

}  // namespace

UnitObject StartHovercraftAnimation(const HovercraftLandingOrder& order, const HovercraftLandingBase& base,
                                    HovercraftLandingEvents events) {
    auto landing = std::make_shared<Landing>();
    landing->order = order;
    landing->base = base;
    landing->events = std::move(events);

    UnitScheme carrier{.platform = std::string(kHovercraftPlatform), .level = order.level};
    UnitObject hovercraft = base.CreatePlatformWithModules ? base.CreatePlatformWithModules(carrier) : nullptr;
    zun::ObjectPtr camera = base.GetCameraObject ? base.GetCameraObject() : nullptr;
    auto platform = HovercraftPlatformOf(hovercraft);
    zun::ObjectPtr visual = platform && platform->GetObject() ? platform->GetObject()->GetChild("Visual") : nullptr;
    // When the carrier, the camera or the visual is missing, `OnLandingComplete` runs with an
    // empty list before this function returns null, so the caller must be ready for it during the
    // call.
    if (!hovercraft || !camera || !visual) {
        landing->Complete();
        return nullptr;
    }
    landing->hovercraft = hovercraft;
    landing->visual = visual;
    hovercraft->InputSwitch().Set(false);
    platform->SetEngineWindAnimationsVisible(true);
    hovercraft->AttachTo(*camera);
    hovercraft->SetGlobalPosition(order.global_deploy_position);
    platform->DisableFloatingAnimation();
    // Neither side aims at it.
    GetUnit(hovercraft)->SetOwner(std::nullopt);
    std::vector<UnitObject> deck =
        platform->CreateUnitsGroupPresentation(order.units_quantity, order.units_quantity, order.scheme);
    hovercraft->SetGlobalPosition(order.global_deploy_position - kStopOffset);
    // The field that holds the troops aboard shows in flight, until the deck opens.
    if (zun::ObjectPtr field = platform->GetObject()->GetChild(kParkingPlatformChild)) field->SetAlpha(1);

    // Read before `FlyVisual` starts moving the visual, since both flights are measured from this
    // place.
    landing->rest = visual->GetPosition();
    landing->flight = zun::Application::GetScreenOriginalSize().x;
    // The visual comes in from one screen width away on both axes. The carrier is kept at the end
    // of this flight, because the deck opens next.
    FlyVisual(
        landing, landing->rest + zun::Vector{landing->flight, -landing->flight}, landing->rest, zun::Easing::BackOut,
        [landing, deck] { OpenParkingDeck(landing, deck); }, false);
    return hovercraft;
}

}  // namespace game
