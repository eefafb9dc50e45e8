/*
 * Keeps the membership of one squad and reports each change made through Add or Remove to the
 * owner's callback as a pair of counts. Highlighting works through stored undo functions:
 * AddHighlight gathers one per ringed unit and RemoveHighlight runs them.
 */
#include "game/battle/Squad.h"

#include <utility>

#include "zun/core/Debug.h"

namespace game {

Squad::Squad(const std::vector<UnitObject>& units, int index, UnitObject hovercraft, OnStateChange on_state_change,
             HighlightUnit highlight_unit)
    : Hardnamed(NameOf(index)),
      index_(index),
      hovercraft_(std::move(hovercraft)),
      on_state_change_(std::move(on_state_change)),
      highlight_unit_(std::move(highlight_unit)) {
    zun::Assert(index > 0, "squad indices count from 1");
    zun::Assert(hovercraft_ != nullptr, "a squad comes from a hovercraft");
    zun::Assert(on_state_change_ && highlight_unit_, "a squad needs its two callbacks");
    // The initial units go straight into the collection, so construction does not call
    // on_state_change_. Null handles are skipped.
    for (const UnitObject& unit : units) {
        if (unit) squad_.Add(unit);
    }
}

bool Squad::Has(const UnitObject& unit) const {
    return unit && squad_.Has(*unit);
}

void Squad::Add(const UnitObject& unit) {
    zun::Assert(unit != nullptr, "a squad adds a unit");
    if (!unit) return;
    const int previous = GetCount();
    squad_.Add(unit);
    if (on_state_change_) on_state_change_(previous, GetCount());
}

void Squad::Remove(const UnitObject& unit) {
    zun::Assert(unit != nullptr, "a squad removes a unit");
    zun::Assert(Has(unit), "the unit is not in the squad");
    // Has is false for null too, so this one test covers both asserted conditions before the
    // dereference.
    if (!Has(unit)) return;
    const int previous = GetCount();
    squad_.Remove(*unit);
    if (on_state_change_) on_state_change_(previous, GetCount());
}

void Squad::AddHighlight() {
    highlight_removers_.clear();
    for (const UnitObject& unit : GetUnits()) {
        if (std::function<void()> remover = highlight_unit_(unit)) highlight_removers_.push_back(std::move(remover));
    }
}

void Squad::RemoveHighlight() {
    // The list is moved out before any remover runs, so a remover that calls back into the squad
    // cannot disturb the loop, and a second call finds nothing to undo.
    std::vector<std::function<void()>> removers = std::move(highlight_removers_);
    highlight_removers_.clear();
    for (const auto& remover : removers) remover();
}

void Squad::SetTask(SquadTaskPtr task) {
    zun::Assert(!task || !task->name.empty(), "a squad task has a name");
    // Null clears the order.
    task_ = std::move(task);
}

}  // namespace game
