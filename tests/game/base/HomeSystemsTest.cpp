// The home base's systems, wired to the base: a base made from the shipped template holds them, balances its power
// before it is ready and reports it to the home screen only as "HomeBase", selects a building under a tap and lets
// a menu button end the selection, and caps a resource gain at the storages it holds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <tuple>

#include "game/base/BaseFixture.h"
#include "game/systems/System_Power.h"
#include "game/systems/System_Resource.h"
#include "game/systems/System_SelectionByClick.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Value.h"
#include "zun/input/InputSystem.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Application.h"

namespace game::testing {
namespace {

using Report = std::tuple<double, double, double>;

class HomeSystemsTest : public BaseTest {
protected:
    void SetUp() override {
        BaseTest::SetUp();
        // Taps find the units by their pictures.
        app_->SetSprites(std::make_unique<zun::SpriteLibrary>((ProgramFolder() / "assets").string()));
    }
    // The new player's base as shipped, and a blue storage beside the headquarters.
    std::vector<zun::DataPtr> TemplateWithStorage() {
        zun::ModelPtr model = app_->GetModelManager().GetModel(Base::kTemplateModel);
        std::vector<zun::DataPtr> records;
        for (const zun::DataPtr& record : model->GetData()->GetDataArray(Base::kUnitsElement)) {
            records.push_back(record->Clone());
        }
        records.push_back(Records(R"(<Item PlatformName="StorageBlue" Level="1" I="50" J="52"/>)").at(0));
        return records;
    }
    // The lobby's hooks: the resource values, their change, and the power indicators.
    void SetLobbyHooks() {
        presetup = [this](Base& made) {
            made.SetResourceValuesGetter([this](std::string_view name) -> toolbox::Value* {
                auto found = values.find(name);
                return found == values.end() ? nullptr : found->second.get();
            });
            made.SetChangeResourceAmmountBy([this](const std::string& name, double change) {
                changes.emplace_back(name, change);
                if (auto found = values.find(name); found != values.end()) found->second->SetBy(change);
            });
            made.SetChangePowerIndicators([this](double produced, double consumed, double required) {
                reports.emplace_back(produced, consumed, required);
                reported_after_ready = std::ranges::count(recorder->events, "OnBaseReady") > 0;
            });
        };
    }

    std::map<std::string, std::unique_ptr<toolbox::Value>, std::less<>> values;
    std::vector<std::pair<std::string, double>> changes;
    std::vector<Report> reports;
    bool reported_after_ready = false;
};

TEST_F(HomeSystemsTest, TheHomeBaseBalancesItsPowerBeforeItIsReadyAndAnnouncesEachSwitch) {
    SetLobbyHooks();
    Base& made = MakeBase(TemplateWithStorage());
    for (const char* name : {"SelectionByClick", "System_UnitDragAndDrop", "UpgradeNotification", "Power", "Statistic",
                             "Resource", "HovercraftPlacement"}) {
        EXPECT_TRUE(made.GetSystems().Has(name)) << name;
    }
    ASSERT_EQ(UnitsNamed("StorageBlue").size(), 1u);
    auto* power = made.GetSystems().Find<System_Power>();
    ASSERT_TRUE(power);
    // The headquarters of level 1 makes 20, the storage takes 1.
    EXPECT_DOUBLE_EQ(power->GetProducedPower(), 20);
    EXPECT_DOUBLE_EQ(power->GetConsumedPower(), 1);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), Report(20, 1, 1));
    EXPECT_FALSE(reported_after_ready) << "the first balance comes before \"OnBaseReady\"";

    // While the only plant is being rebuilt, the storage goes dark; it comes back when the plant stands.
    UnitObject hq = UnitsNamed("HQ").at(0);
    UnitObject storage = UnitsNamed("StorageBlue").at(0);
    made.GetSystems().Broadcast(UnitConstructionStarted{.unit = hq});
    made.GetSystems().Broadcast(UnitConstructionFinished{.unit = hq});
    ASSERT_EQ(recorder->toggles.size(), 2u);
    EXPECT_EQ(recorder->toggles[0].target.lock(), storage);
    EXPECT_TRUE(recorder->toggles[0].active);
    EXPECT_FALSE(recorder->toggles[1].active);
    EXPECT_EQ(reports.back(), Report(20, 1, 1));
}

TEST_F(HomeSystemsTest, OnlyTheBaseNamedHomeBaseDrivesThePowerIndicators) {
    SetLobbyHooks();
    Base& made = MakeBase(TemplateWithStorage(), /*home=*/false);
    ASSERT_TRUE(made.GetSystems().Find<System_Power>());
    EXPECT_DOUBLE_EQ(made.GetSystems().Find<System_Power>()->GetAvailablePower(), 19);
    EXPECT_TRUE(reports.empty());
}

TEST_F(HomeSystemsTest, ATapOnABuildingSelectsItAndAMenuButtonEndsTheSelection) {
    Base& made = MakeBase(TemplateWithStorage());
    // The opening camera move ends first.
    Frames(100);
    auto* selection = made.GetSystems().Find<System_SelectionByClick>();
    ASSERT_TRUE(selection);
    UnitObject hq = UnitsNamed("HQ").at(0);
    // A point of the building's own picture: the unit stands at its foot.
    std::optional<zun::Vector> at;
    for (double rise = 0; rise < 300 && !at; rise += 10) {
        zun::ObjectPtr hit =
            app_->GetInputSystem().GetObjectAt(GetUnit(hq)->GetGlobalPosition() - zun::Vector{0, rise});
        if (hit && hq->IsAncestorOf(*hit)) at = GetUnit(hq)->GetGlobalPosition() - zun::Vector{0, rise};
    }
    ASSERT_TRUE(at) << "the headquarters takes taps somewhere above its foot";
    for (auto kind : {zun::InputEvent::Kind::MouseDown, zun::InputEvent::Kind::MouseUp}) {
        app_->GetInputSystem().Push(zun::InputEvent{.kind = kind, .cursor = 0, .position = *at});
        Frames(1);
    }
    EXPECT_EQ(selection->GetSelectedUnit(), hq);
    // The selected-unit interface stands over it.
    EXPECT_EQ(made.GetGridScript()->GetChild(layers::kAirFront)->GetChildCount(), 1u);

    auto* info = made.GetUnitMenuButtonsHandlers().Get("InfoButton");
    ASSERT_TRUE(info);
    (*info)(hq);
    EXPECT_FALSE(selection->GetSelectedUnit());
}

TEST_F(HomeSystemsTest, AGainGoesThroughTheResourceSystemCappedAtTheStoragesAndGemsAreNot) {
    values["BlueLiquid"] = std::make_unique<toolbox::Value>(100);
    values["Gem"] = std::make_unique<toolbox::Value>(0);
    SetLobbyHooks();
    Base& made = MakeBase(TemplateWithStorage());
    const std::optional<double> capacity = made.GetResourceCapacity("BlueLiquid");
    ASSERT_TRUE(capacity);
    EXPECT_GE(*capacity, 500) << "the storage's 500, and whatever the headquarters holds";
    changes.clear();
    made.ChangeResourceAmmountBy("BlueLiquid", 1e9);
    made.ChangeResourceAmmountBy("Gem", 1e9);
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, double>>{{"BlueLiquid", *capacity - 100}, {"Gem", 1e9}}));
    EXPECT_DOUBLE_EQ(values["BlueLiquid"]->Get(), *capacity);
}

}  // namespace
}  // namespace game::testing
