// Selection by click: a release reports the selection service before the mining service, and a tap that can collect
// collects instead of selecting; a new selection takes the old marking away before it shows its own, and a
// deselection takes it away once.
#include <gtest/gtest.h>

#include "game/common/InputGate.h"
#include "game/systems/System_Resource.h"
#include "game/systems/System_SelectionByClick.h"
#include "game/systems/SystemsFixture.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/InputEvents.h"

namespace game::testing {
namespace {

// Runs the resource system and the selection system side by side over one mining access, so both
// act on the same TestMining when a unit is released. Markings and their removals go into one log,
// which lets a test compare their order as a single list.
class SelectionTest : public SystemsTest {
protected:
    void SetUp() override {
        SystemsTest::SetUp();
        MakeStorage("RedLiquid", 100);
        auto resources = std::make_shared<System_Resource>(PlainResourceCallbacks(), TestMiningAccess());
        // The callback below holds the same resource system that goes into the map, so the
        // selection's question about free storage is answered from the amounts that the collection
        // changes.
        auto selection = std::make_shared<System_SelectionByClick>(
            System_SelectionByClick::Callbacks{
                .MarkUnitSelection =
                    [this](const UnitObject& unit) {
                        marks.push_back("mark " + unit->GetName());
                        // The returned closure undoes this one marking. It keeps a copy of the
                        // name, so it does not need the unit when it is finally called.
                        return [this, name = unit->GetName()] { marks.push_back("unmark " + name); };
                    },
                .IsExistStoragesWithFreeAmount =
                    [resources](const std::string& resource) {
                        return resources->IsExistStoragesWithFreeAmount(resource);
                    },
            },
            TestMiningAccess());
        systems.Add(resources);
        systems.Add(selection);
        // A plain pointer for the tests' queries; the map shares ownership, so it must not be used
        // once the systems are cleared.
        this->selection = selection.get();
    }
    void TearDown() override {
        // One test installs a refusing gate, which must not outlast it. The systems go before the
        // base fixture is torn down, because their callbacks reach into its index and amounts.
        SetInputHandler(nullptr);
        systems.Clear();
        SystemsTest::TearDown();
    }
    UnitObject Named(UnitObject unit, const std::string& name) {
        unit->SetName(name);
        return unit;
    }
    // A release over the unit: each clickable service in turn, selection first.
    void Release(const UnitObject& unit) {
        // The order matters: the selection has to probe the mining before the resource system
        // collects. A unit lacking one of the services just skips that broadcast.
        for (std::string_view name : {Service_SelectionByClick::kName, std::string_view("Mining")})
            if (std::shared_ptr<IService> service = GetUnit(unit)->GetService(name))
                Broadcast(systems, OnUnitClick{service.get(), unit});
    }

    HardnamedMap<ISystem> systems;
    System_SelectionByClick* selection = nullptr;
    std::vector<std::string> marks;
};

TEST_F(SelectionTest, ATapThatCanCollectCollectsAndOneThatCannotSelects) {
    // 12 units are ready and the storage has room for 100, so this release collects and must leave
    // the selection alone.
    UnitObject extractor = Named(MakeExtractor("RedLiquid", 1, 12), "Extractor");
    TestMining& mining = MiningOf(extractor);
    Release(extractor);
    EXPECT_EQ(amounts["RedLiquid"], 12);
    EXPECT_EQ(selection->GetSelectedUnit(), nullptr);
    EXPECT_TRUE(marks.empty());
    // The selection system's probe and the resource system's collection.
    EXPECT_EQ(mining.collects, 2);

    struct Case {
        const char* name;
        double ready;
        double stored;
    };
    // Each case blocks the collection in its own way: 0 is ready, or 12 is ready but 100 of 100 is
    // already stored. Both must therefore end in a selection with the stored amount unchanged.
    for (const Case& test : {Case{"nothing mined", 0, 0}, Case{"storages full", 12, 100}}) {
        SCOPED_TRACE(test.name);
        mining.ready = test.ready;
        amounts["RedLiquid"] = test.stored;
        marks.clear();
        Release(extractor);
        EXPECT_EQ(selection->GetSelectedUnit(), extractor);
        EXPECT_EQ(amounts["RedLiquid"], test.stored);
        // Clears the selection so the next case has to select the extractor anew instead of
        // finding it still selected.
        selection->UnitDeselect();
    }
}

TEST_F(SelectionTest, ANewSelectionTakesTheOldMarkingAwayFirstAndDeselectingTakesItAwayOnce) {
    UnitObject first = Named(MakeExtractor("RedLiquid", 1, 0), "First");
    UnitObject second = Named(MakeExtractor("RedLiquid", 1, 0), "Second");
    Release(first);
    Release(second);
    EXPECT_EQ(selection->GetSelectedUnit(), second);
    // A release over the unit already selected is no toggle: its marking is taken away and shown
    // again, which gives the second "unmark Second", "mark Second" pair in the log.
    Release(second);
    selection->UnitDeselect();
    // Nothing is selected any more, so this call must add no third "unmark Second".
    selection->UnitDeselect();
    EXPECT_EQ(selection->GetSelectedUnit(), nullptr);
    EXPECT_EQ(marks, (std::vector<std::string>{"mark First", "unmark First", "mark Second", "unmark Second",
                                               "mark Second", "unmark Second"}));

    marks.clear();
    Release(first);
    Broadcast(systems, OnEmptyClick{});
    // The first empty click deselects; the second finds nothing selected and must leave the log as
    // it is.
    Broadcast(systems, OnEmptyClick{});
    EXPECT_EQ(marks, (std::vector<std::string>{"mark First", "unmark First"}));
}

TEST_F(SelectionTest, ATapThatTheInputGateRefusesSelectsNothing) {
    struct Refuse : InputRelay {
        bool AllowsInvocation(const InputQuery&) override { return false; }
    };
    auto gate = std::make_shared<InputHandler>();
    gate->SetInputRelay(std::make_shared<Refuse>());
    SetInputHandler(gate);
    // With nothing ready to collect, this tap would select the extractor if no gate were set, so
    // the empty log comes from the refusal alone.
    Release(MakeExtractor("RedLiquid", 1, 0));
    EXPECT_EQ(selection->GetSelectedUnit(), nullptr);
    EXPECT_TRUE(marks.empty());
}

}  // namespace
}  // namespace game::testing
