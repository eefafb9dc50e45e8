// The unit screens on a real base, opened as the units' menus open them: the close button after a pan that took the
// zoom-out's place, the drag watch of the module cards, and the payments that the screens settle themselves (a price
// of no gems, gems paid for a shortage of an upgrade that does not start), the HUD left as the close left it when
// the gem window confirms later, the order in which a timed upgrade is paid and announced, and the time, save and
// cancellation of a module rebuild.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/base/BaseFixture.h"
#include "game/base/BaseMenus.h"
#include "game/base/ConstructionFlows.h"
#include "game/base/UnitScreensWiring.h"
#include "game/common/Camera.h"
#include "game/ui/kit/DeveloperTools.h"
#include "game/ui/kit/ModalWindows.h"
#include "game/ui/unit/ParametersEditor.h"
#include "game/ui/unit/Platforms.h"
#include "game/ui/unit/UnitDesign.h"
#include "game/ui/unit/UnitInfoMenu.h"
#include "game/ui/unit/UnitUpgradeMenu.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/IModule.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/entity/ResourceEvents.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "toolbox/Value.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/input/InputEvent.h"
#include "zun/input/InputSystem.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game::testing {
namespace {

const char* const kBase =
    R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="50" J="50"/>
       <Item PlatformName="HQ" Level="1" I="46" J="55"/>
       <Item PlatformName="Tower" Level="1" I="57" J="53"/>)";
const char* const kArmedTowerBase =
    R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="50" J="50"/>
       <Item PlatformName="HQ" Level="1" I="46" J="55"/>
       <Item PlatformName="Tower" Level="1" I="57" J="53"><Modules><Item MountPointIndex="1" ModuleName="YellowGun"/></Modules></Item>)";
const char* const kBaseWithStorage =
    R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="50" J="50"/>
       <Item PlatformName="HQ" Level="1" I="46" J="55"/>
       <Item PlatformName="StorageBlue" Level="1" I="41" J="58"/>
       <Item PlatformName="Tower" Level="1" I="57" J="53"/>)";
const char* const kHovercraftBase =
    R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="50" J="50"/>
       <Item PlatformName="HQ" Level="1" I="46" J="55"/>
       <Item PlatformName="Hovercraft" Level="1" CurrentUnitsQuantity="0" I="56" J="48"><ProductionUnitScheme PlatformName="Minion"><Modules><Item MountPointIndex="1" ModuleName="YellowGun"/></Modules></ProductionUnitScheme></Item>)";
constexpr int kZoomFrames = 60;

