/*
 * Switches a finished base over to battle in a fixed series of steps, then starts the battle mode
 * on it. The combat system and the battle mode are given callbacks, most of which ask a getter for
 * the base at the moment of the call and give an empty answer, or do nothing, when it is gone.
 * What the battle system needs from other systems mostly travels as broadcast events that carry an
 * answer function for the reply. The battle system is added before the battle mode is made,
 * because the mode's callback finds it by looking among the base's systems.
 */
#include "game/base/BattleModeSetup.h"

#include <memory>
#include <string>

#include "game/base/Base.h"
#include "game/base/BaseScenery.h"
#include "game/base/SelectionInterface.h"
#include "game/battle/BattleMode.h"
#include "game/battle/BattleOwners.h"
#include "game/battle/BattleWeapons.h"
#include "game/battle/BenchmarkMode.h"
#include "game/battle/System_Battle.h"
#include "game/common/Camera.h"
#include "game/systems/System_PathMoving.h"
#include "game/systems/System_TargetAcquiring.h"
#include "game/systems/System_UpgradeNotification.h"
#include "game/tutorial/TutorialManager.h"
#include "game/units/services/Mining.h"
#include "game/units/services/combat/StatusServices.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/TargetingEvents.h"
#include "game/world/entity/Unit.h"
#include "zun/core/Log.h"
#include "zun/core/Random.h"
#include "zun/scene/Application.h"
#include "zun/scene/Audio.h"

