// The inner state of the spatial grid and its elements, shared by their two source files.
//
// A grid keeps, for every base cell, the elements over it in order of entry, and reads their states from the elements
// themselves, so that changing a state needs no bookkeeping. Elements are placed lazily: before answering anything,
// the grid reads the objects logged as changed since it last looked (every object of an element's chain of parents is
// watched) and re-reads only the elements whose chains hold one of them, each comparing the transform versions of its
// chain with the ones it was placed by. A change to the grid's set of elements, or a log that ran past it, makes it
// re-read them all.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "zun/grid/PathSearch.h"
#include "zun/grid/SpatialGrid.h"

namespace zun {

// Division that rounds towards minus infinity, so that cells off the grid group like the ones on it.
constexpr int FloorDivide(int value, int divisor) {
    int quotient = value / divisor;
    return (value % divisor != 0 && ((value < 0) != (divisor < 0))) ? quotient - 1 : quotient;
}

// The base cells an element of `size` covers when it stands at `centre`: centre - ceil(s/2) + 1 .. centre + floor(s/2).
constexpr CellsRange FootprintAt(CellIndex centre, CellIndex size) {
    return {{centre.i - (size.i + 1) / 2 + 1, centre.j - (size.j + 1) / 2 + 1},
            {centre.i + size.i / 2, centre.j + size.j / 2}};
}

struct SpatialGridElement::Impl {
    explicit Impl(const std::vector<std::string>& states_) : states(states_) {}
    // The element's own states, string i and character j, read by the grid without checks in its hot loops.
    const std::vector<std::string>& states;
    char StateAt(int i, int j) const {
        return states[static_cast<std::size_t>(i - range->start.i)][static_cast<std::size_t>(j - range->start.j)];
    }

    SpatialGrid* grid = nullptr;
    // Where it stands, when its object is below its grid's object.
    std::optional<CellIndex> cell;
    std::optional<CellsRange> range;
    // The object and its parents up to the grid object, by id and transform version, as last placed; the last link
    // is the grid object itself, or 0 when the object was not below it.
    struct Link {
        std::uint64_t id;
        std::uint64_t version;
        bool operator==(const Link&) const = default;
    };
    std::vector<Link> chain;
    bool placed_once = false;
    // When it was bound, among the grid's elements: moved elements are re-read in this order, as a walk of them all
    // would, so that cells list them in the same order.
    std::uint64_t bind_order = 0;
};

struct SpatialGrid::Impl {
    explicit Impl(SpatialGrid& owner_) : owner(owner_) {}

    // Brings the cells of every element whose chain changed since the last time up to date.
    void Sync();
    // Files the element under the objects of its chain, or takes it out.
    void Index(SpatialGridElement& element, const std::vector<SpatialGridElement::Impl::Link>& chain, bool add);
    void Bind(SpatialGridElement& element);
    void Unbind(SpatialGridElement& element);
    // Binds the unbound elements of the grid object's direct children.
    void JoinChildren();
    void Append(SpatialGridElement& element);
    // Re-reads one element's place, when its chain of parents changed.
    void Refresh(SpatialGridElement& element);
    // Moves an element's cells to the footprint at `centre`, or frees them.
    void Place(SpatialGridElement& element, std::optional<CellIndex> centre);
    // What entering each cell at r costs, or PathSearch::kClosed, for one set of costs: kept while nothing on the
    // grid changes, since many units of a few kinds search between two changes.
    PathSearch::Field GetCostGrid(int r, std::optional<char> impassable, const StateCosts& costs);
    GridPath Search(int r, CellIndex from, std::optional<char> impassable, const StateCosts& costs,
                    const std::function<bool(CellIndex)>& is_target, std::span<const CellIndex> targets);

    SpatialGrid& owner;
    int size_i = 0;
    int size_j = 0;
    // Base cell (i, j) at i + j * size_i.
    std::vector<std::vector<SpatialGridElement*>> cells;
    // Bound elements, in the order they were bound.
    std::vector<SpatialGridElement*> elements;
    // How far it has read the log of watched objects' changes.
    std::uint64_t read_changes = 0;
    bool dirty = true;
    // The elements filed under the id of each object of their chains (the grid object aside).
    std::unordered_map<std::uint64_t, std::vector<SpatialGridElement*>> by_chain_object;
    std::uint64_t next_bind_order = 0;
    std::vector<SpatialGridElement*> moved;
    std::vector<SpatialGridElement::Impl::Link> scratch_chain;
    PathSearch search;
    std::vector<CellIndex> sorted_targets;
    // Bumps whenever a cell's list or an element's state changes.
    std::uint64_t content_version = 0;
    // The base cells (i + j * size_i) whose list or states changed, in order, counting from `changed_start`; emptied
    // when it grows long, and then the start moves on. Cost grids catch up from it.
    std::vector<std::uint32_t> changed_cells;
    std::uint64_t changed_start = 0;
    void CellChanged(int i, int j);
    struct CostGrid {
        int r = 0;
        std::optional<char> impassable;
        StateCosts costs;
        std::uint64_t version = 0;
        // How far it has caught up with the changed cells.
        std::uint64_t read = 0;
        std::uint64_t last_use = 0;
        std::vector<float> cells;
        std::vector<std::uint8_t> steps;
        float max_cost = 0;
    };
    // Brings a cost grid of the same kind up to date from the changed cells; false when that would not pay.
    bool CatchUp(CostGrid& grid);
    // One coarse cell's cost from the states of its base cells.
    float CoarseCost(const CostGrid& grid, int ci, int cj) const;
    std::vector<CostGrid> cost_grids;
    std::uint64_t cost_grid_uses = 0;
    // The inverse of the cell steps: grid space to fractional base cell coordinates.
    double inverse_a = 0, inverse_b = 0, inverse_c = 0, inverse_d = 0;

    std::vector<SpatialGridElement*>* BaseCell(int i, int j) {
        if (i < 0 || j < 0 || i >= size_i || j >= size_j) return nullptr;
        return &cells[static_cast<std::size_t>(i + j * size_i)];
    }
};

}  // namespace zun
