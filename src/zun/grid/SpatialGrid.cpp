/*
 * Keeps track of which elements stand in which base cells, and answers cell, state and path
 * questions from that record. Bound elements are re-read by Sync, which follows a log of watched
 * object changes and hands each affected element to Refresh and then Place. Place edits the
 * per-cell lists and logs the touched cells, from which the cached cost grids later bring
 * themselves up to date for PathSearch. Whatever reads cell contents has to call Sync first, or it
 * sees elements where they stood before their last move. Coarse resolutions are not stored in the
 * cell lists: they are worked out from base cells on each query, or held in a cost grid.
 */
#include "zun/grid/SpatialGrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "zun/core/Debug.h"
#include "zun/data/DataStorage.h"
#include "zun/grid/GridInternals.h"
#include "zun/render/DrawContext.h"
#include "zun/scene/Object.h"

namespace zun {

namespace {

// A point this close to the border between two cells (in cells) counts as on it, so that it goes to the lower index
// whatever rounding brought it there.
constexpr double kBorderTolerance = 1e-7;

// Alpha comes first in these colours: the no-land tint is red at a quarter opacity, the taken tint
// yellow at 0.35.
constexpr Color kOutlineColor{0.6, 1, 1, 1};
constexpr Color kNoLandColor{0.25, 1, 0.2, 0.2};
constexpr Color kTakenColor{0.35, 1, 0.85, 0.2};
constexpr double kOutlineWidth = 1;
// Cost grids kept at once: one per kind of unit that searches (ground, flying, and their sizes).
constexpr std::size_t kCostGrids = 4;

// The clamp stands beside the assertion so that the divisions by r further on stay defined even
// where Assert lets execution go on.
int Resolution(int r) {
    Assert(r >= 1, "a grid resolution is at least 1");
    return std::max(r, 1);
}

// Base cell index under a fractional coordinate: the nearest centre, ties to the lower index.
int NearestIndex(double coordinate) {
    // With ceil, 2.4 gives 2 and 2.6 gives 3, while a tie such as 2.5 becomes ceil(1.9999999) = 2.
    // The same holds below zero: -0.5 goes to -1, not 0.
    return static_cast<int>(std::ceil(coordinate - 0.5 - kBorderTolerance));
}

// "x y"; nothing when the text is not two numbers.
std::optional<Vector> ParsePair(std::string_view text) {
    double values[2];
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (double& value : values) {
        while (at < end && *at == ' ') ++at;
        // from_chars does not skip leading blanks itself, hence the loop before it. It also
        // ignores the locale, so the decimal sign in data is a point everywhere.
        auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc()) return std::nullopt;
        at = next;
    }
    while (at < end && *at == ' ') ++at;
    // Anything left after the second number and its trailing spaces rejects the whole text, so "30
    // 18 5" is not read as (30, 18).
    if (at != end) return std::nullopt;
    return Vector{values[0], values[1]};
}

// A missing key is normal and gives the fallback silently; text that does not parse trips the
// assertion first and then uses the same fallback.
Vector ReadOffset(const DataStorage& data, std::string_view key, Vector fallback) {
    auto text = data.GetString(key);
    if (!text) return fallback;
    auto value = ParsePair(*text);
    Assert(value.has_value(), "a grid offset is two numbers, \"x y\"");
    return value.value_or(fallback);
}

}  // namespace

std::string ToString(CellIndex cell) {
    return "[" + std::to_string(cell.i) + "," + std::to_string(cell.j) + "]";
}

