// Every model of the interface kit and the HUD is made with its pictures and text keys, and none logs an error.
#include "game/ui/UiFixture.h"

namespace game::ui {
namespace {

// Makes each model in turn, lets one frame pass and compares the errors logged meanwhile with an
// empty list, so a failure names its path. The list joins fixed paths with whatever the icon
// folders hold, which means an icon added there is covered without touching the test.
class UiModelsTest : public testing::UiTest {};

TEST_F(UiModelsTest, EveryKitModelMakesItsObjectWithRealPicturesAndTexts) {
    const std::string factories = "UI/UIManager/UIFactories/";
    std::vector<std::string> paths = {"UI/Common/ConfirmWindow",
                                      "UI/Common/YesNoWindow",
                                      "UI/Common/ConfirmGemSpendWindow",
                                      "UI/Common/NotEnoughGemsWindow",
                                      "UI/Common/ComponentHeader",
                                      "UI/UIManager/Container",
                                      "UI/HUD",
                                      "UI/HUD/Hint",
                                      factories + "Attribute/KeyValueField",
                                      factories + "UpgradeValue/KeyValueField",
                                      factories + "PlayerResource/Ammount",
                                      factories + "UpgradeUICost/Ammount",
                                      factories + "UnlockIcon/Title",
                                      "Test/UiKit"};
    for (const char* folder : {"Attribute/Icons", "UpgradeValue/Icons", "PlayerResource/Icons", "UpgradeUICost/Icons"})
        for (const std::string& icon : zun::GetApplication().GetModelManager().ListModels(factories + folder))
            paths.push_back(icon);
    // Guards against empty folder listings: the fixed paths are 14, so at least 17 icons must have
    // been found.
    EXPECT_GT(paths.size(), 30u);
    for (const std::string& path : paths) {
        zun::ObjectPtr object = Make(path);
        // The frame comes before the errors are taken, so one logged during the first update still
        // counts against this path.
        Frames(1);
        EXPECT_EQ(TakeErrors(), std::vector<std::string>{}) << path;
        // Detached before the next model is made, and skipped for a null object so that the
        // remaining paths are still tried.
        if (object) object->Detach();
    }
    // The flying icons and the bubble's sprites.
    for (const char* icon : {"UI/HUD/Gem/Icon", "UI/HUD/RedLiquid/Icon", "UI/HUD/GreenLiquid/Icon",
                             "UI/HUD/BlueLiquid/Icon", "UI/HUD/Power/Icon", "UI/HUD/BattleScore/Icon"})
        EXPECT_TRUE(zun::GetApplication().GetSprites().Find(icon)) << icon;
}

}  // namespace
}  // namespace game::ui