class UnitScreensTest : public BaseTest {
protected:
    void SetUp() override {
        BaseTest::SetUp();
        // The screens measure the units' pictures and the taps find the controls by them.
        app_->SetSprites(std::make_unique<zun::SpriteLibrary>((ProgramFolder() / "assets").string()));
    }
    Base& MakeWindowedBase(const char* records) { return MakeWindowedBase(Records(records)); }
    Base& MakeWindowedBase(const std::vector<zun::DataPtr>& records) {
        presetup = [this](Base& made) {
            made.SetResourceValuesGetter([this](std::string_view name) -> toolbox::Value* {
                if (name == "Gem") return &gems;
                if (name == "BlueLiquid") return &blue;
                if (name == "RedLiquid") return &red;
                if (name == "GreenLiquid") return &green;
                return nullptr;
            });
            made.SetChangeResourceAmmountBy([this](const std::string& name, double change) {
                if (name == "Gem") gems.SetBy(change);
                if (name == "BlueLiquid") blue.SetBy(change);
                if (name == "RedLiquid") red.SetBy(change);
                if (name == "GreenLiquid") green.SetBy(change);
            });
            made.SetModalWindowCreationHandler([this](const std::string& path) {
                ui::ModalWindowHandle handle = ui::CreateModalWindow(path, Root());
                windows.push_back(handle.object);
                return ModalWindow{handle.window, handle.object};
            });
        };
        Base& made = MakeBase(records);
        Frames(5);
        return made;
    }
    // Drops the base, as a restart of the game does.
    void DropBase() {
        base = nullptr;
        base_object->Detach();
        base_object.reset();
        windows.clear();
        sent.clear();
        Frames(1);
    }
    // Answers every save sent so far and each that an answer lets go; the last one holds the latest records.
    void AnswerSaves() {
        for (std::size_t n = 0; n < sent.size(); ++n) {
            if (BaseServerChannel::OnAnswer answer = std::exchange(sent[n].answer, nullptr)) answer(0);
        }
    }
    zun::DataPtr SavedTower() {
        AnswerSaves();
        for (const zun::DataPtr& record : TempUnits())
            if (record->Get("PlatformName") == "Tower") return record;
        return nullptr;
    }
    void Push(zun::InputEvent::Kind kind, zun::Vector at) {
        app_->GetInputSystem().Push(zun::InputEvent{.kind = kind, .cursor = 0, .position = at});
        Frames(1);
    }
    void TapAt(zun::Vector at) {
        Push(zun::InputEvent::Kind::MouseDown, at);
        Push(zun::InputEvent::Kind::MouseUp, at);
    }
    // The controls' pictures and hit areas are centred on them.
    static zun::Vector Middle(const zun::Object& object) { return object.GetGlobalPosition(); }
    // Taps the open upgrade screen's timed upgrade button; false when the screen shows none.
    bool TapTimedUpgrade() {
        zun::ObjectPtr timed = Screen(unit_screens::kUnitUpgradeMenuName)
                                   ->GetChild(
                                       "WorldSpaceUI->Container->PlatformDetailsContainer->TimedUpgradeContainer->"
                                       "UpgradeButton");
        if (!timed) return false;
        TapAt(Middle(*timed));
        return true;
    }
    zun::ObjectPtr Screen(const char* name) const { return base_object->GetChild(std::string("BaseUI->") + name); }
    UnitObject Tower() { return UnitsNamed("Tower").at(0); }
    // Opens the tower's upgrade screen and taps its instant upgrade; false when the button is missing.
    bool TapTowersInstantUpgrade() {
        unit_screens::DisplayUnitUpgradeMenu(*base, Tower());
        Frames(kZoomFrames);
        zun::ObjectPtr instant = Screen(unit_screens::kUnitUpgradeMenuName)
                                     ->GetChild(
                                         "WorldSpaceUI->Container->PlatformDetailsContainer->"
                                         "InstantUpgradeContainer->InstantUpgradeButton");
        if (!instant) return false;
        TapAt(Middle(*instant));
        return true;
    }
    ui::UnitDesign* OpenTowerDesign() {
        unit_screens::OnUnitDesignUIButtonClick(*base, Tower());
        Frames(kZoomFrames);
        return Screen(unit_screens::kUnitDesignName)->GetScript<ui::UnitDesign>();
    }
    double Changed(const std::string& resource) const {
        double sum = 0;
        for (const ResourceAmountChanged& change : recorder->resources)
            if (change.resource == resource) sum += change.amount;
        return sum;
    }
    std::vector<zun::ObjectPtr> OpenWindows() const {
        std::vector<zun::ObjectPtr> open;
        for (const zun::ObjectPtr& window : windows)
            if (window->IsOnScene()) open.push_back(window);
        return open;
    }

    toolbox::Value gems{100};
    toolbox::Value blue{3000};
    toolbox::Value red{3000};
    toolbox::Value green{3000};
    std::vector<zun::ObjectPtr> windows;
};