SpatialGrid::SpatialGrid(int size_i, int size_j, Vector offset_i, Vector offset_j)
    : offset_i_(offset_i), offset_j_(offset_j), impl_(std::make_unique<Impl>(*this)) {
    Assert(size_i >= 0 && size_j >= 0, "a grid's size is not negative");
    impl_->size_i = std::max(size_i, 0);
    impl_->size_j = std::max(size_j, 0);
    impl_->cells.resize(static_cast<std::size_t>(impl_->size_i) * static_cast<std::size_t>(impl_->size_j));
    // The two cell steps form a 2x2 matrix, inverted once here so that GetIndexByPosition needs
    // just multiplications. With steps (-30, 18) and (30, 18) the determinant is -1080, so a is
    // -1/60, b 1/60, and c and d 1/36; the point (30, 18) then gives -0.5 + 0.5 = 0 and 0.5 + 0.5
    // = 1, cell (0, 1).
    const double determinant = offset_i.x * offset_j.y - offset_j.x * offset_i.y;
    Assert(determinant != 0, "a grid's cell steps must not be parallel");
    if (determinant != 0) {
        impl_->inverse_a = offset_j.y / determinant;
        impl_->inverse_b = -offset_i.y / determinant;
        impl_->inverse_c = -offset_j.x / determinant;
        impl_->inverse_d = offset_i.x / determinant;
    }
}

// Elements are held by plain pointer and can outlive the grid, so each is told that it has no grid
// or cells any more. The cell lists and the chain index go away with impl_, which makes a full
// Unbind needless.
SpatialGrid::~SpatialGrid() {
    for (SpatialGridElement* element : impl_->elements) {
        auto& state = element->GetImpl();
        state.grid = nullptr;
        state.cell.reset();
        state.range.reset();
        state.chain.clear();
    }
}

std::shared_ptr<SpatialGrid> SpatialGrid::FromData(Object& /*object*/, const DataStorage& data) {
    return std::make_shared<SpatialGrid>(static_cast<int>(data.GetInt("SizeI")), static_cast<int>(data.GetInt("SizeJ")),
                                         ReadOffset(data, "OffsetI", {-30, 18}), ReadOffset(data, "OffsetJ", {30, 18}));
}

// ---- Cells

CellIndex SpatialGrid::GetSize(int r) const {
    // Rounding down leaves a remainder out: 7 base cells at r = 2 make 3 coarse cells, and base
    // cell 6 belongs to none of them.
    r = Resolution(r);
    return {impl_->size_i / r, impl_->size_j / r};
}

bool SpatialGrid::IsCellExists(int r, CellIndex cell) const {
    CellIndex size = GetSize(r);
    return cell.i >= 0 && cell.j >= 0 && cell.i < size.i && cell.j < size.j;
}

bool SpatialGrid::AreCellsInRangeExist(int r, const CellsRange& range) const {
    // Two opposite corners are enough, since the grid is a rectangle and everything between two
    // cells inside it is inside too.
    return IsCellExists(r, range.start) && IsCellExists(r, range.finish);
}

CellIndex SpatialGrid::GetIndexByPosition(int r, Vector position) const {
    r = Resolution(r);
    const Impl& impl = *impl_;
    double a = impl.inverse_a * position.x + impl.inverse_c * position.y;
    double b = impl.inverse_b * position.x + impl.inverse_d * position.y;
    // The nearest base cell is found first and grouped afterwards. Dividing the raw coordinate by
    // r instead would shift the borders by half a base cell, because cell centres, not corners,
    // lie on whole numbers.
    return {FloorDivide(NearestIndex(a), r), FloorDivide(NearestIndex(b), r)};
}

// For r = 2 and coarse index 1 the result is 2 + 0.5 = 2.5, between base cells 2 and 3.
// GetIndexByPosition at r = 1 resolves that to 2, and a footprint of size 2 at 2 covers 2 to 3.
Vector SpatialGrid::GetPositionByIndex(int r, CellIndex cell) const {
    r = Resolution(r);
    // The middle of the block of base cells. For an even r it lies on a border, which the ties rule gives to the
    // block's lower middle cell: an element of size r placed there covers exactly the block.
    double i = cell.i * r + (r - 1) / 2.0;
    double j = cell.j * r + (r - 1) / 2.0;
    return offset_i_ * i + offset_j_ * j;
}

// ---- Elements

void SpatialGrid::OnAdded() {
    // Elements may have been bound before the grid had an object, so the next Sync re-reads them
    // all. Watching the children makes later attachments show up in the change log under the grid
    // object's id, which Sync looks for.
    impl_->dirty = true;
    if (Object* object = GetObject()) object->WatchChildren();
}

void SpatialGrid::OnRemoved() {
    // The loop runs over a copy because Unbind erases from impl_->elements.
    for (SpatialGridElement* element : std::vector<SpatialGridElement*>(impl_->elements)) impl_->Unbind(*element);
}

