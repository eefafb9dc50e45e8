#include "zun/grid/PathSearch.h"

#include <algorithm>
#include <bit>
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
// Guided queue keys are estimates in 1/65536 of a step: whole numbers keep the radix heap's buckets few and short.
constexpr double kKeyScale = 65536;
// Past this dearest cell the ring of unit buckets grows too long to walk, and the radix heap takes over.
constexpr float kMaxRingCost = 4096;

struct Step {
    int di;
    int dj;
};
// Straight steps first, then diagonals: the fixed order in which neighbours are tried.
constexpr Step kSteps[8] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {-1, -1}, {1, -1}};

int BucketOf(std::uint64_t key, std::uint64_t last) {
    return key == last ? 0 : 64 - std::countl_zero(key ^ last);
}

}  // namespace

// ---- Queues

void PathSearch::Ring::Reset(std::size_t size) {
    for (std::size_t k = 0; k < used; ++k) buckets[k].clear();
    if (buckets.size() < size) buckets.resize(size);
    used = size;
    current = 0;
    queued = 0;
}

[[gnu::always_inline]] inline void PathSearch::Ring::Push(double cost, std::int32_t cell) {
    buckets[static_cast<std::uint64_t>(cost) % used].push_back(cell);
    ++queued;
}

[[gnu::always_inline]] inline bool PathSearch::Ring::Pop(std::int32_t& cell) {
    if (queued == 0) return false;
    while (buckets[current % used].empty()) ++current;
    return PopInBucket(cell);
}

[[gnu::always_inline]] inline bool PathSearch::Ring::PopInBucket(std::int32_t& cell) {
    auto& bucket = buckets[current % used];
    if (bucket.empty()) return false;
    cell = bucket.back();
    bucket.pop_back();
    --queued;
    return true;
}

void PathSearch::Radix::Reset() {
    for (auto& bucket : buckets) bucket.clear();
    last = 0;
    queued = 0;
}

void PathSearch::Radix::Push(double estimate, std::int32_t cell) {
    // Rounding may put an estimate a hair below the last one taken; it is then taken next.
    const auto scaled = static_cast<std::uint64_t>(std::max(estimate, 0.0) * kKeyScale);
    const std::uint64_t key = std::max(scaled, last);
    buckets[BucketOf(key, last)].push_back({key, cell});
    ++queued;
}

bool PathSearch::Radix::Pop(std::int32_t& cell) {
    if (queued == 0) return false;
    if (buckets[0].empty()) {
        int first = 1;
        while (buckets[first].empty()) ++first;
        // The smallest key of the first non-empty bucket becomes the last one taken; its entries spread below it.
        std::vector<Entry>& spread = buckets[first];
        std::uint64_t smallest = spread.front().key;
        for (const Entry& entry : spread) smallest = std::min(smallest, entry.key);
        last = smallest;
        for (const Entry& entry : spread) buckets[BucketOf(entry.key, last)].push_back(entry);
        spread.clear();
    }
    // Of equal estimates the one queued last goes first: it heads on along the latest line rather than fanning out
    // over every path of the same cost.
    cell = buckets[0].back().cell;
    buckets[0].pop_back();
    --queued;
    return true;
}

// ---- Search

double PathSearch::Heuristic(CellIndex cell, std::span<const CellIndex> targets) {
    double best = std::numeric_limits<double>::infinity();
    for (CellIndex target : targets) {
        int di = std::abs(target.i - cell.i);
        int dj = std::abs(target.j - cell.j);
        // The length of the shortest free path: diagonal steps for the shorter side, straight ones for the rest.
        double length = std::max(di, dj) + (kDiagonal - 1) * std::min(di, dj);
        best = std::min(best, length);
    }
    return targets.empty() ? 0 : best;
}

void PathSearch::NextGeneration(std::size_t cells) {
    if (nodes_.size() < cells) nodes_.resize(cells);
    if (++generation_ >= (1U << 31)) {
        // After two billion searches the marks wrap: start them afresh.
        std::fill(nodes_.begin(), nodes_.end(), Node{});
        generation_ = 1;
    }
}

namespace {

std::uint8_t StepsFrom(CellIndex size, std::span<const float> costs, std::size_t here) {
    const int stride = size.i + 2;
    auto open = [&](std::size_t cell) { return costs[cell] >= 0; };
    std::uint8_t mask = 0;
    for (int k = 0; k < 8; ++k) {
        const Step& step = kSteps[k];
        if (!open(here + static_cast<std::size_t>(step.di + step.dj * stride))) continue;
        if (k >= 4 && (!open(here + static_cast<std::size_t>(step.di)) ||
                       !open(here + static_cast<std::size_t>(step.dj * stride))))
            continue;
        mask = static_cast<std::uint8_t>(mask | (1U << k));
    }
    return mask;
}

}  // namespace

void PathSearch::FindSteps(CellIndex size, std::span<const float> costs, std::vector<std::uint8_t>& steps) {
    steps.assign(PaddedArea(size), 0);
    if (costs.size() < steps.size()) return;
    for (int j = 0; j < size.j; ++j) {
        for (int i = 0; i < size.i; ++i) {
            const std::size_t here = Padded(size, i, j);
            steps[here] = StepsFrom(size, costs, here);
        }
    }
}

