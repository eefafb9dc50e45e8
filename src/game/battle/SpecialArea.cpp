/*
 * Turns the margins of the given units into a fixed set of land cells at construction and draws
 * that set on demand. The constructor collects the widened ranges first and then fills the cell
 * table from them; the tap test reads the ranges, while tiles and outline read the table. Show
 * hangs the sprites under one container and pulses only that container's alpha; Remove takes the
 * same structure apart and returns the sprites. The grid is fetched through the callback at each
 * use, so no grid pointer is kept between calls.
 */
#include "game/battle/SpecialArea.h"

#include <algorithm>
#include <cmath>

#include "game/common/ReusablesMap.h"
#include "game/common/SceneUtilities.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"

namespace game {

namespace {

// The four sides of a cell and what their edges look like: the neighbour across the edge, where the edge starts
// relative to the cell's centre, and which way it runs.
enum class Side { PreviousColumn, NextColumn, PreviousRow, NextRow };

}  // namespace

SpecialArea::SpecialArea(const std::vector<UnitObject>& special_area_units, std::function<Grid*()> get_grid)
    : get_grid_(std::move(get_grid)) {
    zun::Assert(static_cast<bool>(get_grid_), "a special area needs its grid");
    Grid* grid = get_grid_ ? get_grid_() : nullptr;
    if (!grid) return;
    const CellIndex size = grid->GetSize();
    rows_ = size.i;
    columns_ = size.j;
    for (const UnitObject& object : special_area_units) {
        Unit* unit = GetUnit(object);
        if (!unit) continue;
        const int indent = unit->GetSpecialAreaIndent();
        zun::Assert(indent >= 0, "a special area margin is never negative");
        zun::ObjectPtr element = unit->GetChildWithGridElementComponent();
        std::optional<CellsRange> range = element ? grid->GetElementsRange(1, *element) : std::nullopt;
        // A unit without a grid element, or whose element has no range on the grid, adds nothing
        // to the zone.
        if (!range) continue;
        const int margin = std::max(indent, 0);
        // With a margin of 2 on a grid of 20 rows, rows 3 to 4 become 1 to 6, while rows 1 to 2
        // become 0 to 4 because the start is clamped. The loops below index the cell table with
        // these bounds unchecked, so the clamping has to come first.
        CellsRange widened{
            {std::clamp(range->start.i - margin, 0, rows_ - 1), std::clamp(range->start.j - margin, 0, columns_ - 1)},
            {std::clamp(range->finish.i + margin, 0, rows_ - 1),
             std::clamp(range->finish.j + margin, 0, columns_ - 1)}};
        special_ranges_.push_back(widened);
    }
    rows_cells_.assign(static_cast<std::size_t>(std::max(rows_, 0)), {});
    is_zone_cell_.assign(static_cast<std::size_t>(std::max(rows_ * columns_, 0)), false);
    for (const CellsRange& range : special_ranges_) {
        for (int i = range.start.i; i <= range.finish.i; ++i) {
            for (int j = range.start.j; j <= range.finish.j; ++j) {
                // Row-major index: with 10 columns, cell (2, 3) is entry 23. IsZoneCell must use
                // the same formula.
                const std::size_t at = static_cast<std::size_t>(i) * columns_ + j;
                // Ranges may overlap, so the table also serves as the duplicate check: a cell
                // shared by two units is recorded and counted once. Without it the cell would get
                // two tiles, and cells_count_ would be too high for HasFreeCells.
                if (is_zone_cell_[at] || !grid->IsCellEnabled(1, {i, j})) continue;
                is_zone_cell_[at] = true;
                rows_cells_[i].push_back(j);
                ++cells_count_;
            }
        }
    }
}

SpecialArea::~SpecialArea() {
    // Remove asserts that the display exists, hence the test. Going through Remove gives the
    // sprites back to their pools even when the owner drops a zone that is still shown.
    if (container_) Remove();
}

bool SpecialArea::IsZoneCell(int i, int j) const {
    // Cells beyond the grid count as outside the zone. CollectOutline relies on this when it asks
    // for neighbours across the border: a zone touching the grid's edge still gets its outline
    // closed there.
    if (i < 0 || j < 0 || i >= rows_ || j >= columns_) return false;
    return is_zone_cell_[static_cast<std::size_t>(i) * columns_ + j];
}

void SpecialArea::ForEachCell(const std::function<void(CellIndex cell)>& action) const {
    for (int i = 0; i < rows_; ++i)
        for (int j : std::vector<int>(rows_cells_[i])) action({i, j});
}

bool SpecialArea::HasCellIndex(CellIndex cell) const {
    return std::any_of(special_ranges_.begin(), special_ranges_.end(),
                       [cell](const CellsRange& range) { return range.Contains(cell); });
}

bool SpecialArea::HasFreeCells() const {
    Grid* grid = get_grid_ ? get_grid_() : nullptr;
    // Compares the grid's present count of enabled cells with the zone's count from construction;
    // both count cells at their own time.
    return grid && grid->GetEnabledCellsQuantity() > cells_count_;
}

// ---- Display

void SpecialArea::Show(bool cyclic, std::optional<zun::Color> color, bool tiles) {
    Grid* grid = get_grid_ ? get_grid_() : nullptr;
    if (!grid) return;
    // A second Show replaces the display instead of stacking another one, and the old sprites are
    // back in their pools before new ones are taken.
    if (container_) Remove();
    container_ = zun::Object::Create("SpecialAreaDisplay");
    grid->AttachToSpecialAreaContainer(*container_);
    if (tiles) ShowTiles(*grid, color);
    ShowOutline(CollectOutline(*grid), color);

    // The setter captures a plain pointer because the timeline is a component of this very object;
    // a shared pointer in it would make the container keep itself alive.
    zun::Object* container = container_.get();
    auto pulse = container_->AddComponent<zun::Timeline>(kAnimationName);
    pulse->BindSetter([container](std::span<const double> values) { container->SetAlpha(values[0]); });
    // Alpha climbs from 0.25 to 0.75 and returns within four steps of 0.5 s, so one pulse takes 2
    // s. It ends at its starting value, which lets the cyclic pulse repeat without a jump.
    pulse->Tween(0, {0.25})
        .Tween(kPulseStep, {0.5}, zun::Easing::Linear)
        .Tween(kPulseStep, {0.75}, zun::Easing::Linear)
        .Tween(kPulseStep, {0.5}, zun::Easing::Linear)
        .Tween(kPulseStep, {0.25}, zun::Easing::Linear);
    if (cyclic) {
        pulse->SetCyclic(true);
    } else {
        // The end of a single pulse only detaches the container. container_ stays set, so IsShown
        // remains true and the sprites stay out of their pools until Remove, the next Show or the
        // destructor.
        pulse->SetRemoveOnFinish(true).SetDetachObjectOnFinish(true);
    }
}

void SpecialArea::ShowTiles(Grid& grid, std::optional<zun::Color> color) {
    ReusablesPool* pool = FindReusablesPool(pools::kSpecialAreaTiles);
    // Without the tile pool the display consists of the outline alone.
    if (!pool) return;
    zun::ObjectPtr holder = zun::Object::Create(kTilesContainerName);
    holder->AttachTo(*container_);
    tiles_.reserve(static_cast<std::size_t>(cells_count_));
    ForEachCell([&](CellIndex cell) {
        zun::ObjectPtr tile = pool->Get();
        if (!tile) return;
        tile->AttachTo(*holder);
        tile->SetAlpha(kTileAlpha);
        tile->SetColor(color.value_or(zun::Color::White()));
        tile->SetPosition(grid.GetPositionByCellIndex(1, cell));
        tiles_.push_back(std::move(tile));
    });
}

std::vector<SpecialArea::Segment> SpecialArea::CollectOutline(const Grid& grid) const {
    const zun::Vector offset_i = grid.GetCellOffsetI();
    const zun::Vector offset_j = grid.GetCellOffsetJ();
    const zun::Vector offset = offset_i + offset_j;
    auto centre = [&](int i, int j) { return grid.GetPositionByCellIndex(1, {i, j}); };
    auto has_edge = [&](Side side, int i, int j) {
        // Only zone cells own edges, so the border between a zone cell and an outside cell is
        // found once, from the inner side.
        if (!IsZoneCell(i, j)) return false;
        switch (side) {
            case Side::PreviousColumn:
                return !IsZoneCell(i, j - 1);
            case Side::NextColumn:
                return !IsZoneCell(i, j + 1);
            case Side::PreviousRow:
                return !IsZoneCell(i - 1, j);
            case Side::NextRow:
                return !IsZoneCell(i + 1, j);
        }
        return false;
    };
    // Gives the corner where a cell's edge begins, for a diamond-shaped cell whose two offsets
    // mirror each other in x. With offset_i (-10, 5) and offset_j (10, 5), the corners are c - (0,
    // 5) for both previous sides, c + (10, 0) for the next column and c - (10, 0) for the next
    // row.
    auto start_point = [&](Side side, int i, int j) {
        const zun::Vector c = centre(i, j);
        switch (side) {
            case Side::PreviousColumn:
            case Side::PreviousRow:
                return c - offset / 2;
            case Side::NextColumn:
                return c + zun::Vector{offset_j.x, 0};
            case Side::NextRow:
                return c - zun::Vector{offset_j.x, 0};
        }
        return c;
    };
    // Column sides run along offset_i and row sides along offset_j. In the example above, the
    // next-column edge goes from c + (10, 0) to c + (0, 5).
    auto advance = [&](Side side) {
        return side == Side::PreviousColumn || side == Side::NextColumn ? offset_i : offset_j;
    };

    std::vector<Segment> segments;
    // One scan line: the cells (i, j) that `cell(k)` gives for k = 0 ... length - 1, with the runs of one side each
    // becoming a segment as they end.
    auto scan = [&](int length, const std::function<CellIndex(int)>& cell, std::initializer_list<Side> sides) {
        // For each of the two sides, open holds the start of the current run and last the start of
        // its latest edge; an empty open means no run is in progress.
        std::optional<zun::Vector> open[2];
        std::optional<zun::Vector> last[2];
        const Side listed[2] = {*sides.begin(), *(sides.begin() + 1)};
        // The extra step at k == length finds no edge and so closes a run that reaches the end of
        // the line. The test of k comes first in the condition below, so no cell is asked for
        // there.
        for (int k = 0; k <= length; ++k) {
            for (int s = 0; s < 2; ++s) {
                const Side side = listed[s];
                const bool edge = k < length && has_edge(side, cell(k).i, cell(k).j);
                if (edge) {
                    const zun::Vector start = start_point(side, cell(k).i, cell(k).j);
                    if (!open[s]) open[s] = start;
                    last[s] = start;
                } else if (open[s]) {
                    // The run ends one edge beyond the start of its last cell. If rows 2 to 4 of a
                    // column have the edge, the run opens at k = 2, closes at k = 5 and becomes
                    // one segment three edges long.
                    segments.push_back({*open[s], *last[s] + advance(side)});
                    open[s].reset();
                }
            }
        }
    };
    // Column sides are scanned down the rows, and row sides across the columns, because only in
    // that direction do the edges of neighbouring cells join end to end.
    for (int j = 0; j < columns_; ++j) {
        scan(rows_, [j](int i) { return CellIndex{i, j}; }, {Side::PreviousColumn, Side::NextColumn});
    }
    for (int i = 0; i < rows_; ++i) {
        scan(columns_, [i](int j) { return CellIndex{i, j}; }, {Side::PreviousRow, Side::NextRow});
    }
    return segments;
}

void SpecialArea::ShowOutline(const std::vector<Segment>& segments, std::optional<zun::Color> color) {
    segments_.reserve(segments.size());
    for (const Segment& segment : segments) {
        zun::ObjectPtr line = CreateObjectWithSprite();
        if (!line) continue;
        line->AttachTo(*container_);
        const zun::Vector along = segment.start - segment.finish;
        // Length goes into the x scale, rounded up so that a fractional length leaves no gap at
        // the corners: 33.5 becomes 34. The sprite is then centred on the segment and turned along
        // it; the sign of the direction does not matter for a straight bar.
        line->SetScale(zun::Scale{std::ceil(along.Length()), kOutlineWidth});
        line->SetPosition((segment.start + segment.finish) / 2);
        line->SetAngle(along.Angle());
        line->SetAlpha(kOutlineAlpha);
        line->SetColor(color.value_or(zun::Color::White()));
        segments_.push_back(std::move(line));
    }
}

void SpecialArea::Remove() {
    zun::Assert(container_ != nullptr, "a special area is removed only after it was shown");
    if (!container_) return;
    // The pulse stops before its container is taken apart.
    container_->RemoveComponent(kAnimationName);
    if (ReusablesPool* lines = FindReusablesPool(pools::kObjectWithSprite)) {
        // Each sprite leaves its parent before it goes back, so a reused one does not turn up
        // under the old container. If a pool is not found, the clear below simply drops the
        // handles.
        for (zun::ObjectPtr& line : segments_) {
            line->Detach();
            lines->Reuse(std::move(line));
        }
    }
    // The tiles go back too: a zone is rebuilt at every destroyed unit while it is shown.
    if (ReusablesPool* tiles = FindReusablesPool(pools::kSpecialAreaTiles)) {
        for (zun::ObjectPtr& tile : tiles_) {
            tile->Detach();
            tiles->Reuse(std::move(tile));
        }
    }
    segments_.clear();
    tiles_.clear();
    container_->DetachChildren();
    container_->Detach();
    container_.reset();
}

}  // namespace game