void SpatialGrid::Update(double /*dt*/) {
    impl_->Sync();
}

void SpatialGrid::Impl::Bind(SpatialGridElement& element) {
    auto& state = element.GetImpl();
    if (state.grid == &owner) return;
    // The grid object's own children come first in every cell: the land mask is made before any unit is bound.
    JoinChildren();
    // JoinChildren may just have bound this very element as a direct child; appending it again
    // would list it twice.
    if (state.grid == &owner) return;
    Append(element);
}

void SpatialGrid::Impl::JoinChildren() {
    Object* object = owner.GetObject();
    if (!object) return;
    for (const ObjectPtr& child : object->ChildrenRef()) {
        for (const ComponentPtr& component : child->ComponentsRef()) {
            auto* element = dynamic_cast<SpatialGridElement*>(component.get());
            // An element already bound to some grid is left there, so one tied to another grid on
            // purpose is not taken over.
            if (element && !element->IsRemoved() && !element->GetImpl().grid) Append(*element);
        }
    }
}

// Binds without placing: the element gets its cells at the next Sync, which the dirty flag turns
// into a full pass. The cleared chain and placed_once make Refresh treat it as new, whatever it
// held in a former grid.
void SpatialGrid::Impl::Append(SpatialGridElement& element) {
    auto& state = element.GetImpl();
    // An element belongs to one grid at a time, and must leave the old grid's cells and index
    // while its state still describes them.
    if (state.grid) state.grid->GetImpl().Unbind(element);
    state.grid = &owner;
    state.chain.clear();
    state.placed_once = false;
    state.bind_order = next_bind_order++;
    elements.push_back(&element);
    dirty = true;
}

// The order matters: Place needs the old range to find the cells to leave, and Index needs the old
// chain to find the entries to drop, so both run before the state is cleared.
void SpatialGrid::Impl::Unbind(SpatialGridElement& element) {
    auto& state = element.GetImpl();
    if (state.grid != &owner) return;
    Place(element, std::nullopt);
    Index(element, state.chain, false);
    state.grid = nullptr;
    state.chain.clear();
    std::erase(elements, &element);
}

// Files an element under each object whose move shifts it, or removes it again. A chain of ids 5,
// 3, 1 with 1 as the grid object is filed under 5 and 3. Removal must be given the same chain that
// was added, or stale pointers stay in the index.
void SpatialGrid::Impl::Index(SpatialGridElement& element, const std::vector<SpatialGridElement::Impl::Link>& chain,
                              bool add) {
    // The last link is the grid object (or 0): its own moves change nothing in its space.
    for (std::size_t k = 0; k + 1 < chain.size(); ++k) {
        if (add) {
            by_chain_object[chain[k].id].push_back(&element);
            continue;
        }
        auto found = by_chain_object.find(chain[k].id);
        if (found == by_chain_object.end()) continue;
        std::erase(found->second, &element);
        // Dropping empty entries keeps the index from growing with ids of objects that no longer
        // carry an element.
        if (found->second.empty()) by_chain_object.erase(found);
    }
}