namespace game {

namespace {

// Matched against the service name to find hovercraft, so it has to stay equal to the name that
// service registers under.
constexpr std::string_view kAttackUnitProduction = "AttackUnitProduction";
constexpr const char* kResourceSystem = "Resource";
// These are searched for as parts of a component's name, not compared with the whole of it.
constexpr const char* kDepositNames[] = {"RedLiquid", "BlueLiquid", "GreenLiquid"};

}  // namespace

void BattleModeSetup::Run(std::vector<UnitObject> hovercrafts, std::function<void()> on_battle_finish) {
    base_.EnableBattleMode();
    HideDefenderHovercraft();
    ReplaceMusic();
    AddCombatSystems();
    RemoveHomeSystems();
    base_.GetScenery().StopPeriodicalModuleRotation();
    // This pass covers the units the base holds before the battle mode is made. Running it after
    // MakeBattleMode would also give the enemy owner to any attacking unit that the mode's setup
    // had already placed in the base.
    base_.GetUnits().ForEachUnit([](const UnitObject& unit) {
        DisableUnitSelectionAndDragAndDrop(unit);
        GetUnit(unit)->SetOwner(std::string(battle_owners::kEnemy));
    });
    MakeBattleMode(std::move(hovercrafts), std::move(on_battle_finish));
    // Runs after the battle mode's setup, over whatever units the base holds by then.
    StopEconomyAndArmMines();
    zun::Log("Base successfully configured");
}

// The units stay in the base and only stop being drawn and taking input, so passes over all units
// still meet them.
void BattleModeSetup::HideDefenderHovercraft() {
    for (const UnitObject& unit : base_.GetUnits().GetUnitsByService(kAttackUnitProduction)) {
        unit->RenderSwitch().Set(false);
        unit->InputSwitch().Set(false);
    }
}

// The battle track takes the same component name as the home track. The old component therefore
// has to go first, and OnBattleEnd can later find the battle track under BaseScenery::kMusic and
// stop it.
void BattleModeSetup::ReplaceMusic() {
    zun::Object& object = *base_.GetObject();
    object.RemoveComponent(BaseScenery::kMusic);
    zun::SoundOptions options;
    options.stream = true;
    options.cyclic = true;
    options.group = zun::SoundGroup::Music;
    object.AddComponent<zun::Audio>(BaseScenery::kMusic, kMusicPath, options)->SetVolume(1);
}

// Builds the battle system out of small callbacks, so that it reaches units, grid, movement and
// targeting without holding the base. Designated initialisers have to follow the order in which
// the struct declares its members, so a new callback goes in at its matching place.
void BattleModeSetup::AddCombatSystems() {
    AddTargetAcquiringSystem(base_);
    std::function<Base*()> self = base_.Getter();
    // Being generic, this one lambda sends every event type used below. Once the base is gone the
    // event is dropped, and an answer function inside it is then not called.
    auto broadcast = [self](auto event) {
        if (Base* base = self()) base->GetSystems().Broadcast(event);
    };
    base_.GetSystems().Add(std::make_shared<System_Battle>(System_Battle::Callbacks{
        .GetUnitsByService = [self](std::string_view service) -> std::vector<UnitObject> {
            Base* base = self();
            return base ? base->GetUnits().GetUnitsByService(service) : std::vector<UnitObject>{};
        },
        .GetGridScript = [self]() -> Grid* {
            Base* base = self();
            return base ? base->GetGridScript() : nullptr;
        },
        .HighlightUnit = [self](const UnitObject& unit) -> std::function<void()> {
            Base* base = self();
            // The result is itself a function, handed back by the selection interface. Without a
            // base it is an empty std::function, which throws if called untested.
            return base ? base->GetSelectionInterface().SetUnitAsSelected(unit) : std::function<void()>();
        },
        .TryUpdateSpecialArea =
            [self] {
                Base* base = self();
                // The battle mode does not exist yet when this callback is made, so it is looked
                // up at call time; until SetBattleMode has run, the call does nothing.
                if (BattleMode* mode = base ? base->GetBattleMode() : nullptr) mode->TryUpdateSpecialArea();
            },
        .OnBattleStart = [broadcast] { broadcast(BattleStart{}); },
        .OnBattleEnd =
            [self, broadcast] {
                Base* base = self();
                if (!base) return;
                // The music stops before the event goes out, so handlers of BattleEnd already find
                // the track stopped.
                if (auto music = base->GetObject()->GetComponent<zun::Audio>(BaseScenery::kMusic)) music->Stop();
                broadcast(BattleEnd{});
            },
        .OnLookingForNearestTarget =
            [broadcast](const UnitObject& unit, auto answer) {
                broadcast(LookingForNearestTarget{.searcher = unit, .on_target_found = std::move(answer)});
            },
        .OnPathNeedsTrimming =
            [broadcast](zun::GridPath path, const UnitObject& unit, zun::Vector position, auto answer) {
                broadcast(PathNeedsTrimming{.path = std::move(path),
                                            .unit = unit,
                                            .target_position = position,
                                            .on_path_trimmed = std::move(answer)});
            },
        .OnLookingForFilterCheckedTarget =
            [broadcast](const UnitObject& unit, TargetPredicate filter, auto answer) {
                broadcast(LookingForFilterCheckedTarget{
                    .searcher = unit, .filter = std::move(filter), .answer = std::move(answer)});
            },
        .CanUnitReachTarget =
            [self](const UnitObject& searcher, const UnitObject& target) {
                Base* base = self();
                auto* targets = base ? base->GetSystems().Find<System_TargetAcquiring>() : nullptr;
                // Without a target acquiring system each target counts as out of reach.
                return targets && targets->CanUnitReachTarget(searcher, target);
            },
        .StartUnitMovement =
            [self](const UnitObject& unit, std::vector<zun::Vector> points) {
                Base* base = self();
                auto* moving = base ? base->GetSystems().Find<System_PathMoving>() : nullptr;
                // An empty path starts no movement, and it does not stop a movement already under
                // way either; that takes StopUnitMovement.
                if (moving && !points.empty()) moving->StartUnitMovement(unit, std::move(points));
            },
        .StopUnitMovement =
            [self](const UnitObject& unit) {
                Base* base = self();
                if (auto* moving = base ? base->GetSystems().Find<System_PathMoving>() : nullptr)
                    moving->StopUnitMovement(unit);
            },
        .GetWeapons = [](const UnitObject& unit) { return GetBattleWeapons(unit); },
        .IsBenchmarkEnabled = [] { return IsBenchmarkEnabled(); },
    }));
    // An optional slot through which further systems join for battle only. It runs after
    // System_Battle has been added, so those systems can already find it.
    if (base_.GetSlots().AddBattleOnlySystems) base_.GetSlots().AddBattleOnlySystems(base_);
}

void BattleModeSetup::RemoveHomeSystems() {
    // The marks are cleared while the system can still be found; once it is removed by name, Find
    // no longer returns it and nothing here could reach its notifications.
    if (auto* marks = base_.GetSystems().Find<System_UpgradeNotification>()) marks->RemoveAllNotifications();
    base_.GetSystems().Remove(System_UpgradeNotification::kName);
    base_.GetSystems().Remove(kResourceSystem);
}

// Works in two passes, because one component can rule out dragging for the whole unit. The first
// pass settles `drag` and the second applies it to each service.
void BattleModeSetup::DisableUnitSelectionAndDragAndDrop(const UnitObject& unit) {
    Unit* held = GetUnit(unit);
    if (!held) return;
    // Dragging starts out allowed and can only be withdrawn: by a TerrainObject component here, or
    // by a deposit component in the loop below.
    bool drag = !held->GetComponents().Has("TerrainObject");
    held->GetComponents().ForEach([&drag](IComponent& component) {
        for (const char* deposit : kDepositNames) {
            // A component named "RedLiquidDeposit", for example, contains "RedLiquid" and so turns
            // dragging off for the whole unit, wherever it comes in the list.
            if (component.GetName().find(deposit) != std::string::npos) drag = false;
        }
    });
    held->GetComponents().ForEach([drag](IComponent& component) {
        component.GetServices().ForEach([drag](IService& service) {
            // The switch works both ways: a drag service that was off is turned on when dragging
            // is allowed. Comparing first avoids calling SetEnabled on a service already in the
            // wanted state.
            if (service.GetName() == Service_DragAndDrop::kName && service.IsEnabled() != drag)
                service.SetEnabled(drag);
            if (service.GetName() == Service_SelectionByClick::kName && service.IsEnabled()) service.SetEnabled(false);
        });
    });
}

// Fills in the mode's callbacks, then creates it, gives it to the base, attaches the deployment
// and sets it up, in that order. Most callbacks work on the attacked base; `home` serves only the
// module levels of landing units.
void BattleModeSetup::MakeBattleMode(std::vector<UnitObject> hovercrafts, std::function<void()> on_battle_finish) {
    std::function<Base*()> self = base_.Getter();
    std::function<Base*()> home = home_base_.Getter();
    BattleMode::Callbacks callbacks{
        .GetEnemyBaseObject = [self]() -> zun::ObjectPtr {
            Base* base = self();
            return base ? base->GetObject()->GetPtr() : nullptr;
        },
        .GetBattleSystem = [self]() -> System_Battle* {
            Base* base = self();
            return base ? base->GetSystems().Find<System_Battle>() : nullptr;
        },
        .GetCamera = [self]() -> Camera* {
            Base* base = self();
            return base ? base->GetCamera() : nullptr;
        },
        .GetGrid = [self]() -> Grid* {
            Base* base = self();
            return base ? base->GetGridScript() : nullptr;
        },
        .ForEachUnit =
            [self](const std::function<void(const UnitObject&)>& action) {
                if (Base* base = self()) base->GetUnits().ForEachUnit(action);
            },
        .CreatePlatformWithModules = [self](const UnitScheme& scheme) -> UnitObject {
            Base* base = self();
            return base && base->GetUnitFactory() ? base->GetUnitFactory()->CreatePlatformWithModules(scheme) : nullptr;
        },
        .ClickedOnGrid =
            [self](zun::Vector position) {
                Base* base = self();
                if (!base) return;
                // The receiver of the event decides whether and when to shake the camera. The
                // shake therefore carries its own getter and looks the base up again, instead of
                // keeping a pointer that was checked only for this call.
                std::function<Base*()> shaker = base->Getter();
                base->GetSystems().Broadcast(
                    ClickedOnGrid{.target_position = position, .shake_camera = [shaker] {
                                      Base* held = shaker();
                                      if (Camera* camera = held ? held->GetCamera() : nullptr)
                                          camera->Shake(kClickShakeIntensity, kClickShakeStrength, kClickShakeDuration);
                                  }});
            },
        .UnitsDeployed =
            [self](std::vector<UnitObject> units, UnitObject hovercraft, int index,
                   std::function<void(int, int)> on_quantity_change) {
                if (Base* base = self())
                    base->GetSystems().Broadcast(UnitsDeployed{.units = std::move(units),
                                                               .hovercraft = std::move(hovercraft),
                                                               .hovercraft_index = index,
                                                               .on_quantity_change = std::move(on_quantity_change)});
            },
        .CreateLandedUnitInCellIndex = [self, home](const UnitScheme& scheme, zun::CellIndex cell) -> UnitObject {
            Base* base = self();
            if (!base) return nullptr;
            // The player's upgrades count in battle: the levels come from the home base's holdings.
            return base->CreatePlatformWithModulesInCellIndex(scheme, cell, [home](const std::string& module) {
                Base* home_base = home();
                PlayerModules* modules = home_base ? home_base->GetPlayerModules() : nullptr;
                // A module counts as level 1 when the home base or its holdings cannot be reached,
                // so the unit is still created.
                return modules ? modules->GetModuleLevel(module) : 1;
            });
        },
        .OnBattleModeExit =
            [self] {
                Base* base = self();
                if (base && base->Hooks().OnBattleModeExit) base->Hooks().OnBattleModeExit();
            },
        .Random = [] { return zun::GetApplication().GetRandom().Real(0, 1); },
        .screens = MakeBattleModeScreens(base_, home_base_),
        .tutorials =
            {
                .GetNextGameStartStep = []() -> std::optional<std::string> {
                    tutorial::TutorialManager* tutorials = tutorial::GetTutorialManager();
                    // An empty answer stands both for no tutorial manager and for no "GameStart"
                    // tutorial.
                    if (!tutorials || !tutorials->HasTutorial("GameStart")) return std::nullopt;
                    return tutorials->GetNextStep("GameStart");
                },
                .IsTutorialComplete =
                    [](const std::string& name) {
                        tutorial::TutorialManager* tutorials = tutorial::GetTutorialManager();
                        // Without a tutorial manager each tutorial counts as complete, so a caller
                        // waiting for one to finish is not held up.
                        return !tutorials || tutorials->IsTutorialComplete(name);
                    },
                .StartTutorial =
                    [](const std::string& name) {
                        if (tutorial::TutorialManager* tutorials = tutorial::GetTutorialManager())
                            tutorials->StartTutorial(name);
                    },
            },
    };
    std::shared_ptr<BattleMode> mode = BattleMode::Create(std::move(callbacks));
    // The base gets the mode before Setup runs, so anything that Setup sets off and that asks the
    // base for its battle mode finds it.
    base_.SetBattleMode(mode);
    // The deployment is optional and is made from the mode itself, so the mode must exist first;
    // it is in place before Setup starts the work.
    if (base_.GetSlots().MakeBattleDeployment) mode->SetDeployment(base_.GetSlots().MakeBattleDeployment(*mode));
    mode->Setup(std::move(hovercrafts), std::move(on_battle_finish));
}

// Two opposite switches in one pass: services named "Mining" go off and enemy detection goes on.
// The other services keep their state.
void BattleModeSetup::StopEconomyAndArmMines() {
    base_.GetUnits().ForEachUnit([](const UnitObject& unit) {
        GetUnit(unit)->GetComponents().ForEach([](IComponent& component) {
            component.GetServices().ForEach([](IService& service) {
                if (service.GetName() == "Mining") service.SetEnabled(false);
                if (service.GetName() == Service_EnemyDetecting::kName) service.SetEnabled(true);
            });
        });
    });
}

}  // namespace game