void PathSearch::FindStepsAround(CellIndex size, std::span<const float> costs, std::span<std::uint8_t> steps, int i,
                                 int j) {
    if (costs.size() < PaddedArea(size) || steps.size() < PaddedArea(size)) return;
    for (int nj = std::max(j - 1, 0); nj <= std::min(j + 1, size.j - 1); ++nj) {
        for (int ni = std::max(i - 1, 0); ni <= std::min(i + 1, size.i - 1); ++ni) {
            const std::size_t here = Padded(size, ni, nj);
            steps[here] = StepsFrom(size, costs, here);
        }
    }
}

template <bool kWithSteps, class Queue>
std::int32_t PathSearch::Run(Queue& queue, const Field& field, CellIndex from,
                             const std::function<bool(CellIndex)>& is_target, std::span<const CellIndex> targets) {
    const std::uint32_t seen_mark = generation_ * 2;
    const std::uint32_t final_mark = seen_mark + 1;
    const int stride = field.size.i + 2;
    const std::span<const float> costs = field.costs;
    const auto start = static_cast<std::int32_t>(Padded(field.size, from.i, from.j));
    std::int32_t offsets[8];
    for (int k = 0; k < 8; ++k) offsets[k] = kSteps[k].di + kSteps[k].dj * stride;
    auto open = [&](std::int32_t cell) { return costs[static_cast<std::size_t>(cell)] >= 0 || cell == start; };

    Node& first = nodes_[static_cast<std::size_t>(start)];
    first.g = 0;
    first.mark = seen_mark;
    queue.Push(Heuristic(from, targets), start);

    std::int32_t found = -1;
    std::int32_t here = 0;
    while (found < 0 ? queue.Pop(here) : queue.PopInBucket(here)) {
        Node& node = nodes_[static_cast<std::size_t>(here)];
        if (node.mark == final_mark) continue;
        node.mark = final_mark;
        ++last_visited_;

        const CellIndex cell{here % stride - 1, here / stride - 1};
        if (is_target(cell)) {
            // Cells taken together are all final; of the targets among them the cheapest wins, the first on a tie.
            if (found < 0 || node.g < nodes_[static_cast<std::size_t>(found)].g - kCostTolerance) found = here;
            continue;
        }
        if (found >= 0) continue;
        const double g_here = node.g;
        unsigned allowed = kWithSteps ? field.steps[static_cast<std::size_t>(here)] : 0xFFU;
        while (allowed != 0) {
            const auto k = static_cast<std::uint32_t>(std::countr_zero(allowed));
            allowed &= allowed - 1;
            const std::int32_t next_cell = here + offsets[k];
            const bool diagonal = k >= 4;
            if (!kWithSteps) {
                if (!open(next_cell)) continue;
                if (diagonal && (!open(here + kSteps[k].di) || !open(here + kSteps[k].dj * stride))) continue;
            }
            Node& next = nodes_[static_cast<std::size_t>(next_cell)];
            if (next.mark == final_mark) continue;
            const bool seen = next.mark == seen_mark;
            const double cost = next_cell == start ? 0 : costs[static_cast<std::size_t>(next_cell)];
            const double g = g_here + (diagonal ? kDiagonal : 1) + cost;
            if (seen && g >= next.g - kCostTolerance) continue;
            next.g = g;
            next.mark = seen_mark;
            next.step = static_cast<std::uint8_t>(k);
            queue.Push(g + Heuristic({cell.i + kSteps[k].di, cell.j + kSteps[k].dj}, targets), next_cell);
        }
    }
    return found;
}

GridPath PathSearch::Find(const Field& field, CellIndex from, const std::function<bool(CellIndex)>& is_target,
                          std::span<const CellIndex> targets) {
    last_visited_ = 0;
    const CellIndex size = field.size;
    auto inside = [&](CellIndex cell) { return cell.i >= 0 && cell.j >= 0 && cell.i < size.i && cell.j < size.j; };
    if (!inside(from) || field.costs.size() < PaddedArea(size)) return {};
    // Targets off the area can never be reached and must not pull the search towards them; too many cost more to
    // measure than they save.
    if (targets.size() > kMaxGuidingTargets || !std::all_of(targets.begin(), targets.end(), inside)) targets = {};

    NextGeneration(PaddedArea(size));
    const bool with_steps = field.steps.size() >= PaddedArea(size) && field.costs[Padded(size, from.i, from.j)] >= 0;
    std::int32_t found = -1;
    if (targets.empty() && field.max_cost <= kMaxRingCost) {
        // A step moves a cell at most sqrt(2) + max_cost buckets ahead of the one being taken.
        ring_.Reset(static_cast<std::size_t>(kDiagonal + std::max(field.max_cost, 0.0F)) + 2);
        found = with_steps ? Run<true>(ring_, field, from, is_target, targets)
                           : Run<false>(ring_, field, from, is_target, targets);
    } else {
        radix_.Reset();
        found = with_steps ? Run<true>(radix_, field, from, is_target, targets)
                           : Run<false>(radix_, field, from, is_target, targets);
    }
    if (found < 0) return {};

    const int stride = size.i + 2;
    const auto start = static_cast<std::int32_t>(Padded(size, from.i, from.j));
    // Walked back twice, to count and then to fill, so that the answer is the search's one allocation.
    auto back = [&](std::int32_t at) {
        const Step& step = kSteps[nodes_[static_cast<std::size_t>(at)].step];
        return at - (step.di + step.dj * stride);
    };
    std::size_t length = 1;
    for (std::int32_t at = found; at != start; at = back(at)) ++length;
    GridPath path(length);
    std::int32_t at = found;
    for (std::size_t k = length - 1;; --k) {
        path[k] = {at % stride - 1, at / stride - 1};
        if (k == 0) break;
        at = back(at);
    }
    return path;
}

}  // namespace zun