// The design screen's carousel shows a tank by its large picture: taking off the rolling of its tracks leaves the
// picture in place.
TEST_F(UnitScreensTest, ALargeViewOfARollingPlatformKeepsItsPicture) {
    Base& made = MakeWindowedBase(kBase);
    ui::UnitDesign* screen = OpenTowerDesign();
    ASSERT_NE(screen, nullptr);
    for (const char* name : {"Tracked", "Quadrocopter"}) {
        SCOPED_TRACE(name);
        UnitObject unit = made.GetUnitFactory()->CreatePlatformWithModules(UnitScheme{.platform = name});
        zun::ObjectPtr state = GetUnit(unit)->GetPlatform()->GetService<Service_Rotation>()->GetState();
        ASSERT_TRUE(state->GetComponentByType(zun::FrameAnimation::kTextureTypeName));
        screen->ApplyHiResToUnit(*unit);
        EXPECT_FALSE(state->GetComponentByType(zun::FrameAnimation::kTextureTypeName));
        ASSERT_NE(state->GetComponent<zun::Sprite>(), nullptr);
        EXPECT_EQ(state->GetComponent<zun::Sprite>()->GetPath(),
                  std::string("UI/Common/HighResolutionComponents/Platforms/") + name + "/_1");
    }
}

// The garage shows its unit at twice the size of the large picture, shifted by the picture's own offset from its
// anchor, and about as large as the slot the screen keeps for it; a dragged module is the module itself, carried at
// the size it will have when mounted.
TEST_F(UnitScreensTest, TheGarageDoublesTheLargePictureAndCarriesADraggedModuleAsItWillStandMounted) {
    Base& made = MakeWindowedBase(kHovercraftBase);
    unit_screens::OnHovercraftUnitSchemeButtonClick(made, UnitsNamed("Hovercraft").at(0));
    Frames(kZoomFrames);
    auto* design = Screen(unit_screens::kUnitDesignName)->GetScript<ui::UnitDesign>();
    ASSERT_NE(design, nullptr);
    ui::Platforms* platforms = design->GetPlatforms();
    zun::ObjectPtr unit = platforms->GetActiveUnit();
    ASSERT_TRUE(unit);
    std::shared_ptr<IPlatform> platform = GetUnit(unit)->GetPlatform();
    ASSERT_EQ(platform->GetName(), "Minion");
    zun::ObjectPtr state = platform->GetService<Service_Rotation>()->GetState();
    EXPECT_DOUBLE_EQ(unit->GetScale().x, 2);
    const zun::Vector shift = state->GetAnchor() - state->GetSizeWithChildren() / 2;
    EXPECT_NEAR(unit->GetPosition().x, ui::UnitDesign::kGarageUnitOffset.x + shift.x, 1e-9);
    EXPECT_NEAR(unit->GetPosition().y, ui::UnitDesign::kGarageUnitOffset.y + shift.y, 1e-9);
    const double shown = state->GetSizeWithChildren().x * unit->GetScale().x;
    EXPECT_GT(shown, 400);
    EXPECT_LT(shown, 600) << "the garage's picture is baked for the doubling";

    platforms->SetSelectedModuleName("Laser");
    Push(zun::InputEvent::Kind::MouseMove, {300, 300});
    platforms->StartModuleDragging();
    Frames(40);  // the carried module's fade-in ends
    zun::ObjectPtr drag = platforms->GetObject()->GetChild("RootContainer->TopContainer->DragAndDropContainer");
    ASSERT_TRUE(drag);
    ASSERT_EQ(drag->GetChildren().size(), 1u) << "the carrier that gave the module its look is gone";
    const zun::ObjectPtr carried = drag->GetChildren().front();
    std::shared_ptr<IModule> module = GetScriptComponent<IModule>(*carried);
    ASSERT_TRUE(module);
    EXPECT_EQ(module->GetName(), "Laser");
    zun::ObjectPtr carried_state = module->GetService<Service_Rotation>()->GetState();
    ASSERT_NE(carried_state->GetComponent<zun::Sprite>(), nullptr);
    EXPECT_EQ(carried_state->GetComponent<zun::Sprite>()->GetPath(),
              "UI/Common/HighResolutionComponents/Modules/Laser");
    EXPECT_NEAR(carried->GetAlpha(), 0.7, 1e-9);
    const double carried_scale = carried->GetGlobalScale().x;

    Push(zun::InputEvent::Kind::MouseMove, platforms->GetDropPoint(1));
    platforms->StopModuleDragging();
    Frames(30);
    std::shared_ptr<IModule> mounted = platform->GetMountPoint(1).GetModule();
    ASSERT_TRUE(mounted);
    EXPECT_EQ(mounted->GetName(), "Laser");
    EXPECT_NEAR(mounted->GetObject()->GetGlobalScale().x, carried_scale, 1e-6);
    EXPECT_TRUE(drag->GetChildren().empty());
}

