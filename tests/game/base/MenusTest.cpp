// The build flow's refund when it ends without a unit, the one candidate search of a building that stands on a
// deposit, and the process buttons' guard against a menu or window that outlives its process.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/base/ConstructionFlows.h"
#include "game/units/services/ContextMenu.h"
#include "game/units/services/ProcessMenuActions.h"
#include "game/world/grid/GridFixture.h"
#include "zun/input/InputEvent.h"
#include "zun/input/InputSystem.h"

namespace game::testing {
namespace {

// Checks the decisions behind the menus apart from any base: which units qualify as building
// sites, how a build confirmation ends, and what a process button may still do once its process is
// over. The probes stand in for the windows by storing the callbacks they are given, so a test can
// answer late, twice or in the wrong order. Their counters and lists then show which effects
// really took place. The context-menu tests at the end use a real scene instead and press the
// buttons that were built from a service's list.
TEST(SelectCandidatesTest, OneSearchKeepsDepositsUnderIslandsAndDropsTakenOnes) {
    // Only the addresses matter, as identities of the units; the values are never read.
    int ids[6];
    const std::vector<CandidateUnit> units = {
        {&ids[0], "BlueDeposit", 10, 10, false},  // free
        {&ids[1], "Island", 10, 10, true},        // an island on the same cell takes nothing
        {&ids[2], "BlueDeposit", 20, 20, false},  // taken by the extractor below
        {&ids[3], "ExtractorBlue", 20, 20, false},
        {&ids[4], "RedDeposit", 30, 30, false},
        {&ids[5], "HQ", 40, 40, false},
    };
    struct Case {
        std::vector<std::string> names;
        std::vector<const void*> expected;
    };
    for (const Case& c : {Case{{"BlueDeposit"}, {&ids[0]}}, Case{{"BlueDeposit", "RedDeposit"}, {&ids[0], &ids[4]}},
                          Case{{"GreenDeposit"}, {}}}) {
        std::vector<const void*> found;
        // Results are compared by identity and in order, so the search must keep the order of the
        // units it was given. The blue deposit at 20, 20 carries a wanted name, yet it drops out
        // because the extractor shares its cell.
        for (const CandidateUnit& unit : FindSelectCandidates(units, c.names)) found.push_back(unit.id);
        EXPECT_EQ(found, c.expected) << c.names.front();
    }
}

TEST(SelectCandidatesTest, NamesComeFromTheRequirementRecords) {
    zun::DataPtr data = zun::DataStorage::Create();
    // Data without a requirement gives an empty list and not an error, so callers can ask this of
    // any platform.
    EXPECT_TRUE(ReadSelectCandidateNames(data).empty());
    zun::DataPtr requirement = data->GetOrCreateData("ConstructionRequirement");
    requirement->Set("Type", "WorldSpaceObjectSelect");
    std::vector<zun::DataPtr> records;
    for (const char* name : {"BlueDeposit", "RedDeposit"}) {
        zun::DataPtr record = zun::DataStorage::Create();
        record->Set("UnitName", name);
        records.push_back(record);
    }
    // Each record names one acceptable unit, and the names come back in the order of the records.
    requirement->SetDataArray("SelectCandidates", records);
    EXPECT_EQ(ReadSelectCandidateNames(data), (std::vector<std::string>{"BlueDeposit", "RedDeposit"}));
}

// A build confirmation whose gem window the test answers.
struct FlowProbe {
    // Plays the base's answer to whether something is already being built; it decides between
    // building at once and asking for gems.
    bool busy = false;
    std::vector<std::string> windows;
    // Both endings of the window are kept as functions and called by the test itself. Nothing
    // happens between the confirmation and that call, as with a player who has not answered yet.
    std::function<void()> paid;
    std::function<void()> dismissed;
    std::vector<std::string> created;
    std::vector<CostList> refunds;

