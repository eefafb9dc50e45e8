// The home base's lasting layout, as it is saved: the units that make it up (those rebuilt from the saved array, those
// placed from the build menu, the islands, bridges and extractors that the island manager places) and the record of
// each, at the same position. Units made while the game runs (troops, drones, a battle's units) and every unit of an
// enemy base are not held.
//
// After every change the manager hands its whole records list to the base's save callback. The list is shared: a
// queued request holds it and writes out what it holds when its turn comes, while a rebuild of all records swaps in
// a new list and leaves the queued requests the old one.
//
// Records that the base could not use are kept as they came, without a unit, so that no save erases them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/world/entity/UnitObject.h"
#include "zun/data/DataStorage.h"

namespace game {

using UnitRecords = std::vector<zun::DataPtr>;
using SharedRecords = std::shared_ptr<UnitRecords>;

class SavedStateManager {
public:
    // Takes the records and a completion step, which may be empty.
    using SaveState = std::function<void(const SharedRecords& records, std::function<void()> on_complete)>;
    // Rebuilds a unit's record from its live state.
    using RecordWriter = std::function<zun::DataPtr(const UnitObject& unit)>;

    SavedStateManager(SaveState save_state, RecordWriter create_unit_data);

    // Appends without saving; asserts (in debug mode) that the unit is not held yet.
    void AddUnit(const UnitObject& unit, zun::DataPtr record);
    // A record that no unit stands for; it is sent on unchanged with every save.
    void KeepRecord(zun::DataPtr record);
    void RemoveUnit(const UnitObject& unit);
    // One save for all.
    void RemoveUnits(const std::vector<UnitObject>& units);
    bool HasUnit(const UnitObject& unit) const;
    // Rebuilds every held unit's record into a new list, then saves.
    void SaveUnits();
    // Replaces one record, given or rebuilt, then saves. A unit that is not held (one made while the game runs) is
    // ignored and nothing is sent.
    void SaveUnit(const UnitObject& unit, zun::DataPtr record = nullptr);

    // While a unit is held back, its saves are only noted; releasing it saves it once when one was asked for. The
    // loader holds each unit back while its services start and resume, so that one save carries the finished state.
    void HoldBack(const UnitObject& unit);
    void Release(const UnitObject& unit);

    const std::vector<UnitObject>& GetUnits() const { return units_; }
    const SharedRecords& GetUnitsDataArray() const { return records_; }

private:
    std::optional<std::size_t> GetUnitArrayIndex(const UnitObject& unit) const;
    void Save();

    SaveState save_state_;
    RecordWriter create_unit_data_;
    // Parallel to the records; an empty entry stands for a kept record.
    std::vector<UnitObject> units_;
    SharedRecords records_ = std::make_shared<UnitRecords>();
    struct HeldBack {
        UnitObject unit;
        bool save_asked = false;
    };
    std::vector<HeldBack> held_back_;
};

}  // namespace game