TEST_F(UnitScreensTest, TheCloseButtonTakesInputAtEveryOpeningAlsoAfterAPanTookTheZoomOutsPlace) {
    Base& made = MakeWindowedBase(kBase);
    unit_screens::DisplayUnitInfoMenu(made, Tower());
    Frames(kZoomFrames);
    zun::ObjectPtr screen = Screen(unit_screens::kUnitInfoMenuName);
    auto* menu = screen->GetScript<ui::UnitInfoMenu>();
    ASSERT_TRUE(screen->IsRendered());
    EXPECT_FALSE(Tower()->IsRendered());
    TapAt(Middle(*menu->GetExitButton()));
    EXPECT_FALSE(screen->IsRendered());
    EXPECT_TRUE(Tower()->IsRendered());
    // Another pan (the hovercraft button's) replaces the zoom-out before it ends: its end never comes.
    Frames(5);
    made.GetCamera()->PanTo({0, 0}, zun::Scale{1, 1}, 0.5);
    Frames(kZoomFrames);
    EXPECT_FALSE(menu->GetExitButton()->InputSwitch().Get());

    unit_screens::DisplayUnitInfoMenu(made, Tower());
    Frames(kZoomFrames);
    ASSERT_TRUE(screen->IsRendered());
    TapAt(Middle(*menu->GetExitButton()));
    EXPECT_FALSE(screen->IsRendered());
    // A second click while it closes does nothing more.
    menu->CloseWorldSpaceUI();
    Frames(kZoomFrames);
    EXPECT_TRUE(menu->GetExitButton()->InputSwitch().Get());
}

TEST_F(UnitScreensTest, APullTowardsThePlatformDropsTheModuleAndEveryReleaseEndsTheWatch) {
    MakeWindowedBase(kBase);
    ui::UnitDesign* design = OpenTowerDesign();
    ui::ModulesGrid* grid = design->GetModulesGrid();
    ui::Platforms* platforms = design->GetPlatforms();
    zun::ObjectPtr card = design->GetObject()->GetChild(
        "ModulesGrid->RootContainer->ScrollContainer->Container->ModulesContainer->Laser");
    ASSERT_TRUE(card);
    const zun::Vector press = card->GetGlobalPosition() + zun::Vector{105, 105};
    const zun::Vector drop = platforms->GetDropPoint(1);

    // A release away from every card ends the watch: moving right later starts no drag without a press.
    Push(zun::InputEvent::Kind::MouseDown, press);
    EXPECT_TRUE(grid->IsWatchingForDrag());
    Push(zun::InputEvent::Kind::MouseUp, press + zun::Vector{0, 400});
    EXPECT_FALSE(grid->IsWatchingForDrag());
    Push(zun::InputEvent::Kind::MouseMove, press + zun::Vector{300, 0});
    Frames(2);
    EXPECT_FALSE(platforms->IsDragging());
    EXPECT_TRUE(platforms->GetDesignedScheme().modules.empty());

    // A press pulled towards the platform carries the module; the release near the mount point mounts it.
    Push(zun::InputEvent::Kind::MouseDown, press);
    for (int step = 1; step <= 10; ++step)
        Push(zun::InputEvent::Kind::MouseMove, press + (drop - press) * (step / 10.0));
    EXPECT_TRUE(platforms->IsDragging());
    Push(zun::InputEvent::Kind::MouseUp, drop);
    EXPECT_FALSE(platforms->IsDragging());
    EXPECT_EQ(platforms->GetDesignedScheme().modules, (MountedNames{{1, "Laser"}}));
}

