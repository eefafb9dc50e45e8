/*
 * Keeps two parallel lists, units and their records, and passes the records to the save callback
 * after a change. A unit is found by linear search and its index is used in both lists, so
 * whatever adds or erases an entry must do so in both. AddUnit and KeepRecord only fill the lists,
 * while removals, SaveUnits and an accepted SaveUnit end in Save. HoldBack and Release bracket a
 * span in which SaveUnit only sets a flag.
 */
#include "game/base/SavedStateManager.h"

#include <algorithm>

#include "zun/core/Debug.h"

namespace game {

SavedStateManager::SavedStateManager(SaveState save_state, RecordWriter create_unit_data)
    : save_state_(std::move(save_state)), create_unit_data_(std::move(create_unit_data)) {
    zun::Assert(static_cast<bool>(save_state_), "the saved-state manager needs its save callback");
}

std::optional<std::size_t> SavedStateManager::GetUnitArrayIndex(const UnitObject& unit) const {
    if (!unit) return std::nullopt;
    auto found = std::find(units_.begin(), units_.end(), unit);
    if (found == units_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - units_.begin());
}

bool SavedStateManager::HasUnit(const UnitObject& unit) const {
    return GetUnitArrayIndex(unit).has_value();
}

void SavedStateManager::AddUnit(const UnitObject& unit, zun::DataPtr record) {
    zun::Assert(unit && record, "a held unit needs its record");
    if (!unit || !record) return;
    if (zun::IsDebugMode()) zun::Assert(!HasUnit(unit), "the unit is held already");
    units_.push_back(unit);
    records_->push_back(std::move(record));
}

void SavedStateManager::KeepRecord(zun::DataPtr record) {
    if (!record) return;
    // The null entry keeps the positions aligned; GetUnitArrayIndex refuses a null unit, so a kept
    // record cannot be found or removed through one.
    units_.push_back(nullptr);
    records_->push_back(std::move(record));
}

void SavedStateManager::RemoveUnit(const UnitObject& unit) {
    std::optional<std::size_t> index = GetUnitArrayIndex(unit);
    zun::Assert(index.has_value(), "only a held unit is removed");
    if (!index) return;
    units_.erase(units_.begin() + static_cast<std::ptrdiff_t>(*index));
    records_->erase(records_->begin() + static_cast<std::ptrdiff_t>(*index));
    Save();
}

void SavedStateManager::RemoveUnits(const std::vector<UnitObject>& units) {
    zun::Assert(!units.empty(), "nothing to remove");
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        std::optional<std::size_t> index = GetUnitArrayIndex(*it);
        zun::Assert(index.has_value(), "only held units are removed");
        // The index is looked up afresh for each unit because an erase shifts the later ones.
        if (!index) continue;
        units_.erase(units_.begin() + static_cast<std::ptrdiff_t>(*index));
        records_->erase(records_->begin() + static_cast<std::ptrdiff_t>(*index));
    }
    Save();
}

void SavedStateManager::SaveUnits() {
    auto rebuilt = std::make_shared<UnitRecords>();
    for (std::size_t k = 0; k < units_.size(); ++k) {
        // A null unit has no live state to rebuild from, so its old record carries over at the
        // same position.
        rebuilt->push_back(units_[k] ? create_unit_data_(units_[k]) : (*records_)[k]);
    }
    records_ = std::move(rebuilt);
    Save();
}

void SavedStateManager::SaveUnit(const UnitObject& unit, zun::DataPtr record) {
    std::optional<std::size_t> index = GetUnitArrayIndex(unit);
    if (!index) return;
    for (HeldBack& held : held_back_) {
        if (held.unit == unit) {
            // A record given here is dropped: Release has it rebuilt from the unit's live state.
            held.save_asked = true;
            return;
        }
    }
    (*records_)[*index] = record ? std::move(record) : create_unit_data_(unit);
    Save();
}

void SavedStateManager::HoldBack(const UnitObject& unit) {
    held_back_.push_back({unit, false});
}

void SavedStateManager::Release(const UnitObject& unit) {
    auto found =
        std::find_if(held_back_.begin(), held_back_.end(), [&](const HeldBack& held) { return held.unit == unit; });
    if (found == held_back_.end()) return;
    bool save_asked = found->save_asked;
    // The entry must go before SaveUnit runs, or SaveUnit would find it and only note the request
    // again.
    held_back_.erase(found);
    if (save_asked) SaveUnit(unit);
}

void SavedStateManager::Save() {
    save_state_(records_, {});
}

}  // namespace game
