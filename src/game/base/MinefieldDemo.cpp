/*
 * Builds a base from the scene's own unit list, makes its units the enemy's and switches on their
 * detection, then schedules a fixed series of troops to be set down on given cells. Each scheduled
 * action creates one unit through the base and hands it to the player's side. Ownership of the
 * base's units is settled during Init, before any troop is created, so the troops keep their own
 * owner.
 */
#include "game/base/MinefieldDemo.h"

#include "game/base/Base.h"
#include "game/base/BaseUnits.h"
#include "game/base/DemoBaseSetup.h"
#include "game/common/ReusablesMap.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/entity/Unit.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(MinefieldDemo)

namespace {

constexpr const char* kEnemy = "Enemy";
constexpr const char* kPlayer = "Player";

// Troops differ only in platform and modules, given as slot and module name; the level is 1
// throughout.
UnitScheme Troop(const char* platform, MountedNames modules) {
    return UnitScheme{.platform = platform, .level = 1, .modules = std::move(modules)};
}

}  // namespace

void MinefieldDemo::Init(zun::Object& object) {
    zun::Script::Init(object);
    // A developer scene starts without the shell, which makes the pools; the game's stop releases them.
    if (GetReusablesMap().IsEmpty()) CreateReusablePools();
    base_ = Base::CreateFromTemplate("Minefield", object.GetModel()->GetData()->GetDataArray(Base::kUnitsElement));
    base_->AttachTo(object);
    Base& base = *Base::Of(*base_);
    // The argument is the saving flag: this base does not save.
    base.Setup(MakeDemoBaseSetup(false));
    // As the battle-mode set-up leaves an attacked base: every unit the enemy's, every mine armed.
    base.GetUnits().ForEachUnit([](const UnitObject& unit) { GetUnit(unit)->SetOwner(kEnemy); });
    for (const UnitObject& unit : base.GetUnits().GetUnitsByService(Service_EnemyDetecting::kName))
        if (auto detecting = GetUnit(unit)->GetService<Service_EnemyDetecting>()) detecting->SetEnabled(true);

    // Times may repeat: two troops are due at second 7, on cells {64, 63} and {65, 64}, one
    // diagonal step apart.
    const std::vector<Landing> landings{
        {4, Troop("Tracked", {{1, "YellowGun"}}), {57, 63}},
        {6, Troop("Quadrocopter", {{1, "YellowGun"}}), {63, 57}},
        {7, Troop("Wheeled", {{1, "Suicide"}, {2, "YellowGun"}}), {64, 63}},
        {7, Troop("Tracked", {{1, "YellowGun"}}), {65, 64}},
        {9, Troop("Heavy", {{1, "YellowGun"}}), {56, 57}},
    };
    // The lambda copies the landing, because the list is local to Init and is gone by the time the
    // action runs.
    for (const Landing& landing : landings) {
        // Actions of this scene's own object.
        object.AddAction(landing.at, [this, landing] { Land(landing); });
    }
    zun::Log("Minefield demo started");
}

void MinefieldDemo::Land(const Landing& landing) {
    Base* base = base_ ? Base::Of(*base_) : nullptr;
    if (!base) return;
    UnitObject unit = base->GetUnits().CreatePlatformWithModulesInCellIndex(landing.scheme, landing.cell);
    // Creation may give no unit, in which case there is nothing to hand over.
    if (unit) GetUnit(unit)->SetOwner(kPlayer);
}

}  // namespace game