// Positions in the change log count from its very beginning, not from the vector's front. If the
// log starts at 100 and holds 5 entries, its end is 105, and a grid that has read up to 103
// continues at index 3. When nothing is new this returns at once, which is why each query can
// afford to call it.
void SpatialGrid::Impl::Sync() {
    const std::vector<std::uint64_t>& changes = Object::GetWatchedChanges();
    const std::uint64_t start = Object::GetWatchedChangesStart();
    const std::uint64_t end = start + changes.size();
    if (!dirty && read_changes == end) return;

    // If the log has dropped entries this grid had not read, there is no telling what moved, so
    // every element is re-read.
    bool everything = dirty || read_changes < start;
    moved.clear();
    if (!everything) {
        const Object* grid_object = owner.GetObject();
        const std::uint64_t grid_id = grid_object ? grid_object->GetId() : 0;
        bool joined = false;
        for (std::size_t k = static_cast<std::size_t>(read_changes - start); k < changes.size(); ++k) {
            const std::uint64_t id = changes[k];
            if (id == grid_id) {
                // Something was attached to the grid object: a direct child joins by itself.
                if (!joined) JoinChildren();
                joined = true;
                continue;
            }
            // One moved parent can carry several elements, and an element is found once for each
            // changed object in its chain, so `moved` may hold repeats until the unique step
            // below.
            auto found = by_chain_object.find(id);
            if (found != by_chain_object.end()) moved.insert(moved.end(), found->second.begin(), found->second.end());
        }
        // JoinChildren sets dirty when it binds something. Such a newcomer is not in the index yet
        // and so not in `moved`; the full pass picks it up.
        everything = dirty;
    }
    read_changes = end;

    if (everything) {
        // A direct child of the grid object joins by itself, also one attached after its element was made.
        JoinChildren();
        // Cleared after JoinChildren, not before: binding a child sets the flag again, and the
        // next Sync would repeat the full pass for nothing.
        dirty = false;
        for (SpatialGridElement* element : elements) Refresh(*element);
        return;
    }
    // Elements enter a cell's list in the order they are refreshed. Sorting by bind order gives
    // the same order as the full pass, independent of which object happened to move first, and
    // puts repeats side by side for unique.
    std::sort(moved.begin(), moved.end(), [](const SpatialGridElement* a, const SpatialGridElement* b) {
        return a->GetImpl().bind_order < b->GetImpl().bind_order;
    });
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    // A copy: re-reading one element files it anew.
    std::vector<SpatialGridElement*> batch = moved;
    for (SpatialGridElement* element : batch) Refresh(*element);
}

// Re-reads one element's place. The chain of object ids and transform versions serves as a
// fingerprint: if it equals the stored one, nothing above the element has changed and no position
// is computed. An element without an object, on the grid object itself or outside its tree stays
// bound but holds no cells.
void SpatialGrid::Impl::Refresh(SpatialGridElement& element) {
    Impl& impl = *this;
    auto& state = element.GetImpl();
    Object* grid_object = owner.GetObject();
    Object* object = element.GetObject();

    // The chain from the element's object up to the grid object; it ends in 0 when the grid object is not above.
    auto& chain = impl.scratch_chain;
    chain.clear();
    Object* at = object;
    while (at && at != grid_object) {
        chain.push_back({at->GetId(), at->GetTransformVersion()});
        // Each object on the way up is watched, so that a later move of a parent reaches the log
        // too, not just a move of the element's own object.
        at->WatchTransform();
        at = at->GetParent();
    }
    const bool below = at && object && object != grid_object;
    chain.push_back({below ? at->GetId() : 0, 0});
    if (state.placed_once && chain == state.chain) return;
    const bool same_objects = std::equal(chain.begin(), chain.end(), state.chain.begin(), state.chain.end(),
                                         [](const auto& a, const auto& b) { return a.id == b.id; });
    // A plain move changes versions but not ids, and leaves the index as it is. Only a change of
    // parents needs refiling.
    if (!same_objects) {
        Index(element, state.chain, false);
        Index(element, chain, true);
    }
    // The swap stores the new chain and leaves the old one's buffer as scratch, so from here on
    // `chain` holds outdated links.
    std::swap(chain, state.chain);
    state.placed_once = true;

    if (!below) {
        Place(element, std::nullopt);
        return;
    }
    // The object's position in the grid object's space, through every parent's transform.
    Vector position = object->GetPosition();
    for (Object* parent = object->GetParent(); parent != grid_object; parent = parent->GetParent())
        position = parent->GetLocalTransform().Apply(position);
    Place(element, owner.GetIndexByPosition(1, position));
}

