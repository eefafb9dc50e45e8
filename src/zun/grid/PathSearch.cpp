#include "zun/grid/PathSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace zun {

namespace {

constexpr double kDiagonal = std::numbers::sqrt2;
// Guiding towards many targets costs a distance per target and cell; past this many the plain search is cheaper.
constexpr std::size_t kMaxGuidingTargets = 32;
// Sums of sqrt(2) differ in their last bits by the order they were added in; such paths count as equal.
constexpr double kCostTolerance = 1e-9;

struct Step {
    int di;
    int dj;
};
// Straight steps first, then diagonals: the fixed order in which neighbours are tried.
constexpr Step kSteps[8] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

}  // namespace

bool PathSearch::Later(const Entry& a, const Entry& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.order > b.order;
}

double PathSearch::Heuristic(CellIndex cell, std::span<const CellIndex> targets) const {
    if (targets.empty() || targets.size() > kMaxGuidingTargets) return 0;
    double best = std::numeric_limits<double>::infinity();
    for (CellIndex target : targets) {
        int di = std::abs(target.i - cell.i);
        int dj = std::abs(target.j - cell.j);
        // The length of the shortest free path: diagonal steps for the shorter side, straight ones for the rest.
        double length = std::max(di, dj) + (kDiagonal - 1) * std::min(di, dj);
        best = std::min(best, length);
    }
    return best;
}

void PathSearch::NextGeneration(std::size_t cells) {
    if (nodes_.size() < cells) nodes_.resize(cells);
    if (++generation_ == 0) {
        // After four billion searches the stamps wrap: start them afresh.
        std::fill(nodes_.begin(), nodes_.end(), Node{});
        generation_ = 1;
    }
}

GridPath PathSearch::Find(CellIndex size, CellIndex from, const CellCost& cost,
                          const std::function<bool(CellIndex)>& is_target, std::span<const CellIndex> targets) {
    last_visited_ = 0;
    auto inside = [&](int i, int j) { return i >= 0 && j >= 0 && i < size.i && j < size.j; };
    if (!inside(from.i, from.j)) return {};

    // Targets off the area can never be reached and must not pull the search towards them.
    std::size_t guides = 0;
    for (CellIndex target : targets) guides += inside(target.i, target.j) ? 1 : 0;
    if (guides != targets.size()) targets = {};

    NextGeneration(static_cast<std::size_t>(size.i) * static_cast<std::size_t>(size.j));
    const std::uint32_t generation = generation_;
    auto key = [&](int i, int j) { return static_cast<std::int32_t>(i + j * size.i); };
    auto open = [&](int i, int j) {
        Node& node = nodes_[static_cast<std::size_t>(key(i, j))];
        if (node.costed != generation) {
            node.costed = generation;
            node.cost = (i == from.i && j == from.j) ? 0 : cost({i, j});
        }
        return node.cost >= 0;
    };

    queue_.clear();
    std::uint32_t order = 0;
    const std::int32_t start = key(from.i, from.j);
    {
        Node& node = nodes_[static_cast<std::size_t>(start)];
        node.g = 0;
        node.parent = -1;
        node.seen = generation;
        node.costed = generation;
        node.cost = 0;
        double h = Heuristic(from, targets);
        queue_.push_back({h, h, order++, start});
    }

    std::int32_t found = -1;
    while (!queue_.empty()) {
        std::pop_heap(queue_.begin(), queue_.end(), Later);
        const Entry entry = queue_.back();
        queue_.pop_back();
        Node& node = nodes_[static_cast<std::size_t>(entry.cell)];
        if (node.closed == generation) continue;
        node.closed = generation;
        ++last_visited_;

        const CellIndex cell{entry.cell % size.i, entry.cell / size.i};
        if (is_target(cell)) {
            found = entry.cell;
            break;
        }
        for (const Step& step : kSteps) {
            const int ni = cell.i + step.di;
            const int nj = cell.j + step.dj;
            if (!inside(ni, nj) || !open(ni, nj)) continue;
            const bool diagonal = step.di != 0 && step.dj != 0;
            if (diagonal && (!open(ni, cell.j) || !open(cell.i, nj))) continue;
            Node& next = nodes_[static_cast<std::size_t>(key(ni, nj))];
            if (next.closed == generation) continue;
            const double g = node.g + (diagonal ? kDiagonal : 1) + next.cost;
            if (next.seen == generation && g >= next.g - kCostTolerance) continue;
            next.g = g;
            next.parent = entry.cell;
            next.seen = generation;
            const double h = Heuristic({ni, nj}, targets);
            queue_.push_back({g + h, h, order++, key(ni, nj)});
            std::push_heap(queue_.begin(), queue_.end(), Later);
        }
    }
    if (found < 0) return {};

    GridPath path;
    for (std::int32_t at = found; at >= 0; at = nodes_[static_cast<std::size_t>(at)].parent)
        path.push_back({at % size.i, at / size.i});
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace zun
