// A squad is what one hovercraft landed: the units it carried, in landing order, under the name "Squad" followed by the
// hovercraft's index (counted from 1). The battle system keeps one per landed hovercraft for the rest of the battle,
// also once it is empty. A squad carries the player's current order for it (a flare task) and can be highlighted
// while the player picks it for a flare. Members are weak handles: a member dies with its unit, and the battle system
// removes it on the unit's destruction.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/world/entity/Hardnamed.h"
#include "game/world/entity/UnitObject.h"
#include "toolbox/ObjectCollection.h"
#include "zun/grid/SpatialGrid.h"

namespace game {

// The order a flare gives a squad. The record is shared: the battle system and the squad change it in place.
struct SquadTask {
    static constexpr const char* kFlare = "Flare";
    std::string name;
    // At cell size 1, under the point where the flare fell.
    zun::CellIndex target_cell_index;
    // The enemy building that the flare marked, with hit points; a destroyed one never stays here.
    zun::WeakObject target_unit;
    // The squad's units that have reached the flare; made on the first use.
    std::optional<toolbox::ObjectCollection> units_achieved_flare;

    bool HasTargetUnit() const { return !target_unit.expired(); }
};
using SquadTaskPtr = std::shared_ptr<SquadTask>;

class Squad : public Hardnamed {
public:
    static constexpr const char* kNamePrefix = "Squad";
    // Count before, count after.
    using OnStateChange = std::function<void(int previous, int current)>;
    // Rings a unit and hands back what takes the ring away.
    using HighlightUnit = std::function<std::function<void()>(const UnitObject& unit)>;

    static std::string NameOf(int index) { return kNamePrefix + std::to_string(index); }

    // The index counts from 1; the hovercraft and both callbacks are required. A landing where no unit found room
    // makes a squad of none, so that the squad count still reaches the hovercraft count.
    Squad(const std::vector<UnitObject>& units, int index, UnitObject hovercraft, OnStateChange on_state_change,
          HighlightUnit highlight_unit);

    int GetIndex() const { return index_; }
    bool Has(const UnitObject& unit) const;
    void Add(const UnitObject& unit);
    // The unit must be a member.
    void Remove(const UnitObject& unit);
    // The living members, in landing order.
    std::vector<UnitObject> GetUnits() const { return squad_.GetLive(); }
    int GetCount() const { return static_cast<int>(squad_.GetCount()); }
    const UnitObject& GetHovercraft() const { return hovercraft_; }

    void AddHighlight();
    void RemoveHighlight();

    // Absent, or with a name.
    void SetTask(SquadTaskPtr task);
    const SquadTaskPtr& GetTask() const { return task_; }

private:
    int index_;
    toolbox::ObjectCollection squad_;
    // A unit of the home base, held while the battle lasts: the losses are written to it at the end.
    UnitObject hovercraft_;
    OnStateChange on_state_change_;
    HighlightUnit highlight_unit_;
    std::vector<std::function<void()>> highlight_removers_;
    SquadTaskPtr task_;
};

}  // namespace game