// Moves an element's footprint, or takes it off the grid when there is no centre. An element of
// size 2x2 going from cell (4, 4) to (5, 4) leaves (4, 4) and (4, 5), keeps (5, 4) and (5, 5), and
// enters (6, 4) and (6, 5). A footprint may hang over the edge: the range keeps its full extent,
// and cells for which BaseCell gives null are skipped.
void SpatialGrid::Impl::Place(SpatialGridElement& element, std::optional<CellIndex> centre) {
    Impl& impl = *this;
    auto& state = element.GetImpl();
    std::optional<CellsRange> range;
    if (centre) range = FootprintAt(*centre, element.GetSize());
    if (range == state.range) {
        state.cell = centre;
        return;
    }
    // Cells it keeps keep its place in their lists; it leaves the others and enters the new ones last.
    if (state.range) {
        const CellsRange& old = *state.range;
        for (int i = old.start.i; i <= old.finish.i; ++i) {
            for (int j = old.start.j; j <= old.finish.j; ++j) {
                if (range && range->Contains({i, j})) continue;
                if (auto* cell = impl.BaseCell(i, j)) {
                    std::erase(*cell, &element);
                    impl.CellChanged(i, j);
                }
            }
        }
    }
    if (range) {
        for (int i = range->start.i; i <= range->finish.i; ++i) {
            for (int j = range->start.j; j <= range->finish.j; ++j) {
                if (state.range && state.range->Contains({i, j})) continue;
                if (auto* cell = impl.BaseCell(i, j)) {
                    cell->push_back(&element);
                    impl.CellChanged(i, j);
                }
            }
        }
    }
    // Stored after both loops, since they compare the new range with the old one.
    state.range = range;
    state.cell = centre;
    // A cost grid built for an earlier version no longer matches and has to catch up before its
    // next use.
    ++impl.content_version;
}

std::vector<SpatialGridElement*> SpatialGrid::GetCellElements(int r, CellIndex cell) const {
    impl_->Sync();
    std::vector<SpatialGridElement*> result;
    if (!IsCellExists(r, cell)) return result;
    r = Resolution(r);
    for (int i = cell.i * r; i < cell.i * r + r; ++i) {
        for (int j = cell.j * r; j < cell.j * r + r; ++j) {
            // The dereference needs no test: a coarse cell that exists has all its base cells on
            // the grid. An element covering several of them is listed once, at its first
            // appearance.
            for (SpatialGridElement* element : *impl_->BaseCell(i, j))
                if (std::find(result.begin(), result.end(), element) == result.end()) result.push_back(element);
        }
    }
    return result;
}

std::vector<char> SpatialGrid::GetCellStates(int r, CellIndex cell) const {
    impl_->Sync();
    std::vector<char> result;
    if (!IsCellExists(r, cell)) return result;
    r = Resolution(r);
    for (int i = cell.i * r; i < cell.i * r + r; ++i) {
        for (int j = cell.j * r; j < cell.j * r + r; ++j) {
            // Unlike GetCellElements this keeps repeats: a 2x2 element filling a cell at r = 2
            // contributes four bytes.
            for (SpatialGridElement* element : *impl_->BaseCell(i, j))
                result.push_back(element->GetImpl().StateAt(i, j));
        }
    }
    return result;
}

bool SpatialGrid::HasCellState(int r, CellIndex cell, std::string_view states) const {
    impl_->Sync();
    if (!IsCellExists(r, cell)) return false;
    r = Resolution(r);
    for (int i = cell.i * r; i < cell.i * r + r; ++i) {
        for (int j = cell.j * r; j < cell.j * r + r; ++j) {
            for (SpatialGridElement* element : *impl_->BaseCell(i, j))
                if (states.find(element->GetImpl().StateAt(i, j)) != std::string_view::npos) return true;
        }
    }
    return false;
}

std::optional<CellsRange> SpatialGrid::GetElementsRange(int r, const SpatialGridElement& element) const {
    impl_->Sync();
    const auto& state = element.GetImpl();
    if (state.grid != this || !state.range) return std::nullopt;
    r = Resolution(r);
    const CellsRange& range = *state.range;
    // The range may reach off the grid, hence the rounding down for negative indices as well. At r
    // = 2, base cells 3 to 4 become coarse cells 1 to 2.
    return CellsRange{{FloorDivide(range.start.i, r), FloorDivide(range.start.j, r)},
                      {FloorDivide(range.finish.i, r), FloorDivide(range.finish.j, r)}};
}

// ---- Paths