TEST_F(UnitScreensTest, TheCardsEditButtonIsTheDevelopersAloneAndOpensTheModulesLevelTable) {
    MakeWindowedBase(kBase);
    ASSERT_TRUE(zun::GetApplication().IsInDebugMode());
    const char* const laser = "ModulesGrid->RootContainer->ScrollContainer->Container->ModulesContainer->Laser";
    // An environment that downloads the player's holdings: no edit button.
    ui::UnitDesign* design = OpenTowerDesign();
    zun::ObjectPtr edit = design->GetObject()->GetChild(std::string(laser) + "->ButtonEdit");
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->IsShown());

    // One that keeps them here, in the debug mode: the button shows, and a tap opens the sheet of the Laser's levels.
    ui::SetKeepsLocalPlayerAttributes([] { return true; });
    design->GetModulesGrid()->DisplayModules();
    Frames(2);
    edit = design->GetObject()->GetChild(std::string(laser) + "->ButtonEdit");
    ui::SetKeepsLocalPlayerAttributes({});
    ASSERT_TRUE(edit && edit->IsShown());
    TapAt(Middle(*edit));
    zun::ObjectPtr sheet = design->GetObject()->GetChild("ParametersEditor");
    ASSERT_TRUE(sheet && sheet->GetScript<ui::ParametersEditor>());
    const std::string values = sheet->GetChild("ValuesText")->GetComponent<zun::Text>()->GetText();
    EXPECT_NE(values.find("Level 1:  "), std::string::npos) << values;
    EXPECT_NE(values.find("Damage"), std::string::npos) << values;
    EXPECT_EQ(design->GetPlatforms()->GetDesignedScheme().modules, MountedNames{}) << "the tap mounts nothing";
    TapAt(Middle(*sheet) + zun::Vector{0, 700});
    Frames(2);
    EXPECT_FALSE(sheet->IsOnScene());
}

TEST_F(UnitScreensTest, ADesignThatOnlyTakesModulesOffIsConfirmedAtOnceWithoutAGemWindow) {
    MakeWindowedBase(kArmedTowerBase);
    ui::UnitDesign* design = OpenTowerDesign();
    zun::ObjectPtr stub = design->GetObject()->GetChild(
        "Platforms->RootContainer->TopContainer->ReplaceContainer->RemoveStub1->RemoveStubRect");
    ASSERT_TRUE(stub);
    TapAt(stub->GetGlobalPosition());
    Frames(30);
    EXPECT_TRUE(design->GetPlatforms()->GetDesignedScheme().modules.empty());
    zun::ObjectPtr instant = design->GetObject()->GetChild("ConfirmOptions->InstantOption->Button");
    ASSERT_TRUE(instant);
    TapAt(Middle(*instant));
    Frames(5);
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_TRUE(GetUnitMountedModulesNames(*GetUnit(Tower())).empty());
    EXPECT_DOUBLE_EQ(Changed("Gem"), 0);
}

