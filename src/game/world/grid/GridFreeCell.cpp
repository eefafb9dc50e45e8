// The free-cell search of Grid: square rings outward from a start, the first footprint wholly on the grid and on free
// cells wins.
#include <cstdlib>
#include <vector>

#include "game/world/grid/Grid.h"
#include "zun/core/Debug.h"

namespace game {

namespace {

// A centre snaps per axis to the parity that puts an even footprint on an even start: odd for sizes that are a
// multiple of 4, even otherwise. The parity of a negative index is that of its absolute value.
int Snap(int centre, int size) {
    bool want_odd = size % 4 == 0;
    bool is_odd = std::abs(centre) % 2 == 1;
    return is_odd == want_odd ? centre : centre - 1;
}

// Each cell's states are read from the engine once per search.
class FreeCells {
public:
    explicit FreeCells(const Grid& grid) : grid_(grid), size_(grid.GetSize()) {
        cache_.assign(static_cast<std::size_t>(size_.i) * size_.j, kUnknown);
    }

    // Only for cells on the grid: the key is valid after the existence test.
    bool IsFree(CellIndex cell) {
        signed char& known = cache_[static_cast<std::size_t>(cell.i) + static_cast<std::size_t>(cell.j) * size_.i];
        if (known == kUnknown) {
            known = 1;
            for (char state : grid_.GetCellStates(1, cell)) {
                if (states::BlocksPlacement(state)) {
                    known = 0;
                    break;
                }
            }
        }
        return known == 1;
    }

    bool Fits(const CellsRange& footprint) {
        if (!grid_.AreCellsInRangeExist(1, footprint)) return false;
        // Start and finish first: two reads reject most occupied footprints.
        if (!IsFree(footprint.start) || !IsFree(footprint.finish)) return false;
        for (int i = footprint.start.i; i <= footprint.finish.i; ++i) {
            for (int j = footprint.start.j; j <= footprint.finish.j; ++j) {
                if (!IsFree({i, j})) return false;
            }
        }
        return true;
    }

private:
    static constexpr signed char kUnknown = -1;
    const Grid& grid_;
    CellIndex size_;
    std::vector<signed char> cache_;
};

}  // namespace

std::optional<CellIndex> Grid::GetFreeCellIndexForObjectWithSize(
    CellIndex size, std::optional<CellIndex> start, const std::function<zun::Vector()>& get_position_shift,
    bool near_last_added_unit, const std::function<bool(CellIndex centre)>& is_unwanted) const {
    zun::Assert(size.i > 0 && size.j > 0, "an object has a size");
    CellIndex s;
    if (near_last_added_unit && last_added_unit_cell_index_) {
        s = *last_added_unit_cell_index_;
    } else if (start) {
        s = *start;
    } else {
        zun::Vector shift = get_position_shift ? get_position_shift() : zun::Vector{};
        s = GetCellIndexByPosition(1, GetCentralGridPosition() - shift);
    }

    FreeCells free(*this);
    // The nearest free centre, kept for when every free one is unwanted.
    std::optional<CellIndex> first_free;
    auto try_centre = [&](CellIndex c) -> std::optional<CellIndex> {
        CellIndex p{Snap(c.i, size.i), Snap(c.j, size.j)};
        CellsRange footprint{{p.i - (size.i + 1) / 2 + 1, p.j - (size.j + 1) / 2 + 1},
                             {p.i + size.i / 2, p.j + size.j / 2}};
        if (!free.Fits(footprint)) return std::nullopt;
        if (!is_unwanted) return p;
        if (!first_free) first_free = p;
        if (is_unwanted(p)) return std::nullopt;
        return p;
    };

    if (auto found = try_centre(s)) return found;
    CellIndex grid_size = GetSize();
    for (int k = 1; k <= grid_size.i || k <= grid_size.j; ++k) {
        // The ring's border from just after its low corner, i rising, j rising, i falling, j falling: the low corner
        // (s - k, s - k) comes last.
        for (int i = s.i - k + 1; i <= s.i + k; ++i) {
            if (auto found = try_centre({i, s.j - k})) return found;
        }
        for (int j = s.j - k + 1; j <= s.j + k; ++j) {
            if (auto found = try_centre({s.i + k, j})) return found;
        }
        for (int i = s.i + k - 1; i >= s.i - k; --i) {
            if (auto found = try_centre({i, s.j + k})) return found;
        }
        for (int j = s.j + k - 1; j >= s.j - k; --j) {
            if (auto found = try_centre({s.i - k, j})) return found;
        }
    }
    return first_free;
}

}  // namespace game
