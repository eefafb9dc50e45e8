// The spatial grid ("Zun::Components::SpatialGrid") on a grid object, and its elements
// ("Zun::Components::SpatialGridElement") on objects standing in cells. Cell (i, j) has its centre at
// i * OffsetI + j * OffsetJ, on a base grid (-30, 18) and (30, 18). At resolution r, coarse cell (ci, cj) groups the
// base cells ci*r .. ci*r + r - 1 on each axis. An element of size s at cell c covers c - ceil(s/2) + 1 to
// c + floor(s/2) on each axis. Elements follow their objects' positions in grid space, through all parents, at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zun/math/Vector.h"
#include "zun/scene/Component.h"

namespace zun {

struct CellIndex {
    int i = 0;
    int j = 0;
    constexpr CellIndex() = default;
    constexpr CellIndex(int i_, int j_) : i(i_), j(j_) {}
    constexpr CellIndex operator-(CellIndex o) const { return {i - o.i, j - o.j}; }
    constexpr CellIndex operator+(CellIndex o) const { return {i + o.i, j + o.j}; }
    constexpr bool operator==(const CellIndex&) const = default;
    constexpr auto operator<=>(const CellIndex&) const = default;
};

// Inclusive at both ends.
struct CellsRange {
    CellIndex start;
    CellIndex finish;
    constexpr bool operator==(const CellsRange&) const = default;
    constexpr bool Contains(CellIndex c) const {
        return c.i >= start.i && c.i <= finish.i && c.j >= start.j && c.j <= finish.j;
    }
};

// "[i,j]".
std::string ToString(CellIndex cell);

using GridPath = std::vector<CellIndex>;
// Cost of entering a cell by its state characters; a state the map omits costs 0, and so does land (" ") unless the
// map gives it a cost. A cell costs what its dearest state costs (at a coarse resolution, over all its base cells);
// a negative cost counts as 0.
using StateCosts = std::map<char, double>;

class SpatialGridElement;

class SpatialGrid : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::SpatialGrid";

    SpatialGrid(int size_i, int size_j, Vector offset_i = {-30, 18}, Vector offset_j = {30, 18});
    ~SpatialGrid() override;
    std::string_view GetTypeName() const override { return kTypeName; }

    // Cells per axis at resolution r (base cells / r, rounded down).
    CellIndex GetSize(int r = 1) const;
    Vector GetCellOffsetI() const { return offset_i_; }
    Vector GetCellOffsetJ() const { return offset_j_; }
    bool IsCellExists(int r, CellIndex cell) const;
    bool AreCellsInRangeExist(int r, const CellsRange& range) const;
    // The cell under a point of the grid object's space; floors, answers off the grid too, ties to the lower index.
    CellIndex GetIndexByPosition(int r, Vector position) const;
    // The middle of the cell's block of base cells: an element of size r placed there covers exactly the block.
    Vector GetPositionByIndex(int r, CellIndex cell) const;

    // The elements in a cell, in order of entry (the land mask first); none off the grid.
    std::vector<SpatialGridElement*> GetCellElements(int r, CellIndex cell) const;
    // One state byte per element and covered base cell, repeats kept; none off the grid.
    std::vector<char> GetCellStates(int r, CellIndex cell) const;
    // Whether any of those states is one of `states`; false off the grid.
    bool HasCellState(int r, CellIndex cell, std::string_view states) const;
    // The element's cells at resolution r, as a new range.
    std::optional<CellsRange> GetElementsRange(int r, const SpatialGridElement& element) const;

    // Cheapest path from `from` to the first cell that passes `is_target`, stepping to eight neighbours at step
    // length (1 straight, sqrt(2) diagonal, in cells) plus the cost of the cell entered, with fixed tie-breaks and no
    // corner cutting (a diagonal step needs both cells beside it open). A coarse cell with `impassable` among its
    // states is closed; without `impassable` none is. The start cell never is. Item 0 is `from`, the last the target;
    // empty when nothing is reachable or `from` is off the grid. Searches reuse their buffers.
    GridPath GetPath(int r, CellIndex from, std::optional<char> impassable, const StateCosts& costs,
                     const std::function<bool(CellIndex)>& is_target);
    // The same to one known cell: as cheap a path as GetPath with a test for `to` alone, found sooner, since the
    // search heads for it.
    GridPath GetPath(int r, CellIndex from, std::optional<char> impassable, const StateCosts& costs, CellIndex to);
    // Whether a search with these settings may enter the cell: false where `impassable` is among its states or off
    // the grid. The searches' own record of the cells answers it, kept up to date as elements move.
    bool IsCellOpen(int r, CellIndex cell, std::optional<char> impassable, const StateCosts& costs);
    // The same to the nearest of the cells listed, by path cost.
    GridPath GetPathToNearestTargetCell(int r, CellIndex from, std::optional<char> impassable, const StateCosts& costs,
                                        const std::vector<CellIndex>& targets);

    // Draws the cells at resolution r from a render callback, in the grid object's space wherever the callback sits:
    // an outline for every cell, tinted where a cell has no land (red) or holds anything but land (yellow).
    void DebugRender(DrawContext& context, int r);

    // From "SizeI", "SizeJ", "OffsetI" and "OffsetJ" ("x y"; the base grid's steps when absent).
    static std::shared_ptr<SpatialGrid> FromData(Object& object, const DataStorage& data);

    struct Impl;
    Impl& GetImpl() const { return *impl_; }

protected:
    void OnAdded() override;
    void OnRemoved() override;
    bool WantsUpdate() const override { return true; }
    void Update(double dt) override;

private:
    Vector offset_i_;
    Vector offset_j_;
    std::unique_ptr<Impl> impl_;
};

class SpatialGridElement final : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::SpatialGridElement";

    // `states`: size_i strings of size_j state characters (string i, character j); one character fills them all.
    SpatialGridElement(int size_i, int size_j, std::vector<std::string> states);
    ~SpatialGridElement() override;
    std::string_view GetTypeName() const override { return kTypeName; }

    CellIndex GetSize() const { return {size_i_, size_j_}; }
    char GetCellState(CellIndex local) const;
    void SetCellState(CellIndex local, char state);
    // Binds to a grid that is not its object's parent's (a deeper element). Detaching the object does not unbind it:
    // it takes its cells again once it is back below the grid object. A null grid unbinds it.
    void SetGrid(SpatialGrid* grid);
    SpatialGrid* GetGrid() const;
    // The base cell it stands at, when placed.
    std::optional<CellIndex> GetCell() const;
    // Re-reads its object's place now. The grid does so itself before it answers anything (when some transform or
    // the tree changed since) and every frame.
    void Refresh();

    // From "SizeI", "SizeJ" and either "State" (one character for every cell) or the array "CellsStates"; with
    // neither, every cell holds "%".
    static std::shared_ptr<SpatialGridElement> FromData(Object& object, const DataStorage& data);

    struct Impl;
    Impl& GetImpl() const { return *impl_; }

protected:
    void OnAdded() override;
    void OnRemoved() override;
    void OnActiveChanged(bool active) override;

private:
    // A direct child of a grid object belongs to that grid as soon as anyone looks: at once when it is added there,
    // or when it, or the grid, is next asked anything.
    void JoinParentGrid() const;

    int size_i_;
    int size_j_;
    std::vector<std::string> states_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zun
