/*
 * Builds producer units for the tests, saves their state into a data record and builds them anew
 * from it, as a restart of the game would. MakeProducer binds a unit to callbacks that report into
 * the fixture, so a test can see which buttons were pressed and what was built. Save and Restart
 * are the two halves of a round trip: Save writes the keys that Restart and the loading functions
 * it calls read back. The attack platform levels live in the fixture and are reached through a
 * static source, which SetUp installs and TearDown clears.
 */
#include "game/units/ProducerFixture.h"

#include <cstdio>

#include "game/units/services/AttackUnitProduction.h"
#include "game/units/services/AttackUnitUpgrading.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/world/entity/Unit.h"

namespace game::testing {

namespace {

// Writes the platform name and the modules; the scheme's level is not part of the record. Keys
// without a value are left out: a scheme with no platform has no "PlatformName", and one with no
// modules has no "Modules".
zun::DataPtr WriteScheme(const UnitScheme& scheme) {
    zun::DataPtr record = zun::DataStorage::Create();
    if (scheme.platform) record->Set("PlatformName", *scheme.platform);
    std::vector<zun::DataPtr> modules;
    // Each module keeps its mount point's index, so gaps survive: modules at 0 and 2 give two
    // entries with the indices 0 and 2.
    for (const auto& [index, name] : scheme.modules) {
        zun::DataPtr module = zun::DataStorage::Create();
        module->Set("MountPointIndex", index);
        module->Set("ModuleName", name);
        modules.push_back(module);
    }
    if (!modules.empty()) record->SetDataArray("Modules", modules);
    return record;
}

// Plain decimal with every digit: a start time after a partial collection holds a fraction.
std::string Decimal(double value) {
    char text[64];
    // Seventeen significant digits are enough to read the same double back, while std::to_string
    // would stop at six decimals and turn 0.12345678 into 0.123457.
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

// The source is static and its functions capture this fixture, so it must not outlive the test.
// Levels set by the platforms land in attack_levels, where the test can read or preset them.
void ProducerTest::SetUp() {
    PlatformTest::SetUp();
    Component_WorkshopPlatform::SetAttackPlatformLevelsSource([this] {
        return AttackPlatformLevels{
            .GetPlatformLevel = [this](const std::string& kind) { return attack_levels[kind]; },
            .SetPlatformLevel = [this](const std::string& kind, int level) { attack_levels[kind] = level; },
        };
    });
}

// Undoes SetUp in reverse order: the source goes first, while the fixture it points to is still
// whole.
void ProducerTest::TearDown() {
    Component_WorkshopPlatform::SetAttackPlatformLevelsSource(nullptr);
    PlatformTest::TearDown();
}

// The owner's callbacks are bound before the platform is added, so the platform finds them from
// the start, and modules come last because they need its mounting service. The level applies to
// the platform; each module is set to level 1.
UnitObject ProducerTest::MakeProducer(const std::string& platform, int level, const MountedNames& modules) {
    UnitObject object = zun::CreateObject("Units/EmptyUnit");
    object->AttachTo(Root());
    Unit* unit = GetUnit(object);
    UnitOwnerCallbacks callbacks = MakeOwner();
    // Each button gets a handler that appends its name to presses, so the list shows the presses
    // in order. The name is captured by value because the handlers run after the loop variable is
    // gone.
    callbacks.GetUnitMenuButtonsHandlers = [this] {
        UnitMenuHandlers handlers;
        using namespace menu_buttons;
        for (const char* name :
             {kInfoButton, kUnitRemove, kUpgradeUnitUI, kUnitDesignUI, kCancelConstruction, kInstantConstruction,
              kCancelUpgrade, kInstantUpgrade, kWorkshopUI, kCancelAttackUnitPlatformUpgrade,
              kInstantAttackUnitPlatformUpgrade, kHovercraftUnitScheme, kCancelUnitsDeploy, kInstantUnitsDeploy,
              kReinforceTroops, kDefensiveUnitScheme}) {
            handlers.Add(name, [this, name](const UnitObject&) { presses.emplace_back(name); });
        }
        return handlers;
    };
    // The scheme must name a platform, as it is dereferenced unchecked. The new unit is handed
    // back detached, leaving it to the caller to place it; a null result is passed on as it is.
    callbacks.CreatePlatformWithModules = [this](const UnitScheme& scheme) {
        UnitObject made = MakeUnit(*scheme.platform, scheme.level, scheme.modules);
        if (made) made->Detach();
        return made;
    };
    // Tests that do not set attach_to_grid get a callback that does nothing.
    callbacks.AttachUnitToGrid = [this](const UnitObject& made, zun::Vector position) {
        if (attach_to_grid) attach_to_grid(made, position);
    };
    unit->Bind(std::move(callbacks));
    auto component = unit->AddPlatformOfLevel(platform, level);
    for (const auto& [index, name] : modules) {
        auto module = GetScriptComponent<IModule>(*zun::CreateObject("Units/_Components/Modules/" + name));
        module->SetLevel(1);
        component->GetService<Service_ModuleMounting>()->Mount(index, module);
    }
    return object;
}

// Gives the names in the order the selection service lists its buttons, and an empty list when the
// unit has no platform or the platform has no such service.
std::vector<std::string> ProducerTest::Menu(const UnitObject& unit) {
    std::vector<std::string> names;
    if (auto platform = PlatformOf(unit))
        if (auto* selection = platform->GetService<Service_SelectionByClick>())
            for (const auto& button : selection->GetInterfaceButton()) names.push_back(button.name);
    return names;
}

// Asks the platform for each service in turn, so one function covers every kind of producer. A
// process that is not running leaves no start time, and that absence is how a restart knows there
// is nothing to resume.
zun::DataPtr ProducerTest::Save(const UnitObject& unit) {
    auto platform = PlatformOf(unit);
    zun::DataPtr record = zun::DataStorage::Create();
    record->Set("PlatformName", platform->GetName());
    record->Set("Level", platform->GetLevel());
    // Only the modules of this scheme are filled in, to reuse WriteScheme for their array. Empty
    // mount points are skipped, and the check before the copy is needed because WriteScheme leaves
    // the key out when there are no modules.
    UnitScheme mounted;
    platform->ForEachMountPoint([&](MountIndex index, MountPoint& point) {
        if (point.GetModule()) mounted.modules[index] = point.GetModule()->GetName();
    });
    if (!mounted.modules.empty()) record->SetDataArray("Modules", WriteScheme(mounted)->GetDataArray("Modules"));
    if (auto* construction = platform->GetService<Service_Construction>()) {
        if (auto start = construction->GetStartTime()) record->Set("ConstructionStartTime", std::to_string(*start));
        if (const auto& previous = construction->GetPreviousScheme())
            record->SetData("ConstructionPreviousScheme", WriteScheme(*previous));
    }
    if (auto* upgrading = platform->GetService<Service_Upgrading>())
        if (auto start = upgrading->GetStartTime()) record->Set("UpgradeStartTime", std::to_string(*start));
    // Mining times, like the troops' start time below, go through Decimal to keep their fraction.
    if (auto* mining = platform->GetService<Service_Mining>()) {
        if (auto start = mining->GetStartMiningTime()) record->Set("StartMiningTime", Decimal(*start));
        if (auto finish = mining->GetFinishMiningTime()) record->Set("FinishMiningTime", Decimal(*finish));
    }
    if (auto* workshop = platform->GetService<Service_AttackUnitUpgrading>()) {
        if (auto start = workshop->GetUpgradingStartTime()) record->Set("UpgradingStartTime", std::to_string(*start));
        if (auto upgrade = workshop->GetPlatform()) record->Set("UpgradingPlatform", upgrade->kind);
    }
    if (auto* troops = platform->GetService<Service_AttackUnitProduction>()) {
        if (auto start = troops->GetProductionStartTime())
            record->Set("AttackUnitProductionStartTime", Decimal(*start));
        if (const auto& scheme = troops->GetCurrentScheme())
            record->SetData("ProductionUnitScheme", WriteScheme(*scheme));
        if (const auto& scheme = troops->GetPreviousScheme()) record->SetData("PreviousScheme", WriteScheme(*scheme));
        // Written only when on, so a missing key stands for off. The quantity on the next line is
        // written even when it is zero.
        if (troops->IsReinforceEnabled()) record->Set("ReinforceEnabled", true);
        record->Set("CurrentUnitsQuantity", troops->GetCurrentUnitsQuantity());
    }
    if (auto* factory = platform->GetService<Service_DefensiveUnitProduction>())
        record->SetData("DefensiveUnitSheme", WriteScheme(factory->GetUnitScheme()));
    return record;
}

// The caller's handle is reset, so the old unit must not be used afterwards and the record has to
// be saved before the call. A frame runs between detaching the old unit and making the new one,
// which is returned.
UnitObject ProducerTest::Restart(UnitObject& unit, const zun::DataPtr& record) {
    unit->Detach();
    unit.reset();
    Frames(1);
    MountedNames modules;
    for (const zun::DataPtr& module : record->GetDataArray("Modules"))
        modules[static_cast<MountIndex>(module->GetInt("MountPointIndex"))] = module->Get("ModuleName");
    UnitObject made = MakeProducer(record->Get("PlatformName"), static_cast<int>(record->GetInt("Level")), modules);
    auto platform = PlatformOf(made);
    // The loader's first pass: the mining times, then the factory's design and the hovercraft's troops.
    if (auto* extractor = dynamic_cast<Component_ExtractorPlatform*>(platform.get())) {
        // A time missing from the record leaves the extractor as it was built.
        if (auto start = record->FindFloat("StartMiningTime")) extractor->SetStartMiningTime(*start);
        if (auto finish = record->FindFloat("FinishMiningTime")) extractor->SetFinishMiningTime(*finish);
    }
    if (auto* factory = platform->GetService<Service_DefensiveUnitProduction>())
        InitDefensiveUnitProductionService(*factory, *record, platform->GetLevel());
    // The troops and the workshop are loaded from clones, so whatever loading does to its record,
    // the one passed in still holds its values for the resuming steps below and for the test.
    if (auto* troops = platform->GetService<Service_AttackUnitProduction>())
        InitAttackUnitProductionService(*troops, *record->Clone(),
                                        [this](const std::string& kind) { return attack_levels[kind]; });
    if (auto* workshop = platform->GetService<Service_AttackUnitUpgrading>())
        InitAttackUnitUpgrading(*workshop, *record->Clone());
    // Then the timed processes, as the base's flows resume them.
    TryResumeComponentsConstruction(*GetUnit(made), *record,
                                    ConstructionResume{
                                        .ResumeComponentConstruction =
                                            [this](IPlatform& resumed, ProcessTime start) {
                                                auto* construction = resumed.GetService<Service_Construction>();
                                                // The callback is set before Start, so a finish
                                                // reported during Start itself would be recorded
                                                // too.
                                                construction->SetOnFinish([this](std::optional<ProcessTime> time) {
                                                    construction_finishes.push_back(time);
                                                });
                                                construction->Start(start);
                                            },
                                        .InitConstructionPreviousScheme =
                                            [](IPlatform& resumed, const UnitScheme& previous) {
                                                // Brings back the scheme that Save stored under
                                                // "ConstructionPreviousScheme" when a construction
                                                // had one.
                                                resumed.GetService<Service_Construction>()->SetPreviousScheme(previous);
                                            },
                                        .UnitConstructionResumed = [this] { ++first_constructions_resumed; },
                                    });
    // Upgrades resume the same way, but their finishes go to a list of their own, so a test can
    // tell which of the two processes ended.
    TryResumeComponentsUpgrading(*GetUnit(made), *record, [this](IPlatform& resumed, ProcessTime start) {
        auto* upgrading = resumed.GetService<Service_Upgrading>();
        upgrading->SetOnFinish([this](std::optional<ProcessTime> time) { upgrade_finishes.push_back(time); });
        upgrading->Start(start);
    });
    return made;
}

}  // namespace game::testing
