// The build menu's confirmation on a real base: a building placed and put under construction, the surcharge of a
// second process whose dismissal refunds the card's whole price, and an extractor that is offered and built on a
// deposit that lies on an island.
#include <gtest/gtest.h>

#include "game/base/BaseFixture.h"
#include "game/base/ConstructionFlows.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/kit/ModalWindows.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/Unit.h"
#include "toolbox/Value.h"
#include "zun/input/InputEvent.h"
#include "zun/input/InputSystem.h"

namespace game::testing {
namespace {

const char* const kBase =
    R"(<Item ModelPath="Units/TerrainObjects/GrassIsland1" I="54" J="46"/>
       <Item PlatformName="HQ" Level="1" I="60" J="52"/>
       <Item ModelPath="Units/Resources/BlueResource" I="54" J="46"/>)";

class ConstructionFlowsTest : public BaseTest {
protected:
    Base& MakeWindowedBase() {
        Base& made = MakeBase(Records(kBase));
        made.SetResourceValuesGetter(
            [this](std::string_view name) -> toolbox::Value* { return name == "Gem" ? &gems : nullptr; });
        made.SetModalWindowCreationHandler([this](const std::string& path) {
            ui::ModalWindowHandle handle = ui::CreateModalWindow(path, Root());
            windows.push_back(handle.object);
            return ModalWindow{handle.window, handle.object};
        });
        Frames(5);
        return made;
    }
    double Changed(const std::string& resource) const {
        double sum = 0;
        for (const ResourceAmountChanged& change : recorder->resources) {
            if (change.resource == resource) sum += change.amount;
        }
        return sum;
    }
    void PressAt(zun::Vector at) {
        for (auto kind : {zun::InputEvent::Kind::MouseDown, zun::InputEvent::Kind::MouseUp}) {
            app_->GetInputSystem().Push(zun::InputEvent{.kind = kind, .cursor = 0, .position = at});
            Frames(1);
        }
    }
    static UnitScheme Scheme(const std::string& platform) {
        UnitScheme scheme;
        scheme.platform = platform;
        return scheme;
    }

    toolbox::Value gems{10};
    std::vector<zun::ObjectPtr> windows;
};

TEST_F(ConstructionFlowsTest, ACardIsBuiltAtOnceAndASecondOneWaitsForTheSurcharge) {
    Base& made = MakeWindowedBase();
    const CostList charged = {{"RedLiquid", 50}, {"Gem", 1}};
    recorder->events.clear();
    construction::ConfirmBuildMenuScheme(made, Scheme("Tower"), charged, {});
    ASSERT_EQ(UnitsNamed("Tower").size(), 1u);
    auto* service = GetUnit(UnitsNamed("Tower")[0])->GetPlatform()->GetService<Service_Construction>();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->IsInProgress());
    EXPECT_TRUE(construction::IsConstructionOrUpgradeRunning(made));
    EXPECT_TRUE(windows.empty());

    // A second card while the first is built: the window asks 2 gems; closing it (here by its shade) gives the card's
    // price back.
    recorder->resources.clear();
    construction::ConfirmBuildMenuScheme(made, Scheme("Tower"), charged, {});
    ASSERT_EQ(windows.size(), 1u);
    Frames(40);
    ASSERT_TRUE(windows[0]->GetChild("CloseButton"));
    auto* window = windows[0]->GetScript<ui::ConfirmGemSpendWindow>();
    ASSERT_NE(window, nullptr);
    PressAt({60, 1480});
    Frames(40);
    EXPECT_EQ(UnitsNamed("Tower").size(), 1u);
    EXPECT_DOUBLE_EQ(Changed("RedLiquid"), 50);
    EXPECT_DOUBLE_EQ(Changed("Gem"), 1);
}

TEST_F(ConstructionFlowsTest, ADepositOnAnIslandIsOfferedAndBuiltOn) {
    Base& made = MakeWindowedBase();
    // The deposit shares its cell with the island under it.
    const UnitObject island = UnitsNamed("GrassIsland1").at(0);
    EXPECT_EQ(GetUnit(island)->GetCellIndex(), GetUnit(UnitsNamed("BlueResource").at(0))->GetCellIndex());
    EXPECT_TRUE(construction::CheckIfConstructionRequirementsMet(made, "ExtractorBlue"));
    std::vector<UnitObject> offered;
    construction::ConfirmBuildMenuScheme(made, Scheme("ExtractorBlue"), {{"BlueLiquid", 40}},
                                         [&](const std::vector<UnitObject>& candidates, auto on_choice) {
                                             offered = candidates;
                                             on_choice(candidates.at(0));
                                         });
    ASSERT_EQ(offered.size(), 1u);
    ASSERT_EQ(UnitsNamed("ExtractorBlue").size(), 1u);
    EXPECT_EQ(GetUnit(UnitsNamed("ExtractorBlue")[0])->GetCellIndex(), GetUnit(offered[0])->GetCellIndex());

    // Now taken: not offered, and a confirmation gives the price back.
    EXPECT_FALSE(construction::CheckIfConstructionRequirementsMet(made, "ExtractorBlue"));
    recorder->resources.clear();
    construction::ConfirmBuildMenuScheme(made, Scheme("ExtractorBlue"), {{"BlueLiquid", 40}}, {});
    EXPECT_EQ(UnitsNamed("ExtractorBlue").size(), 1u);
    EXPECT_DOUBLE_EQ(Changed("BlueLiquid"), 40);
}

TEST_F(ConstructionFlowsTest, TheLabBuiltFromTheMenuCountsAsItsTutorialDone) {
    Base& made = MakeWindowedBase();
    auto tutorials = std::make_shared<tutorial::TutorialManager>(&Root(), tutorial::TutorialManager::Services{});
    tutorial::SetTutorialManager(tutorials);
    struct Unset {
        ~Unset() { tutorial::SetTutorialManager(nullptr); }
    } unset;
    ASSERT_FALSE(tutorials->IsTutorialComplete("LabConstruction"));
    construction::ConfirmBuildMenuScheme(made, Scheme("Engineer"), {}, {});
    ASSERT_EQ(UnitsNamed("Engineer").size(), 1u);
    EXPECT_TRUE(tutorials->IsTutorialComplete("LabConstruction"));
}

}  // namespace
}  // namespace game::testing