    // The callbacks hold a pointer to this probe, so it has to stay in place for as long as the
    // flow may call them.
    ConstructionFlowCallbacks Callbacks() {
        ConstructionFlowCallbacks callbacks;
        callbacks.IsConstructionOrUpgradeRunning = [this] { return busy; };
        callbacks.ShowGemWindow = [this](const std::string& type, const GemPrice& price,
                                         const ui::GemPurchase& purchase, std::function<void()> on_paid,
                                         std::function<void()> on_dismissed) {
            // Type, gem count and purchased item are joined into one string, so a single
            // comparison covers all three.
            windows.push_back(type + ":" + std::to_string(price.gems) + ":" + purchase.item);
            paid = std::move(on_paid);
            dismissed = std::move(on_dismissed);
        };
        callbacks.CreateAndStart = [this](const UnitScheme& scheme) { created.push_back(*scheme.platform); };
        callbacks.Refund = [this](const CostList& cost) { refunds.push_back(cost); };
        return callbacks;
    }
};

TEST(ConstructionFlowTest, AFlowWithoutUnitGivesBackExactlyWhatWasCharged) {
    UnitScheme scheme;
    scheme.platform = "Storage";
    const CostList charged = {{"RedLiquid", 120}, {"Gem", 3}};

    // With nothing running, the flow builds within the call and opens no window.
    FlowProbe free;
    ConfirmConstruction(free.Callbacks(), scheme, charged);
    EXPECT_EQ(free.created, std::vector<std::string>{"Storage"});
    EXPECT_TRUE(free.windows.empty());

    FlowProbe paying;
    paying.busy = true;
    ConfirmConstruction(paying.Callbacks(), scheme, charged);
    // The window for the second construction names what its gems buy.
    EXPECT_EQ(paying.windows, std::vector<std::string>{"ProcessRunning:2:Storage"});
    EXPECT_TRUE(paying.created.empty());
    // The first answer settles the flow. The payment builds the unit, and the dismissal that
    // follows must not refund a price that has just been used.
    paying.paid();
    paying.dismissed();  // a late close of the window changes nothing
    EXPECT_EQ(paying.created, std::vector<std::string>{"Storage"});
    EXPECT_TRUE(paying.refunds.empty());

    // Closing the window and lacking its gems both end in the dismissal.
    FlowProbe closing;
    closing.busy = true;
    ConfirmConstruction(closing.Callbacks(), scheme, charged);
    closing.dismissed();
    // The same rule from the other side: after the first dismissal neither a second one nor a late
    // payment has any effect. Otherwise the price would be returned twice, or the player would get
    // both the refund and the building.
    closing.dismissed();
    closing.paid();
    EXPECT_TRUE(closing.created.empty());
    // One refund, equal to the charged list of 120 red and 3 gems. The 2 gems of the window are
    // not in it.
    EXPECT_EQ(closing.refunds, std::vector<CostList>{charged});

    FlowProbe declined;
    // Declining needs no scheme and no answer from a window; the charge goes straight back.
    DeclineConstruction(declined.Callbacks(), charged);
    EXPECT_EQ(declined.refunds, std::vector<CostList>{charged});
}

// A process the test starts and ends, and a context-menu action whose windows the test answers.
struct ProcessProbe {
    // Optional, so that a test can take the service away altogether, which differs from a service
    // that is present but no longer running.
    std::optional<Service_TimeDependent> service{std::in_place, "Construction"};
    std::function<bool()> still_wanted;
    std::function<void()> on_paid;
    // Accepting hands over the function that closes the window, so the action decides when to call
    // it.
    std::function<void(const std::function<void()>&)> on_accept;
    int windows = 0;
    int refunds = 0;
    int applied = 0;

