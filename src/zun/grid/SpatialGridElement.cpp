/*
 * Keeps the footprint of one grid element, its size and a state character per cell, and passes
 * changes on to the grid it is bound to. The element owns the characters, while binding and
 * unbinding go through the grid's own Impl. An element can be bound by SetGrid, or by itself
 * through JoinParentGrid, which finds the SpatialGrid component on the parent object. Edits made
 * while bound raise the grid's version or mark it dirty.
 */
#include <algorithm>

#include "zun/core/Debug.h"
#include "zun/data/DataStorage.h"
#include "zun/grid/GridInternals.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/scene/Object.h"

namespace zun {

namespace {

constexpr char kDefaultState = '%';

// Exactly size_i strings of size_j characters; one character fills them all. A short or missing row is filled out
// with its last character (or the default), so that a faulty model still gives a whole footprint.
std::vector<std::string> ShapeStates(int size_i, int size_j, std::vector<std::string> states) {
    // One character spreads over the whole footprint: size 2 x 3 with {"#"} gives {"###", "###"}.
    // A 1 x 1 element already has the right shape and passes through below.
    if (states.size() == 1 && states[0].size() == 1 && (size_i != 1 || size_j != 1))
        return std::vector<std::string>(static_cast<std::size_t>(size_i),
                                        std::string(static_cast<std::size_t>(size_j), states[0][0]));
    bool whole = states.size() == static_cast<std::size_t>(size_i) &&
                 std::all_of(states.begin(), states.end(), [size_j](const std::string& row) {
                     return row.size() == static_cast<std::size_t>(size_j);
                 });
    Assert(whole, "an element's CellsStates are SizeI strings of SizeJ characters");
    states.resize(static_cast<std::size_t>(size_i));
    for (std::string& row : states) {
        // Taken before the resize, while back() is still the row's own last character. With size_j
        // 4, "ab" becomes "abbb" and an empty row "%%%%"; a longer row is cut.
        char fill = row.empty() ? kDefaultState : row.back();
        row.resize(static_cast<std::size_t>(size_j), fill);
    }
    return states;
}

bool IsLocalCell(CellIndex size, CellIndex local) {
    return local.i >= 0 && local.j >= 0 && local.i < size.i && local.j < size.j;
}

}  // namespace

SpatialGridElement::SpatialGridElement(int size_i, int size_j, std::vector<std::string> states)
    : size_i_(std::max(size_i, 0)), size_j_(std::max(size_j, 0)), impl_(std::make_unique<Impl>(states_)) {
    Assert(size_i >= 1 && size_j >= 1, "an element covers at least one cell");
    states_ = ShapeStates(size_i_, size_j_, std::move(states));
}

SpatialGridElement::~SpatialGridElement() {
    // Unbind gets *this, so it has to run here, while the members still exist.
    if (impl_->grid) impl_->grid->GetImpl().Unbind(*this);
}

std::shared_ptr<SpatialGridElement> SpatialGridElement::FromData(Object& /*object*/, const DataStorage& data) {
    int size_i = static_cast<int>(data.GetInt("SizeI", 1));
    int size_j = static_cast<int>(data.GetInt("SizeJ", 1));
    std::vector<std::string> states;
    if (data.HasArray("CellsStates")) {
        states = data.GetValueArray("CellsStates");
    } else {
        std::string state = data.Get("State", std::string(1, kDefaultState));
        Assert(state.size() == 1, "an element's State is one character");
        // Without CellsStates a single character stands for all cells, and ShapeStates spreads it.
        // Of a longer State the first character counts; an empty one gives the default.
        states = {std::string(1, state.empty() ? kDefaultState : state[0])};
    }
    return std::make_shared<SpatialGridElement>(size_i, size_j, std::move(states));
}

char SpatialGridElement::GetCellState(CellIndex local) const {
    bool inside = IsLocalCell(GetSize(), local);
    Assert(inside, "an element's cell lies inside its size");
    return inside ? states_[static_cast<std::size_t>(local.i)][static_cast<std::size_t>(local.j)] : ' ';
}

void SpatialGridElement::SetCellState(CellIndex local, char state) {
    bool inside = IsLocalCell(GetSize(), local);
    Assert(inside, "an element's cell lies inside its size");
    // The grid reads states from here; it only needs to know that its path costs are out of date.
    if (!inside) return;
    states_[static_cast<std::size_t>(local.i)][static_cast<std::size_t>(local.j)] = state;
    if (!impl_->grid) return;
    SpatialGrid::Impl& grid = impl_->grid->GetImpl();
    // Raised even when the element has no range yet, as the states themselves have changed.
    ++grid.content_version;
    if (impl_->range) {
        // Local indices count from the range's start: start (4, 7) and local (1, 2) give grid cell
        // (5, 9). BaseCell is asked first, so CellChanged runs only for a cell it accepts.
        const int i = impl_->range->start.i + local.i;
        const int j = impl_->range->start.j + local.j;
        if (grid.BaseCell(i, j)) grid.CellChanged(i, j);
    }
}

void SpatialGridElement::SetGrid(SpatialGrid* grid) {
    if (grid) {
        grid->GetImpl().Bind(*this);
    } else if (impl_->grid) {
        impl_->grid->GetImpl().Unbind(*this);
    }
}

// Called from the getters too, so an element whose parent gets its grid after OnAdded is still
// bound at the first query. It is const for their sake, which is why Bind needs the cast. A
// removed element never joins.
void SpatialGridElement::JoinParentGrid() const {
    if (impl_->grid || IsRemoved()) return;
    Object* object = GetObject();
    Object* parent = object ? object->GetParent() : nullptr;
    if (!parent) return;
    if (auto* grid = parent->GetComponent<SpatialGrid>()) grid->GetImpl().Bind(const_cast<SpatialGridElement&>(*this));
}

SpatialGrid* SpatialGridElement::GetGrid() const {
    JoinParentGrid();
    return impl_->grid;
}

std::optional<CellIndex> SpatialGridElement::GetCell() const {
    JoinParentGrid();
    if (!impl_->grid) return std::nullopt;
    impl_->grid->GetImpl().Sync();
    // Read after Sync, so that the caller gets the cell as the grid has just settled it.
    return impl_->cell;
}

void SpatialGridElement::Refresh() {
    JoinParentGrid();
    if (impl_->grid) impl_->grid->GetImpl().Refresh(*this);
}

void SpatialGridElement::OnAdded() {
    JoinParentGrid();
}

void SpatialGridElement::OnRemoved() {
    if (impl_->grid) impl_->grid->GetImpl().Unbind(*this);
}

void SpatialGridElement::OnActiveChanged(bool /*active*/) {
    // Only a mark, so several switches in a row cost no more than one.
    if (impl_->grid) impl_->grid->GetImpl().dirty = true;
}

ZUN_COMPONENT(SpatialGridElement, "Zun::Components::SpatialGridElement")

}  // namespace zun
