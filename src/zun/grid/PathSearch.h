// The cheapest-path search behind the spatial grid, on a plain rectangle of cells. It knows nothing of elements or
// states: the grid hands it what entering each cell costs. Units call it many times a frame, so it keeps its buffers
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
    // What entering each cell costs on top of the step length, or a negative number (kClosed) when it is closed. The
    // costs lie on a field one cell wider on every side than the area, closed all round, with cell (i, j) at
    // Padded(size, i, j), so that no step needs a bounds test.
    static constexpr float kClosed = -1;
    struct Field {
        CellIndex size;
        std::span<const float> costs;
        // The dearest open cell's cost.
        float max_cost = 0;
        // Optional, by the same index: bit k set when step k of StepsFrom leads to an open cell without cutting a
        // corner. It spares the search most tests, and is ignored where the start cell itself is closed.
        std::span<const std::uint8_t> steps;
    };
    // Fills `steps` for a field: what a search would work out cell by cell, once for many searches.
    static void FindSteps(CellIndex size, std::span<const float> costs, std::vector<std::uint8_t>& steps);
    // The same for the cells around (i, j) alone, after that cell opened or closed.
    static void FindStepsAround(CellIndex size, std::span<const float> costs, std::span<std::uint8_t> steps, int i,
                                int j);
    static constexpr std::size_t Padded(CellIndex size, int i, int j) {
        return static_cast<std::size_t>(i + 1) + static_cast<std::size_t>(j + 1) * static_cast<std::size_t>(size.i + 2);
    }
    static constexpr std::size_t PaddedArea(CellIndex size) {
        return static_cast<std::size_t>(size.i + 2) * static_cast<std::size_t>(size.j + 2);
    }

    // The cheapest path inside (0, 0) .. size - 1 from `from` to the first cell that passes `is_target`. Steps go to
    // the eight neighbours; a straight step is 1 long and a diagonal one sqrt(2), and a diagonal step needs both cells
    // beside it open, so a path never cuts a corner. `from` is never closed. Item 0 is `from`; empty when `from` lies
    // outside or no target is reachable.
    //
    // `targets`, when given, are all the cells that pass `is_target`: they guide the search towards them (the answer
    // costs the same, and is found sooner). Of paths of equal cost the one found first in a fixed order wins, so the
    // same field always gives the same path.
    GridPath Find(const Field& field, CellIndex from, const std::function<bool(CellIndex)>& is_target,
                  std::span<const CellIndex> targets = {});

    // Cells taken off the queue by the last search: how much work it did.
    int GetLastVisited() const { return last_visited_; }

private:
    // 16 bytes, so that a base-sized grid's nodes stay in the cache.
    struct Node {
        double g = 0;
        // Twice the generation in which g and step were set, plus 1 once the cell is final: one compare tells both.
        std::uint32_t mark = 0;
        std::uint8_t step = 0;  // the step that led here, into kSteps
    };

    // The queue of an unguided search. Every step costs at least 1, so every cell whose cost lies below the lowest
    // queued one plus 1 is final: cells are taken a whole unit of cost at a time, from a ring of buckets.
    struct Ring {
        std::vector<std::vector<std::int32_t>> buckets;
        std::size_t used = 0;
        std::uint64_t current = 0;
        std::size_t queued = 0;
        void Reset(std::size_t size);
        void Push(double cost, std::int32_t cell);
        bool Pop(std::int32_t& cell);
        // Only from the bucket being taken: the rest of the unit of cost in which a target was found.
        bool PopInBucket(std::int32_t& cell);
    };
    // The queue of a guided search: a radix heap on estimates in fixed point, which never fall below the last one
    // taken. Bucket 0 holds the entries equal to the last one taken; bucket b those whose highest bit differing from
    // it is b - 1.
    struct Radix {
        struct Entry {
            std::uint64_t key;
            std::int32_t cell;
        };
        std::vector<Entry> buckets[65];
        std::uint64_t last = 0;
        std::size_t queued = 0;
        void Reset();
        void Push(double estimate, std::int32_t cell);
        bool Pop(std::int32_t& cell);
        bool PopInBucket(std::int32_t&) { return false; }
    };
    template <bool kWithSteps, class Queue>
    std::int32_t Run(Queue& queue, const Field& field, CellIndex from, const std::function<bool(CellIndex)>& is_target,
                     std::span<const CellIndex> targets);

    static double Heuristic(CellIndex cell, std::span<const CellIndex> targets);
    void NextGeneration(std::size_t cells);

    std::vector<Node> nodes_;
    Ring ring_;
    Radix radix_;
    std::uint32_t generation_ = 0;
    int last_visited_ = 0;
};

}  // namespace zun
