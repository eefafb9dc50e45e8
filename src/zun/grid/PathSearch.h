// The cheapest-path search behind the spatial grid, on a plain rectangle of cells. It knows nothing of elements or
// states: the grid tells it what entering a cell costs. Units call it many times a frame, so it keeps its buffers
// from one search to the next and allocates nothing once they have grown to the largest area searched.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "zun/grid/SpatialGrid.h"

namespace zun {

class PathSearch {
public:
    // What entering a cell costs on top of the step length, or a negative number (kClosed) when the cell is closed.
    // Asked at most once per cell and search.
    using CellCost = std::function<double(CellIndex)>;
    static constexpr double kClosed = -1;

    // The cheapest path inside (0, 0) .. size - 1 from `from` to the first cell that passes `is_target`. Steps go to
    // the eight neighbours; a straight step is 1 long and a diagonal one sqrt(2), and a diagonal step needs both cells
    // beside it open, so a path never cuts a corner. `from` is never closed. Item 0 is `from`; empty when `from` lies
    // outside or no target is reachable.
    //
    // `targets`, when given, are all the cells that pass `is_target`: they guide the search towards them (the answer
    // is the same, found sooner). Of paths of equal cost the one found first in a fixed order wins, so the same grid
    // always gives the same path.
    GridPath Find(CellIndex size, CellIndex from, const CellCost& cost, const std::function<bool(CellIndex)>& is_target,
                  std::span<const CellIndex> targets = {});

    // Cells taken off the queue by the last search: how much work it did.
    int GetLastVisited() const { return last_visited_; }

private:
    struct Node {
        double g = 0;
        double cost = 0;
        std::int32_t parent = -1;
        std::uint32_t seen = 0;    // generation in which g and parent were set
        std::uint32_t closed = 0;  // generation in which it was taken off the queue
        std::uint32_t costed = 0;  // generation in which cost was asked
    };
    struct Entry {
        double f;
        double h;
        std::uint32_t order;
        std::int32_t cell;
    };
    static bool Later(const Entry& a, const Entry& b);

    double Heuristic(CellIndex cell, std::span<const CellIndex> targets) const;
    void NextGeneration(std::size_t cells);

    std::vector<Node> nodes_;
    std::vector<Entry> queue_;
    std::uint32_t generation_ = 0;
    int last_visited_ = 0;
};

}  // namespace zun