void SpatialGrid::Impl::CellChanged(int i, int j) {
    // Enough for the moves of many searches apart; a cost grid that fell further behind is made afresh.
    constexpr std::size_t kChangedCellsKept = std::size_t{1} << 14;
    // Emptying the log moves changed_start past the dropped entries, and that is how CatchUp
    // notices that a cost grid missed some.
    if (changed_cells.size() >= kChangedCellsKept) {
        changed_start += changed_cells.size();
        changed_cells.clear();
    }
    // Cells are logged as one number, row by row: with size_i = 10, cell (3, 2) is 23, which
    // CatchUp splits into 23 % 10 = 3 and 23 / 10 = 2.
    changed_cells.push_back(static_cast<std::uint32_t>(i + j * size_i));
}

// Must agree with the full build in GetCostGrid, or a path would depend on whether the cost grid
// was patched or rebuilt.
float SpatialGrid::Impl::CoarseCost(const CostGrid& grid, int ci, int cj) const {
    // As the full build below: closed when any state closes it, else the dearest state's cost.
    const int r = grid.r;
    float cell = 0;
    for (int j = cj * r; j < cj * r + r; ++j) {
        for (int i = ci * r; i < ci * r + r; ++i) {
            for (SpatialGridElement* element : cells[static_cast<std::size_t>(i + j * size_i)]) {
                const char state = element->GetImpl().StateAt(i, j);
                if (grid.impassable && state == *grid.impassable) return PathSearch::kClosed;
                auto cost = grid.costs.find(state);
                if (cost != grid.costs.end()) cell = std::max(cell, static_cast<float>(std::max(cost->second, 0.0)));
            }
        }
    }
    return cell;
}

// Patches a cost grid from the log of changed cells. False means that it was left untouched and
// the caller should use another grid or build one.
bool SpatialGrid::Impl::CatchUp(CostGrid& grid) {
    if (grid.read < changed_start) return false;
    // The limit below counts log entries, repeats included: for 1600 coarse cells, 400 entries are
    // still patched and 401 lead to a rebuild.
    const std::size_t from = static_cast<std::size_t>(grid.read - changed_start);
    const int r = grid.r;
    const CellIndex size{size_i / r, size_j / r};
    // Past a quarter of the cells a full build is as quick.
    if ((changed_cells.size() - from) * 4 > static_cast<std::size_t>(size.i) * static_cast<std::size_t>(size.j))
        return false;
    bool lowered_max = false;
    for (std::size_t k = from; k < changed_cells.size(); ++k) {
        const int i = static_cast<int>(changed_cells[k] % static_cast<std::uint32_t>(size_i));
        const int j = static_cast<int>(changed_cells[k] / static_cast<std::uint32_t>(size_i));
        const int ci = i / r;
        const int cj = j / r;
        // Base cells past the last whole coarse cell belong to none.
        if (ci >= size.i || cj >= size.j) continue;
        float& cell = grid.cells[PathSearch::Padded(size, ci, cj)];
        const float before = cell;
        // The cost comes from what stands in the cell now, not when the entry was logged, so a
        // repeated entry finds no difference and is skipped.
        cell = CoarseCost(grid, ci, cj);
        if (cell == before) continue;
        // If the dearest cell got cheaper or closed, the maximum may sit elsewhere, and just a
        // rescan can tell. Raising a cost needs no rescan.
        if (before == grid.max_cost && cell < before) lowered_max = true;
        grid.max_cost = std::max(grid.max_cost, cell);
        // Step bits depend on which cells are open, not on their costs, so a change from cost 2 to
        // 5 leaves them valid.
        if ((before >= 0) != (cell >= 0)) PathSearch::FindStepsAround(size, grid.cells, grid.steps, ci, cj);
    }
    if (lowered_max) {
        grid.max_cost = 0;
        for (float cost : grid.cells) grid.max_cost = std::max(grid.max_cost, cost);
    }
    grid.read = changed_start + changed_cells.size();
    grid.version = content_version;
    return true;
}

