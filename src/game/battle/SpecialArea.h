// The no-landing zone of a base: the union of the cell ranges of the units that take part in it, each range widened
// on every side by that unit's own margin; the zones of units standing close together merge. Attackers may land only
// outside it. Battle mode shows it, pulsing, while the player chooses where to land and tests taps against it; the
// home base shows it once, as an outline, around a selected unit that takes part.
//
// A zone is fixed when it is built and never follows later changes of the base: whoever wants the current state
// builds a new one. It has two views: `HasCellIndex` tests the ranges, so a cell without land inside a range counts as
// inside, while the cell set, the display and `HasFreeCells` know only the cells with land. Everything is at
// resolution 1; ranges are clamped to the grid before any cell is read.
//
// The display comes from the object pools: one tile per cell from "SpecialAreaTiles", and one stretched sprite per
// straight run of the outline from "Common/Empty/ObjectWithSprite".
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "game/world/entity/UnitObject.h"
#include "game/world/grid/Cells.h"
#include "zun/math/Color.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

class Grid;

class SpecialArea {
public:
    static constexpr const char* kAnimationName = "SpecialAreaAnimation";
    static constexpr const char* kTilesContainerName = "SpecialAreaTilesContainer";
    static constexpr double kTileAlpha = 0.5;
    static constexpr double kOutlineAlpha = 0.75;
    static constexpr double kOutlineWidth = 5;
    // The pulse of the whole display, a key every half second.
    static constexpr double kPulseStep = 0.5;

    // Units in the grid's order; a negative margin is a contract violation. Both arguments are required.
    SpecialArea(const std::vector<UnitObject>& special_area_units, std::function<Grid*()> get_grid);
    ~SpecialArea();
    SpecialArea(const SpecialArea&) = delete;
    SpecialArea& operator=(const SpecialArea&) = delete;

    // Every zone cell, rows ascending.
    void ForEachCell(const std::function<void(CellIndex cell)>& action) const;
    // Under the grid's "SpecialArea" child: tiles (when asked) under the outline, all pulsing in alpha; a cyclic pulse
    // runs until Remove, a single one detaches the display at its end. The colour tints tiles and outline.
    void Show(bool cyclic, std::optional<zun::Color> color, bool tiles);
    // Takes the display away and gives its pieces back to their pools; only after Show (asserted).
    void Remove();
    bool IsShown() const { return container_ != nullptr; }

    bool HasCellIndex(CellIndex cell) const;
    // The base has more cells with land than the zone covers.
    bool HasFreeCells() const;
    int GetSpecialAreaCellIndexesAmount() const { return cells_count_; }
    const std::vector<CellsRange>& GetRanges() const { return special_ranges_; }
    // The display's root while shown.
    const zun::ObjectPtr& GetContainer() const { return container_; }

private:
    struct Segment {
        zun::Vector start;
        zun::Vector finish;
    };

    bool IsZoneCell(int i, int j) const;
    void ShowTiles(Grid& grid, std::optional<zun::Color> color);
    std::vector<Segment> CollectOutline(const Grid& grid) const;
    void ShowOutline(const std::vector<Segment>& segments, std::optional<zun::Color> color);

    std::function<Grid*()> get_grid_;
    std::vector<CellsRange> special_ranges_;
    int rows_ = 0;
    int columns_ = 0;
    // Row by row, the zone's columns in the order they were recorded; and the membership of every cell.
    std::vector<std::vector<int>> rows_cells_;
    std::vector<bool> is_zone_cell_;
    int cells_count_ = 0;

    zun::ObjectPtr container_;
    std::vector<zun::ObjectPtr> tiles_;
    std::vector<zun::ObjectPtr> segments_;
};

}  // namespace game