    ProcessMenuCallbacks Callbacks() {
        ProcessMenuCallbacks callbacks;
        // The service is looked up anew on each call. A pointer kept from the moment the window
        // opened would dangle once the service is gone.
        callbacks.FindService = [this]() -> Service_TimeDependent* { return service ? &*service : nullptr; };
        callbacks.ShowConfirmGemSpendWindow = [this](std::function<bool()> wanted, std::function<void()> paid) {
            ++windows;
            still_wanted = std::move(wanted);
            on_paid = std::move(paid);
        };
        callbacks.ShowConfirmWindow = [this](std::function<void(const std::function<void()>&)> accept) {
            ++windows;
            on_accept = std::move(accept);
        };
        callbacks.RefundHalf = [this] { ++refunds; };
        callbacks.Apply = [this] { ++applied; };
        return callbacks;
    }
};

TEST(ProcessMenuActionsTest, APressOnAnEndedProcessOpensNothing) {
    ProcessProbe probe;  // never started
    FinishProcessForGems(probe.Callbacks());
    CancelProcessWithRefund(probe.Callbacks());
    // Covers the second way a process can be absent: here the lookup returns null, while above it
    // returned a service that was not started.
    probe.service.reset();  // the platform was rebuilt
    FinishProcessForGems(probe.Callbacks());
    EXPECT_EQ(probe.windows, 0);
}

TEST(ProcessMenuActionsTest, AWindowThatOutlivesItsProcessOnlyCloses) {
    for (bool ended : {false, true}) {
        SCOPED_TRACE(ended);
        ProcessProbe finish;
        finish.service->Start();
        FinishProcessForGems(finish.Callbacks());
        ASSERT_EQ(finish.windows, 1);
        // The service is still found but has finished, so the guard has to ask for its state and
        // not just for its existence.
        if (ended) finish.service->Finish();
        // The window asks before it spends the gems.
        EXPECT_EQ(finish.still_wanted(), !ended);
        // The test plays the window's part: it asks first and pays only on a yes. With the process
        // over, nothing is applied.
        if (finish.still_wanted()) finish.on_paid();
        EXPECT_EQ(finish.applied, ended ? 0 : 1);

        ProcessProbe cancel;
        cancel.service->Start();
        CancelProcessWithRefund(cancel.Callbacks());
        ASSERT_EQ(cancel.windows, 1);
        if (ended) cancel.service.reset();  // a finished upgrade replaces the platform and its services
        int closes = 0;
        // The window closes once in either case, while the refund and the cancellation happen only
        // if the process is still there. Skipping the close would leave the player in front of a
        // dead window.
        cancel.on_accept([&closes] { ++closes; });
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(cancel.refunds, ended ? 0 : 1);
        EXPECT_EQ(cancel.applied, ended ? 0 : 1);
    }
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

class ContextMenuTest : public GameTest {
protected:
    void Press(const zun::ObjectPtr& button) {
        // The position is read once, so press and release land on the same point even if the
        // action changes the menu in between.
        const zun::Vector at = button->GetGlobalPosition();
        for (auto kind : {zun::InputEvent::Kind::MouseDown, zun::InputEvent::Kind::MouseUp}) {
            app_->GetInputSystem().Push(zun::InputEvent{.kind = kind, .cursor = 0, .position = at});
            Frames(1);
        }
    }
};

TEST_F(ContextMenuTest, TheRowIsBuiltFromTheListAndEachButtonKeepsItsOwnAction) {
    Service_SelectionByClick service;
    std::vector<std::string> pressed;
    for (const char* name : {"InfoButton", "UnitDesignUI", "UnitRemove", "UpgradeUnitUI"}) {
        // Each action empties the list, as a state change of the platform does.
        service.AddInterfaceButton(name, [&, name] {
            pressed.push_back(name);
            // This empties the list while one of its own actions is running, so a button has to
            // hold a copy of its action rather than refer to the list's entry.
            service.ResetContextMenu();
        });
    }
    // A name that is already listed adds no further button: five calls, but four children below.
    service.AddInterfaceButton("InfoButton", [&] { pressed.push_back("second InfoButton"); });

    zun::ObjectPtr menu = CreateInterfaceMenu(service);
    ASSERT_TRUE(menu);
    menu->AttachTo(Root());
    zun::ObjectPtr container = menu->GetChild(kContextMenuContainer);
    ASSERT_TRUE(container);
    ASSERT_EQ(container->GetChildCount(), 4u);
    EXPECT_EQ(container->GetChildren()[3]->GetName(), "UpgradeUnitUI");
    EXPECT_DOUBLE_EQ(container->GetChildren()[3]->GetPosition().x, 800);
    // Centred on the menu object, 20 below it.
    const std::optional<zun::Rect> bounds = container->GetBoundsWithChildren();
    ASSERT_TRUE(bounds);
    // The row is measured with its children and shifted left by half its width, so a row 1000 wide
    // would start at -500.
    EXPECT_DOUBLE_EQ(container->GetPosition().x, -bounds->w / 2);
    EXPECT_DOUBLE_EQ(container->GetPosition().y, 20);

    Frames(1);
    Press(container->GetChildren()[3]);
    // The first press has already emptied the service's list. The menu built from it still stands,
    // and its second button still runs the action it was given.
    Press(container->GetChildren()[1]);
    EXPECT_EQ(pressed, (std::vector<std::string>{"UpgradeUnitUI", "UnitDesignUI"}));
    EXPECT_TRUE(service.GetInterfaceButton().empty());
}

// Removing and switching off go by name, reach the list that was handed out earlier, and show in a menu built after.
TEST_F(ContextMenuTest, ButtonsAreRemovedAndSwitchedOffByNameForTheMenusBuiltLater) {
    Service_SelectionByClick service;
    // Taken before any button is added. The service must go on changing this same list, or the
    // checks through the reference would see stale contents.
    const std::vector<Service_SelectionByClick::Button>& list = service.GetInterfaceButton();
    for (const char* name : {"InfoButton", "UnitDesignUI", "UpgradeUnitUI"}) service.AddInterfaceButton(name, [] {});
    service.RemoveInterfaceButton("UnitDesignUI");
    // No button has this name, so neither the removal here nor the switching on below may change
    // anything; in particular, enabling must not create an entry.
    service.RemoveInterfaceButton("WorkshopUI");
    service.SetInterfaceButtonEnabled("UpgradeUnitUI", false);
    service.SetInterfaceButtonEnabled("WorkshopUI", true);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "InfoButton");
    EXPECT_TRUE(list[0].enabled);
    EXPECT_FALSE(list[1].enabled);

    zun::ObjectPtr menu = CreateInterfaceMenu(service);
    ASSERT_TRUE(menu);
    zun::ObjectPtr container = menu->GetChild(kContextMenuContainer);
    ASSERT_TRUE(container);
    ASSERT_EQ(container->GetChildCount(), 2u);
    EXPECT_TRUE(container->GetChildren()[0]->InputSwitch().Get());
    // A switched-off button keeps its place in the row and only stops taking input.
    EXPECT_FALSE(container->GetChildren()[1]->InputSwitch().Get());
}

}  // namespace
}  // namespace game::testing
