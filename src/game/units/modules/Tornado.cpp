/*
 * Launches a pooled rocket on a timed path and settles its effects when it comes down. ShootAt
 * picks the landing cell, marks it and builds the rocket's timeline; the last step of that
 * timeline returns the rocket to its pool and calls Land for the blast, the sound and the damage.
 * What the landing needs travels with the flight instead of in members of the launcher, because
 * several rockets of one launcher can be in the air together.
 */
#include "game/units/modules/Tornado.h"

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>

#include "game/common/RealtimeTimer.h"
#include "game/common/ReusablesMap.h"
#include "game/units/modules/HeavyShots.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Helpers.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/animation/Timeline.h"
#include "zun/scene/Sprite.h"

namespace game {

ZUN_SCRIPT(Component_Tornado)

namespace {

// The y axis grows downwards here, so the angle whose sine is -1 points up, in agreement with the
// climb that subtracts kClimb from y.
constexpr double kStraightUp = 3 * std::numbers::pi / 2;

// Tolerates a missing state or sprite, so ShootAt and the landing can pass on whatever the
// rotation service gave them.
void ShowPicture(const zun::ObjectPtr& state, std::string_view picture) {
    if (!state) return;
    auto* sprite = state->GetComponent<zun::Sprite>();
    if (!sprite) return;
    sprite->SetPath(std::string(picture));
    sprite->SetHotSpot(zun::Vector{0, 0});
}

}  // namespace

// Size and sign are drawn apart: 0 comes up with chance 1/6, while 3 and -3 share theirs and get
// 1/12 each.
int Component_Tornado::DrawScatter() {
    const auto size = static_cast<int>(toolbox::GetRandom().Int(0, kScatterCells));
    return size * GetRandomSign();
}

void Component_Tornado::ShootAt(const UnitObject& target) {
    Unit* aimed = game::GetUnit(target);
    Grid* grid = GetGrid();
    Service_Rotation* rotation = GetRotation();
    if (!aimed || !grid) return;
    // The picture shown now is the one that turns charged again at the landing.
    zun::ObjectPtr state = rotation ? rotation->GetState() : nullptr;
    ShowPicture(state, kEmptyPicture);

    zun::ObjectPtr missile = TakeFromPool(pools::kTornadoMissile);
    if (!missile) return;
    grid->AttachToLayer(*missile, layers::kAirFront);
    PlayShotSound(std::string(kShotSound), kPitchLow, kPitchHigh);

    const zun::CellIndex size = grid->GetSize();
    zun::CellIndex cell = aimed->GetCellIndex();
    // The clamp keeps the landing on the grid: with 40 columns, a target in column 38 and a
    // scatter of 5 give 43, which becomes 39. Near an edge the border cells therefore collect more
    // of the hits.
    cell.i = std::clamp(cell.i + DrawScatter(), 0, size.i - 1);
    cell.j = std::clamp(cell.j + DrawScatter(), 0, size.j - 1);
    const zun::Vector landing = grid->GetPositionByCellIndex(1, cell);
    const zun::Vector start = GetMuzzlePoint(GetUnitPosition(), GetObject());

    zun::ObjectPtr mark = zun::CreateObject(kTargetMarkModel);
    if (mark) {
        grid->AttachToLayer(*mark, layers::kAirBack);
        mark->SetPosition(landing);
        mark->SetAlpha(kTargetMarkAlpha);
    }

    // A rocket from the pool may still carry the timeline of its last flight, so that goes before
    // the new one is added under the same name.
    missile->RemoveComponent(kFlyAnimation);
    if (zun::ObjectPtr fuel = missile->GetChild(kFuel)) fuel->RenderSwitch().Set(true);
    missile->SetPosition(start);
    missile->SetAngle(kStraightUp);

    auto flight = missile->AddComponent<zun::Timeline>(std::string(kFlyAnimation));
    zun::Object* rocket = missile.get();  // the setter and the landing are steps of the rocket's own timeline
    flight->BindSetter([rocket](std::span<const double> values) {
        const zun::Vector next{values[0], values[1]};
        const zun::Vector step = next - rocket->GetPosition();
        // A zero step has no direction. The first tween value equals the start position, so the
        // rocket keeps the upward angle set above until it really moves.
        if (step.LengthSquared() > 0) rocket->SetAngle(step.Angle());
        rocket->SetPosition(next);
    });
    // With a start at y 200 the top is at -2800; a landing at y 500 then means a fall of 3300 px
    // in 5 s, after the quick sideways shift out of view.
    const double top = start.y - kClimb;
    flight->Tween(0, {start.x, start.y});
    flight->Tween(kClimbTime, {start.x, top});
    flight->Tween(kShiftTime, {landing.x, top});
    flight->Tween(kFallTime, {landing.x, landing.y});
    // The rocket holds the launcher, its object and its unit until it lands; the landing lets go of them, so that a
    // rocket resting in its pool keeps nothing of an old base.
    auto self = std::static_pointer_cast<Component_Tornado>(shared_from_this());
    struct Flight {
        std::shared_ptr<Component_Tornado> launcher;
        zun::ObjectPtr launcher_object;
        UnitObject unit;
        zun::ObjectPtr state;
        zun::ObjectPtr mark;
    };
    auto held = std::make_shared<Flight>(
        Flight{self, GetObject() ? GetObject()->GetPtr() : nullptr, GetUnit(), std::move(state), std::move(mark)});
    // The record is emptied into a local first, so the references end with this call even though
    // the timeline, and this closure with it, stays on the pooled rocket.
    flight->Call([held, rocket, landing] {
        Flight ended = std::move(*held);
        *held = {};
        ReturnToPool(pools::kTornadoMissile, rocket->GetPtr());
        if (ended.launcher) ended.launcher->Land(landing);
        ShowPicture(ended.state, kChargedPicture);
        if (ended.mark) ended.mark->Detach();
    });
    flight->SetDetachObjectOnFinish(true);
}

void Component_Tornado::Land(zun::Vector landing) {
    Grid* grid = GetGrid();
    if (!grid) return;
    if (zun::ObjectPtr blast = TakeFromPool(pools::kTornadoExplosion)) {
        grid->AttachToLayer(*blast, layers::kAirFront);
        blast->SetPosition(landing);
        if (auto* animation = blast->GetComponent<zun::FrameAnimation>()) {
            // The handler lives on the blast's own animation; the blast stays attached in its pool.
            zun::Object* owner = blast.get();
            // A raw pointer, since a shared one stored in the blast's own animation would keep the
            // blast alive through itself.
            animation->SetOnFinish([owner] {
                if (auto* played = owner->GetComponent<zun::FrameAnimation>()) played->SetEnabled(false);
                owner->RenderSwitch().Set(false);
                ReturnToPool(pools::kTornadoExplosion, owner->GetPtr());
            });
        }
    }
    PlayShotSound(std::string(kLandingSound), kPitchLow, kPitchHigh);
    const double damage = LevelValue("Damage");
    const double radius = LevelValue("DamageRadius");
    // DealDamage takes a signed change, so a level value of 50 is passed as -50.
    for (const UnitObject& unit : HoldUnitsInRadius(*grid, grid->GetCellIndexByPosition(1, landing), radius))
        DealDamage(unit, -damage);
}

}  // namespace game