// Returns the cost grid for these settings: one that is current, else one that can catch up, else
// a fresh build. Callers must have run Sync and made r at least 1. The returned spans look into
// the cached grid's own buffers, so they should be used before the next call, which may rewrite
// them.
PathSearch::Field SpatialGrid::Impl::GetCostGrid(int r, std::optional<char> impassable, const StateCosts& costs) {
    ++cost_grid_uses;
    for (CostGrid& grid : cost_grids) {
        if (grid.r == r && grid.impassable == impassable && grid.costs == costs &&
            (grid.version == content_version || CatchUp(grid))) {
            grid.last_use = cost_grid_uses;
            return {{size_i / r, size_j / r}, grid.cells, grid.max_cost, grid.steps};
        }
    }
    // Rebuild the least recently used one; its buffer keeps its size.
    if (cost_grids.size() < kCostGrids) cost_grids.emplace_back();
    CostGrid& grid = *std::min_element(cost_grids.begin(), cost_grids.end(),
                                       [](const CostGrid& a, const CostGrid& b) { return a.last_use < b.last_use; });
    grid.r = r;
    grid.impassable = impassable;
    grid.costs = costs;
    grid.version = content_version;
    // The build below reads the present contents, so everything logged so far counts as read.
    grid.read = changed_start + changed_cells.size();
    grid.last_use = cost_grid_uses;

    std::array<float, 256> table{};
    // The cast to unsigned char keeps a state above 127 from becoming a negative index where char
    // is signed. States absent from the map stay at 0.
    for (const auto& [state, cost] : costs)
        table[static_cast<unsigned char>(state)] = static_cast<float>(std::max(cost, 0.0));
    std::array<bool, 256> closes{};
    if (impassable) closes[static_cast<unsigned char>(*impassable)] = true;

    const CellIndex size{size_i / r, size_j / r};
    // All cells start closed and then the inner ones are opened, which leaves the one-cell rim
    // closed as PathSearch requires.
    grid.cells.assign(PathSearch::PaddedArea(size), PathSearch::kClosed);
    for (int cj = 0; cj < size.j; ++cj)
        for (int ci = 0; ci < size.i; ++ci) grid.cells[PathSearch::Padded(size, ci, cj)] = 0;
    // Base cells in memory order; each adds its dearest state to its coarse cell, or closes it.
    for (int j = 0; j < size.j * r; ++j) {
        for (int i = 0; i < size.i * r; ++i) {
            float& cell = grid.cells[PathSearch::Padded(size, i / r, j / r)];
            for (SpatialGridElement* element : cells[static_cast<std::size_t>(i + j * size_i)]) {
                const auto state = static_cast<unsigned char>(element->GetImpl().StateAt(i, j));
                // Closing wins whatever the order of elements: once the cell is negative, the test
                // below keeps later costs from opening it again. Without a closing state, costs 3
                // and 5 leave 5, not 8.
                if (closes[state]) {
                    cell = PathSearch::kClosed;
                } else if (cell >= 0) {
                    cell = std::max(cell, table[state]);
                }
            }
        }
    }
    grid.max_cost = 0;
    for (float cost : grid.cells) grid.max_cost = std::max(grid.max_cost, cost);
    PathSearch::FindSteps(size, grid.cells, grid.steps);
    return {size, grid.cells, grid.max_cost, grid.steps};
}

GridPath SpatialGrid::Impl::Search(int r, CellIndex from, std::optional<char> impassable, const StateCosts& costs,
                                   const std::function<bool(CellIndex)>& is_target,
                                   std::span<const CellIndex> targets) {
    Sync();
    r = Resolution(r);
    return search.Find(GetCostGrid(r, impassable, costs), from, is_target, targets);
}

GridPath SpatialGrid::GetPath(int r, CellIndex from, std::optional<char> impassable, const StateCosts& costs,
                              const std::function<bool(CellIndex)>& is_target) {
    return impl_->Search(r, from, impassable, costs, is_target, {});
}

GridPath SpatialGrid::GetPath(int r, CellIndex from, std::optional<char> impassable, const StateCosts& costs,
                              CellIndex to) {
    // A target off the grid cannot be reached, and returning here saves a search of the whole
    // reachable area.
    if (!IsCellExists(r, to)) return {};
    const CellIndex targets[] = {to};
    return impl_->Search(
        r, from, impassable, costs, [to](CellIndex cell) { return cell == to; }, targets);
}

