// The saved-state manager on its own: held-back saves, kept records, and which list a request holds.
#include <gtest/gtest.h>

#include "game/base/SavedStateManager.h"
#include "zun/scene/Object.h"

namespace game {
namespace {

// Drives a manager whose two callbacks are lambdas of the fixture: one appends the list it is
// handed to saves, the other counts a rebuild and makes a fresh record from the unit's name. The
// tests call the manager directly and then read saves and rebuilt. The lists are kept as handed
// over, not copied out, so a test can compare them by identity and see later changes in them.
zun::DataPtr Record(const char* name) {
    zun::DataPtr record = zun::DataStorage::Create();
    record->Set("Name", name);
    return record;
}

class SavedStateTest : public ::testing::Test {
protected:
    // The lambdas use saves and rebuilt, which are declared below and so constructed after the
    // manager: neither may run before the fixture is complete. The save's second argument is
    // dropped and never called.
    SavedStateManager manager{[this](const SharedRecords& records, std::function<void()>) { saves.push_back(records); },
                              [this](const UnitObject& unit) {
                                  ++rebuilt;
                                  return Record(unit->GetName().c_str());
                              }};
    std::vector<SharedRecords> saves;
    int rebuilt = 0;
    UnitObject first = zun::Object::Create("First");
    UnitObject second = zun::Object::Create("Second");
};

TEST_F(SavedStateTest, AHeldBackUnitIsSavedOnceWhenReleased) {
    manager.AddUnit(first, Record("old"));
    manager.HoldBack(first);
    manager.SaveUnit(first);
    manager.SaveUnit(first);
    EXPECT_TRUE(saves.empty());
    manager.Release(first);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(rebuilt, 1) << "rebuilt once, from the finished state";
    manager.HoldBack(second);
    manager.Release(second);
    EXPECT_EQ(saves.size(), 1u) << "no save asked, none sent";
}

TEST_F(SavedStateTest, KeptRecordsTravelWithEverySaveAndUnheldUnitsAreIgnored) {
    zun::DataPtr bad = Record("bad");
    manager.AddUnit(first, Record("first"));
    manager.KeepRecord(bad);
    manager.SaveUnit(second);
    EXPECT_TRUE(saves.empty()) << "a unit made at run time is not held";
    manager.SaveUnit(first);
    manager.SaveUnits();
    ASSERT_EQ(saves.size(), 2u);
    ASSERT_EQ(saves[1]->size(), 2u);
    EXPECT_EQ((*saves[1])[1], bad);
    EXPECT_NE(saves[0], saves[1]) << "a rebuild swaps in a new list";
    // Later changes reach the list that queued requests hold, and only the current one.
    manager.RemoveUnits({first});
    // RemoveUnits sends a save by itself. It shrinks the current list from two records to one,
    // leaving the kept record.
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(saves[2]->size(), 1u);
    EXPECT_EQ(saves[1], saves[2]);
    EXPECT_EQ(saves[0]->size(), 2u);
}

}  // namespace
}  // namespace game