TEST_F(UnitScreensTest, TheDesignScreenNamesItselfForAnalyticsAndTheHomeBaseAgainOnConfirmAndOnClose) {
    Base& made = MakeWindowedBase(kArmedTowerBase);
    std::vector<std::string> screens;
    made.Hooks().SetAnalyticsScreen = [&screens](std::string_view screen) { screens.emplace_back(screen); };
    ui::UnitDesign* design = OpenTowerDesign();
    EXPECT_EQ(screens, (std::vector<std::string>{"UnitDesign"}));
    TapAt(Middle(*design->GetExitButton()));
    Frames(kZoomFrames);
    EXPECT_EQ(screens, (std::vector<std::string>{"UnitDesign", "HomeBase"}));

    design = OpenTowerDesign();
    zun::ObjectPtr stub = design->GetObject()->GetChild(
        "Platforms->RootContainer->TopContainer->ReplaceContainer->RemoveStub1->RemoveStubRect");
    ASSERT_TRUE(stub);
    TapAt(stub->GetGlobalPosition());
    Frames(30);
    zun::ObjectPtr instant = design->GetObject()->GetChild("ConfirmOptions->InstantOption->Button");
    ASSERT_TRUE(instant);
    TapAt(Middle(*instant));
    Frames(5);
    // The confirmation closes the screen too, and both tell of the home base.
    ASSERT_GE(screens.size(), 4u);
    EXPECT_EQ(screens[2], "UnitDesign");
    EXPECT_EQ(screens.back(), "HomeBase");
}

TEST_F(UnitScreensTest, GemsPaidForAShortageGoBackWhenTheSecondProcessIsNotPaid) {
    blue.Set(100);
    Base& made = MakeWindowedBase(kBaseWithStorage);
    // Something is built already: a timed upgrade then asks for the surcharge of a second process.
    construction::StartUnitConstruction(made, UnitsNamed("StorageBlue").at(0));
    ASSERT_TRUE(construction::IsConstructionOrUpgradeRunning(made));
    unit_screens::DisplayUnitUpgradeMenu(made, Tower());
    Frames(kZoomFrames);
    ASSERT_TRUE(TapTimedUpgrade());
    ASSERT_EQ(OpenWindows().size(), 1u);
    Frames(40);
    ASSERT_TRUE(OpenWindows()[0]->GetChild("GemsButton")) << OpenWindows()[0]->GetName();
    TapAt(Middle(*OpenWindows()[0]->GetChild("GemsButton")));
    EXPECT_LT(Changed("Gem"), 0);
    // The surcharge window, closed unpaid: the gems of the shortage come back and nothing is upgraded.
    ASSERT_EQ(OpenWindows().size(), 2u);
    Frames(40);
    ASSERT_TRUE(OpenWindows().back()->GetChild("CloseButton")) << OpenWindows().back()->GetName();
    TapAt(Middle(*OpenWindows().back()->GetChild("CloseButton")));
    Frames(40);
    EXPECT_DOUBLE_EQ(Changed("Gem"), 0);
    auto* upgrading = GetUnit(Tower())->GetPlatform()->GetService<Service_Upgrading>();
    ASSERT_NE(upgrading, nullptr);
    EXPECT_FALSE(upgrading->IsInProgress());
    EXPECT_DOUBLE_EQ(Changed("BlueLiquid"), 0);
}

TEST_F(UnitScreensTest, AConfirmFromTheGemWindowLeavesTheHudAsTheCloseLeftIt) {
    MakeWindowedBase(kBase);
    int hides = 0;
    base->Hooks().OnFullScreenMenuHide = [&hides](std::function<void()>) { ++hides; };
    ASSERT_TRUE(TapTowersInstantUpgrade());
    // The menu has closed and handed the HUD back; the gem window asks.
    EXPECT_EQ(hides, 1);
    ASSERT_EQ(OpenWindows().size(), 1u);
    Frames(40);
    ASSERT_TRUE(OpenWindows()[0]->GetChild("GemsButton"));
    // Meanwhile another screen may have taken the HUD away: the confirm must not hand it back over that screen.
    TapAt(Middle(*OpenWindows()[0]->GetChild("GemsButton")));
    Frames(5);
    EXPECT_LT(Changed("Gem"), 0);
    EXPECT_EQ(hides, 1);
}

