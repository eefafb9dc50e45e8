// The building platforms on their real models: what each adds while binding (health bar, selection, its own
// services, category, no-landing area) and the context menu that follows its level.
#include <gtest/gtest.h>

#include "game/units/BuildingFixture.h"
#include "game/units/platforms/EngineerAndTowerPlatforms.h"
#include "game/units/platforms/HQPlatform.h"
#include "game/units/platforms/HoverTowerPlatform.h"
#include "game/units/platforms/PowerPlantPlatform.h"
#include "game/units/platforms/StoragePlatform.h"
#include "game/units/services/IslandsProvider.h"
#include "game/units/services/PowerProduction.h"
#include "game/units/services/Storage.h"

namespace game::testing {
namespace {

using Buttons = std::vector<std::string>;

// One row of expectations per building. The rows are compared with a building made from its real
// model, so a change of a model's menu, services or area has to be matched here.
struct BuildingCase {
    const char* platform;
    // A plain function pointer, filled with an instance of Is below, which lets rows for different
    // classes share one type.
    bool (*is_class)(const IPlatform&);
    // Views do not own their text, so the names must last as long as the static table does.
    std::vector<std::string_view> services;
    Buttons menu;  // below the top level
    bool special_area;
};

// The pointer form of dynamic_cast answers null for another class instead of throwing. A class
// derived from T passes as well.
template <class T>
bool Is(const IPlatform& platform) {
    return dynamic_cast<const T*>(&platform) != nullptr;
}

// Built on the first call and shared from then on. The menus are compared as whole vectors, so the
// order of the buttons counts. HQ is the one row without "UnitRemove", and HoverTower the one
// without a special area.
const std::vector<BuildingCase>& Buildings() {
    static const std::vector<BuildingCase> cases{
        {"Engineer",
         Is<Component_EngineerPlatform>,
         {},
         {"InfoButton", "UnitDesignUI", "EngineerUI", "UnitRemove", "UpgradeUnitUI"},
         true},
        {"Tower", Is<Component_TowerPlatform>, {}, {"InfoButton", "UnitDesignUI", "UnitRemove", "UpgradeUnitUI"}, true},
        {"HoverTower",
         Is<Component_HoverTowerPlatform>,
         {Service_PathFinding::kName},
         {"InfoButton", "UnitDesignUI", "UnitRemove", "UpgradeUnitUI"},
         false},
        {"PowerPlant",
         Is<Component_PowerPlantPlatform>,
         {Service_PowerProduction::kName},
         {"InfoButton", "UnitDesignUI", "UnitRemove", "UpgradeUnitUI"},
         true},
        {"StorageRed",
         Is<Component_StoragePlatform>,
         {Service_Storage::kName},
         {"InfoButton", "UnitDesignUI", "UnitRemove", "UpgradeUnitUI"},
         true},
        {"StorageGreen",
         Is<Component_StoragePlatform>,
         {Service_Storage::kName},
         {"InfoButton", "UnitDesignUI", "UnitRemove", "UpgradeUnitUI"},
         true},
        {"StorageBlue",
         Is<Component_StoragePlatform>,
         {Service_Storage::kName},
         {"InfoButton", "UnitDesignUI", "UnitRemove", "UpgradeUnitUI"},
         true},
        {"HQ",
         Is<Component_HQPlatform>,
         {Service_PowerProduction::kName, Service_IslandsProvider::kName},
         {"InfoButton", "UnitDesignUI", "UpgradeUnitUI", "RollingUI"},
         true},
    };
    return cases;
}

// Takes the menu by value, so the shared table is not changed. A menu without the button comes
// back as it was.
Buttons WithoutUpgrade(Buttons menu) {
    std::erase(menu, "UpgradeUnitUI");
    return menu;
}

// Runs eight buildings at two levels: 1 stands for every level that can still be upgraded, and 5
// for the top, where the upgrade button has to disappear and the rest of the menu must stay the
// same.
TEST_F(BuildingTest, EveryBuildingBindsTheCommonPatternAndItsOwnServices) {
    for (const BuildingCase& test : Buildings()) {
        for (int level : {1, 5}) {
            // Names the building and level in a failure message, as all sixteen passes go through
            // the same lines.
            SCOPED_TRACE(std::string(test.platform) + "/" + std::to_string(level));
            UnitObject object = MakeBuilding(test.platform, level);
            Unit* unit = GetUnit(object);
            auto platform = PlatformOf(object);
            ASSERT_TRUE(platform);
            EXPECT_TRUE(test.is_class(*platform));
            EXPECT_EQ(unit->GetCategory(), UnitCategory::Building);
            EXPECT_EQ(unit->IsSpecialAreaEnabled(), test.special_area);
            // The indent is compared only where the area is enabled; for HoverTower no value is
            // expected.
            if (test.special_area) {
                EXPECT_EQ(unit->GetSpecialAreaIndent(), 3);
            }
            EXPECT_TRUE(platform->GetObject()->GetChild("ProgressBar")) << "a health bar";
            EXPECT_TRUE(platform->GetService<Service_SelectionByClick>());
            for (std::string_view service : test.services) EXPECT_TRUE(platform->GetServices().Has(service)) << service;
            // Level 5 is the top of every building's table.
            EXPECT_EQ(Menu(object), level < 5 ? test.menu : WithoutUpgrade(test.menu));
            // Checked for every building, so a path finding service that slips into a standing
            // building fails here, which the loop over expected services would not notice. The
            // std::string makes this a comparison of text and not of pointers.
            EXPECT_EQ(platform->GetServices().Has(Service_PathFinding::kName),
                      test.platform == std::string("HoverTower"));
        }
    }
}

TEST_F(BuildingTest, AMenuButtonRunsTheBasesHandlerWithTheUnit) {
    // Level 2 is below the top, so the Engineer has its full menu of five buttons, with
    // "EngineerUI" third.
    UnitObject engineer = MakeBuilding("Engineer", 2);
    auto* selection = PlatformOf(engineer)->GetService<Service_SelectionByClick>();
    // Calls each handler directly, without pointer events, and the fixture records one press per
    // button in menu order. Every press must carry the unit the menu belongs to.
    for (const auto& button : selection->GetInterfaceButton()) button.on_mouse_up();
    ASSERT_EQ(presses.size(), 5u);
    EXPECT_EQ(presses[2].button, "EngineerUI");
    for (const Press& press : presses) EXPECT_EQ(press.unit, engineer);
}

TEST_F(BuildingTest, SelectingPulsesThePlatformAndDeselectingShowsNothing) {
    UnitObject tower = MakeBuilding("Tower", 1);
    auto platform = PlatformOf(tower);
    // The pulse scales the platform's own object, so that is the one to watch, not the unit around
    // it.
    zun::Object& object = *platform->GetObject();
    platform->GetService<Service_SelectionByClick>()->Select();
    // Twelve frames are 0.2 seconds at 60 frames a second. The scale is at its peak of 1.1 then
    // and back at 1 after twelve more.
    Frames(12);  // 0.2 s
    EXPECT_NEAR(object.GetScale().x, 1.1, 0.01);
    Frames(12);
    EXPECT_NEAR(object.GetScale().x, 1, 0.01);
    platform->GetService<Service_SelectionByClick>()->Deselect();
    Frames(6);
    // Far tighter than the 0.01 allowed for the pulse: six frames into any animation the scale
    // would already be visibly off 1.
    EXPECT_NEAR(object.GetScale().x, 1, 1e-9);
}

TEST_F(BuildingTest, TheMenuFollowsTheLevelAcrossUpgradesAndProcesses) {
    UnitObject object = MakeBuilding("PowerPlant", 3);
    // Level 4 is still below the top of 5, so the upgrade button must survive this step and go
    // only with the next one.
    GetUnit(object)->UpgradePlatformLevel(4);
    EXPECT_EQ(PlatformOf(object)->GetLevel(), 4);
    EXPECT_EQ(Menu(object), (Buttons{"InfoButton", "UnitDesignUI", "UnitRemove", "UpgradeUnitUI"}));

    // While upgrading the process's two buttons stand in; a cancel brings the building's own back.
    auto* upgrading = PlatformOf(object)->GetService<Service_Upgrading>();
    // Starting the process replaces the whole menu, not just the upgrade button, so the building
    // cannot be removed or redesigned from it meanwhile.
    upgrading->Start();
    EXPECT_EQ(Menu(object), (Buttons{"CancelUpgrade", "InstantUpgrade"}));
    upgrading->Cancel();
    EXPECT_EQ(Menu(object), (Buttons{"InfoButton", "UnitDesignUI", "UnitRemove", "UpgradeUnitUI"}));

    GetUnit(object)->UpgradePlatformLevel(5);
    EXPECT_EQ(Menu(object), (Buttons{"InfoButton", "UnitDesignUI", "UnitRemove"}));
    // Both were set when the building was bound at level 3 and must still hold after two changes
    // of level.
    EXPECT_TRUE(GetUnit(object)->IsSpecialAreaEnabled());
    EXPECT_EQ(GetUnit(object)->GetCategory(), UnitCategory::Building);
}

TEST_F(BuildingTest, AStorageNamedForNoLiquidBreaksItsContract) {
    // Inherits everything from StorageRed and changes only the platform name, so the name alone
    // can be the cause of the error.
    WriteModel("Units/_Components/Platforms/StorageViolet/1",
               R"(<Object Extends="Units/_Components/Platforms/StorageRed/1" Platform="StorageViolet"/>)");
    // The object is created all the same: the broken contract is reported as an error and does not
    // stop the creation.
    ASSERT_TRUE(zun::CreateObject("Units/_Components/Platforms/StorageViolet/1"));
    const std::vector<std::string> errors = TakeErrors();
    // Exactly one report is expected, and its text has to name the platform, so that the faulty
    // model can be found from the message.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("a storage building named StorageViolet"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace game::testing