bool SpatialGrid::IsCellOpen(int r, CellIndex cell, std::optional<char> impassable, const StateCosts& costs) {
    if (!IsCellExists(r, cell)) return false;
    // Without an impassable state no cell is closed, so neither Sync nor a cost grid is needed.
    if (!impassable) return true;
    impl_->Sync();
    r = Resolution(r);
    // The costs do not affect the answer but are part of the cache key. Passing the same ones as
    // the searches shares their grid instead of pushing another out.
    const PathSearch::Field field = impl_->GetCostGrid(r, impassable, costs);
    return field.costs[PathSearch::Padded(field.size, cell.i, cell.j)] >= 0;
}

GridPath SpatialGrid::GetPathToNearestTargetCell(int r, CellIndex from, std::optional<char> impassable,
                                                 const StateCosts& costs, const std::vector<CellIndex>& targets) {
    // Only targets on the grid can be reached; sorted, so that hundreds of them (the nearest-unit search lists
    // every cell of every unit) are quick to look up.
    std::vector<CellIndex>& kept = impl_->sorted_targets;
    kept.clear();
    for (CellIndex target : targets)
        if (IsCellExists(r, target)) kept.push_back(target);
    if (kept.empty()) return {};
    // Both unique and the binary search in is_target rely on this order. The lambda refers to the
    // shared buffer, which therefore has to stay unchanged until the search returns.
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    auto is_target = [&kept](CellIndex cell) { return std::binary_search(kept.begin(), kept.end(), cell); };
    return impl_->Search(r, from, impassable, costs, is_target, kept);
}

// ---- Debug drawing

void SpatialGrid::DebugRender(DrawContext& context, int r) {
    if (!context.renderer) return;
    impl_->Sync();
    r = Resolution(r);
    Renderer& renderer = *context.renderer;
    Object* object = GetObject();
    const Affine to_screen = object ? object->GetGlobalTransform() : context.transform;
    const CellIndex size = GetSize(r);
    const Vector step_i = offset_i_ * r;
    const Vector step_j = offset_j_ * r;
    // The corner of cell (0, 0) at r, half a base cell before the first centre on each axis.
    const Vector origin = (offset_i_ + offset_j_) * -0.5;
    auto corner = [&](int ci, int cj) { return to_screen.Apply(origin + step_i * ci + step_j * cj); };
    const double alpha = std::clamp(context.alpha, 0.0, 1.0);

    for (int ci = 0; ci < size.i; ++ci) {
        for (int cj = 0; cj < size.j; ++cj) {
            bool no_land = false;
            bool taken = false;
            for (char state : GetCellStates(r, {ci, cj})) {
                no_land = no_land || state == 'x';
                taken = taken || (state != 'x' && state != ' ');
            }
            // A cell with nothing but land, or with no element at all, gets no tint. Where both
            // flags are set, the missing land decides the colour.
            if (!no_land && !taken) continue;
            // The unit square mapped onto the cell's parallelogram.
            const Vector at = origin + step_i * ci + step_j * cj;
            // Maps (0, 0) to the cell's first corner, (1, 0) one step along i and (0, 1) one step
            // along j. With the default steps at r = 1, cell (0, 0) has corners (0, -18), (-30,
            // 0), (30, 0) and (0, 18), around its centre (0, 0).
            const Affine cell_to_grid{step_i.x, step_i.y, step_j.x, step_j.y, at.x, at.y};
            Color color = no_land ? kNoLandColor : kTakenColor;
            color.a *= alpha;
            renderer.FillRect(to_screen * cell_to_grid, Rect{0, 0, 1, 1}, color);
        }
    }
    Color outline = kOutlineColor;
    outline.a *= alpha;
    // The loops include size itself, since n cells in a row have n + 1 borders.
    for (int ci = 0; ci <= size.i; ++ci) renderer.DrawLine(corner(ci, 0), corner(ci, size.j), kOutlineWidth, outline);
    for (int cj = 0; cj <= size.j; ++cj) renderer.DrawLine(corner(0, cj), corner(size.i, cj), kOutlineWidth, outline);
}

ZUN_COMPONENT(SpatialGrid, "Zun::Components::SpatialGrid")

}  // namespace zun