TEST_F(UnitScreensTest, ABuildingPlacedWhileAScreenZoomsInLeavesTheZoomToIt) {
    MakeWindowedBase(kBase);
    unit_screens::DisplayUnitUpgradeMenu(*base, Tower());
    Frames(5);
    // A building bought meanwhile (its gem window confirmed while the zoom runs) is not flown to: the flight would
    // take the zoom's place, and the screen would never open over the hidden HUD.
    UnitScheme scheme;
    scheme.platform = "StorageBlue";
    ASSERT_TRUE(construction::CreateUnitFromBuildMenu(*base, scheme));
    Frames(kZoomFrames);
    EXPECT_TRUE(Screen(unit_screens::kUnitUpgradeMenuName)->IsRendered());
}

TEST_F(UnitScreensTest, AtTheTopLevelTheUpgradeScreenShowsOnlyTheMaximumLevelMessage) {
    MakeWindowedBase(R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="50" J="50"/>
       <Item PlatformName="HQ" Level="1" I="46" J="55"/>
       <Item PlatformName="Tower" Level="5" I="57" J="53"/>)");
    unit_screens::DisplayUnitUpgradeMenu(*base, Tower());
    Frames(kZoomFrames);
    zun::ObjectPtr details =
        Screen(unit_screens::kUnitUpgradeMenuName)->GetChild("WorldSpaceUI->Container->PlatformDetailsContainer");
    ASSERT_TRUE(details);
    zun::ObjectPtr message = details->GetChild("Header");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->GetPosition(), (zun::Vector{500, 170}));
    auto* text = message->GetComponent<zun::Text>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetText().rfind("You've reached maximum level for ", 0), 0u) << text->GetText();
    EXPECT_FALSE(details->GetChild("InstantUpgradeContainer"));
    EXPECT_FALSE(details->GetChild("TimedUpgradeContainer"));
    EXPECT_FALSE(details->GetChild("PlatformUpgradeData"));
}

TEST_F(UnitScreensTest, AnUpgradeOfNoTimeGoesAheadAtOnceWithoutAGemWindow) {
    std::ifstream file(ProgramFolder() / "data" / "Units" / "PlatformLevelData.xml");
    std::stringstream text;
    text << file.rdbuf();
    std::string table = text.str();
    const std::string tower_level_2 = R"(<Level_2 MountPoints="1" HP="1000" MaxHP="1000" ConsumedPower="4" )"
                                      R"(ConstructionDuration="20" UpgradingDuration="120">)";
    const std::size_t at = table.find(tower_level_2);
    ASSERT_NE(at, std::string::npos);
    table.replace(at, tower_level_2.size(),
                  R"(<Level_2 MountPoints="1" HP="1000" MaxHP="1000" ConsumedPower="4" ConstructionDuration="20" )"
                  R"(UpgradingDuration="0">)");
    WriteModel("Units/PlatformLevelData", table);
    MakeWindowedBase(kBase);
    ASSERT_TRUE(TapTowersInstantUpgrade());
    Frames(5);
    EXPECT_TRUE(OpenWindows().empty());
    EXPECT_EQ(GetUnit(Tower())->GetPlatform()->GetLevel(), 2);
    EXPECT_DOUBLE_EQ(Changed("Gem"), 0);
}

// A timed upgrade is announced with the unit alone. Alone it starts before its resources are spent; as a second process
// its gems come first, then its resources, and only then does it start.
TEST_F(UnitScreensTest, ATimedUpgradeStartsAfterItsPaymentOnlyWhenItIsASecondProcess) {
    struct Case {
        bool second_process;
        std::vector<std::string> order;
    };
    for (const Case& test : {Case{false, {"UnitUpgradeStarted", "BlueLiquid", "RedLiquid", "GreenLiquid"}},
                             Case{true, {"Gem", "BlueLiquid", "RedLiquid", "GreenLiquid", "UnitUpgradeStarted"}}}) {
        SCOPED_TRACE(test.second_process);
        Base& made = MakeWindowedBase(kBaseWithStorage);
        if (test.second_process) construction::StartUnitConstruction(made, UnitsNamed("StorageBlue").at(0));
        recorder->payments.clear();
        unit_screens::DisplayUnitUpgradeMenu(made, Tower());
        Frames(kZoomFrames);
        ASSERT_TRUE(TapTimedUpgrade());
        if (test.second_process) {
            ASSERT_EQ(OpenWindows().size(), 1u);
            Frames(40);
            ASSERT_TRUE(OpenWindows()[0]->GetChild("GemsButton"));
            TapAt(Middle(*OpenWindows()[0]->GetChild("GemsButton")));
        }
        Frames(5);
        EXPECT_EQ(recorder->payments, test.order);
        EXPECT_EQ(recorder->upgrade_starts, (std::vector<std::optional<TimeStamp>>{std::nullopt}));
        EXPECT_TRUE(GetUnit(Tower())->GetPlatform()->GetService<Service_Upgrading>()->IsInProgress());
        DropBase();
        gems.Set(100);
        blue.Set(3000);
        red.Set(3000);
        green.Set(3000);
    }
}

