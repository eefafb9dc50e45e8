/*
 * Builds a self-running combat scene: one enemy base from the scene's own data and a timed series
 * of player platforms set down on its cells. Init creates the base first, because landings, drone
 * starts and target picks reach it through base_ and do nothing without it. Each landing also
 * restarts drone production across the whole base. A repeating update then hands targets to
 * weapons that have none or whose target is dead, leaving the shooting itself to the units'
 * services.
 */
#include "game/base/HeavyWeaponsDemo.h"

#include <limits>

#include "game/base/Base.h"
#include "game/base/BaseUnits.h"
#include "game/base/DemoBaseSetup.h"
#include "game/common/ReusablesMap.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/units/services/combat/Shooting.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/Unit.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(HeavyWeaponsDemo)

namespace {

constexpr const char* kEnemy = "Enemy";
constexpr const char* kPlayer = "Player";
constexpr double kShieldPoints = 300;
constexpr int kDroneLimit = 3;

UnitScheme Troop(const char* platform, MountedNames modules) {
    return UnitScheme{.platform = platform, .level = 1, .modules = std::move(modules)};
}

// A shield generator without a picture of its own, for the bomb to strip.
class DemoShield : public IComponent {
public:
    DemoShield() : IComponent("DemoShield") {
        AddService(std::make_shared<Service_PowerShield>(
            kShieldPoints, kShieldPoints, 0, [](double, std::function<void()>) { return std::function<void()>([] {}); },
            [](double) {}, [](double, double) {}));
    }

protected:
    void SetOnMouseDownImpl(std::function<void()>) override {}
    void SetOnMouseUpImpl(std::function<void()>) override {}
};

// A unit without a Service_HP is no target at all, and one at exactly 0 points already counts as
// dead.
bool IsLiveTarget(const UnitObject& unit) {
    Unit* script = GetUnit(unit);
    auto hp = script ? script->GetService<Service_HP>() : nullptr;
    return script && !script->IsDestroyed() && hp && hp->GetHP() > 0;
}

}  // namespace

void HeavyWeaponsDemo::Init(zun::Object& object) {
    zun::Script::Init(object);
    // A developer scene starts without the shell, which makes the pools; the game's stop releases them.
    if (GetReusablesMap().IsEmpty()) CreateReusablePools();
    // base_ keeps the base for the later callbacks. The base is attached before Setup, and its
    // units are marked as the enemy's only after Setup has run. Troops landed later are not
    // touched by that pass and get their own owner in Land.
    base_ = Base::CreateFromTemplate("HeavyWeapons", object.GetModel()->GetData()->GetDataArray(Base::kUnitsElement));
    base_->AttachTo(object);
    Base& base = *Base::Of(*base_);
    base.Setup(MakeDemoBaseSetup(false));
    base.GetUnits().ForEachUnit([](const UnitObject& unit) { GetUnit(unit)->SetOwner(kEnemy); });
    StartDroneProduction();

    const std::vector<Landing> landings{
        {2, Troop("Heavy", {{1, "Mortar"}, {2, "Flamethrower"}}), {70, 50}, true},
        {3, Troop("Tracked", {{1, "DoomLaser"}}), {69, 67}, false},
        {4, Troop("Tracked", {{1, "Healer"}}), {72, 54}, false},
        {5, Troop("Tracked", {{1, "Tornado"}}), {50, 68}, false},
        {6, Troop("Heavy", {{1, "DroneSpawner"}, {2, "ElectromagneticBomb"}}), {71, 59}, true},
        {8, Troop("Tracked", {{1, "Flamethrower"}}), {59, 67}, false},
    };
    // Each action captures its landing by value, because the list is local to Init and is gone
    // when the action runs. The first platform comes at 2 and the last at 8.
    for (const Landing& landing : landings) {
        // Actions of this scene's own object.
        object.AddAction(landing.at, [this, landing] { Land(landing); });
    }
    // The picker is an update of this scene's own object.
    auto picker = object.AddComponent<zun::CustomUpdate>("PickTargets", [this](double) { PickTargets(); });
    picker->SetFPS(kPicksPerSecond);
    zun::Log("Heavy weapons demo started");
}

void HeavyWeaponsDemo::Land(const Landing& landing) {
    Base* base = base_ ? Base::Of(*base_) : nullptr;
    if (!base) return;
    // Nothing is created when the cell cannot take the platform, so the null check must come
    // before the owner and the shield are set.
    UnitObject unit = base->GetUnits().CreatePlatformWithModulesInCellIndex(landing.scheme, landing.cell);
    if (!unit) return;
    GetUnit(unit)->SetOwner(kPlayer);
    if (landing.shielded) GetUnit(unit)->GetComponents().Add(std::make_shared<DemoShield>());
    StartDroneProduction();
}

void HeavyWeaponsDemo::StartDroneProduction() {
    Base* base = base_ ? Base::Of(*base_) : nullptr;
    if (!base) return;
    // As battle mode does at every landing: each start restarts the cycle.
    base->GetUnits().ForEachUnit([](const UnitObject& unit) {
        // A unit may carry several of these services, and each is started with the same limit of
        // 3.
        for (const auto& production : GetUnit(unit)->GetServices<Service_DroneProduction>())
            production->Start(kDroneLimit);
    });
}

void HeavyWeaponsDemo::PickTargets() {
    Base* base = base_ ? Base::Of(*base_) : nullptr;
    if (!base) return;
    // The units are gathered once per pick, so that every shooter chooses from the same list.
    std::vector<UnitObject> units;
    base->GetUnits().ForEachUnit([&units](const UnitObject& unit) { units.push_back(unit); });
    for (const UnitObject& shooter : units) {
        Unit* script = GetUnit(shooter);
        // Units under a forced battle task are passed over, so the picker does not replace the
        // target of such a task.
        if (!script || script->IsDestroyed() || script->HasForcedBattleTask() == true) continue;
        for (const auto& component : script->GetComponentsWithServices({"Shooting", "TargetFilter"})) {
            auto* shooting = component->GetService<Service_Shooting>();
            auto* filter = component->GetService<Service_TargetFilter>();
            UnitObject current = shooting->GetTargetUnit();
            // A live target is kept even when a nearer one has come up; the search below runs only
            // for weapons without a live target.
            if (current && IsLiveTarget(current)) continue;
            if (current) component->ResetTarget();
            UnitObject best;
            double best_distance = std::numeric_limits<double>::max();
            for (const UnitObject& candidate : units) {
                if (candidate == shooter || !IsLiveTarget(candidate)) continue;
                // Owners are not compared here: whether friend or foe is acceptable is left to the
                // weapon's own filter.
                if (!filter->DoesTargetMeetRequirements(candidate)) continue;
                const double distance = (GetUnit(candidate)->GetPosition() - script->GetPosition()).Length();
                // The test on best_distance is strict, so the first of two equally near units
                // wins. With candidates at 9, 4 and 4 and a reach of 8, the first is out of reach,
                // the second is taken and the third is dropped.
                if (distance > shooting->GetRangePolicy()->GetMaxRange() || distance >= best_distance) continue;
                best = candidate;
                best_distance = distance;
            }
            if (best) shooting->SetTargetUnit(best);
        }
    }
}

}  // namespace game