// A module rebuild is timed by every module of the new design without the platform, the same when it is resumed
// after a load; a cancel puts the old modules back and keeps the scheme to roll back to in the saved record.
TEST_F(UnitScreensTest, AModuleRebuildIsTimedByItsWholeDesignAndACancelKeepsThePreviousScheme) {
    MakeWindowedBase(kBase);
    UnitScheme design = *GetUnitScheme(*GetUnit(Tower()));
    design.modules = {{1, "YellowGun"}};
    unit_screens::ApplyBuildingRedesign(*base, Tower(), design, false);
    auto* construction = GetUnit(Tower())->GetPlatform()->GetService<Service_Construction>();
    ASSERT_TRUE(construction->IsInProgress());
    ASSERT_TRUE(construction->GetConstructionScheme());
    EXPECT_FALSE(construction->GetConstructionScheme()->platform);
    EXPECT_EQ(construction->GetConstructionScheme()->modules, design.modules);
    EXPECT_DOUBLE_EQ(construction->GetDuration(), 4) << "the gun's own time, not the tower's 20 s";

    zun::DataPtr saved = SavedTower();
    ASSERT_TRUE(saved && saved->Has("ConstructionStartTime"));
    std::vector<zun::DataPtr> records = TempUnits();
    DropBase();
    MakeWindowedBase(records);
    auto* resumed = GetUnit(Tower())->GetPlatform()->GetService<Service_Construction>();
    ASSERT_TRUE(resumed->IsInProgress());
    EXPECT_DOUBLE_EQ(resumed->GetDuration(), 4);

    std::make_shared<BaseMenus>(*base)->OnUnitMenuButton("CancelConstruction", Tower());
    ASSERT_EQ(OpenWindows().size(), 1u);
    Frames(40);
    ASSERT_TRUE(OpenWindows()[0]->GetChild("AcceptButton"));
    TapAt(Middle(*OpenWindows()[0]->GetChild("AcceptButton")));
    Frames(5);
    ASSERT_EQ(UnitsNamed("Tower").size(), 1u) << "a rebuild keeps its unit";
    EXPECT_TRUE(GetUnitMountedModulesNames(*GetUnit(Tower())).empty());
    saved = SavedTower();
    ASSERT_TRUE(saved);
    EXPECT_FALSE(saved->Has("ConstructionStartTime"));
    EXPECT_TRUE(saved->Has("ConstructionPreviousScheme"));
}

// Confirming a design as it stands starts nothing but still saves the unit.
TEST_F(UnitScreensTest, AnUnchangedDesignIsSavedWithoutARebuild) {
    MakeWindowedBase(kArmedTowerBase);
    AnswerSaves();
    const std::size_t before = sent.size();
    unit_screens::ApplyBuildingRedesign(*base, Tower(), *GetUnitScheme(*GetUnit(Tower())), false);
    EXPECT_EQ(sent.size(), before + 1);
    EXPECT_FALSE(GetUnit(Tower())->GetPlatform()->GetService<Service_Construction>()->IsInProgress());
}

}  // namespace
}  // namespace game::testing
