// The displays of Grid: coloured cell tiles (drag and drop shows a lifted unit's footprint with them) and the debug
// mode, in which the engine draws the cells and a text beside the pointer tells the cell, its states and its objects.
#include <algorithm>
#include <string>
#include <vector>

#include "game/world/grid/Grid.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Debug.h"
#include "zun/input/InputSystem.h"
#include "zun/render/DrawContext.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game {

namespace {

// Serves twice: as the tile's resource name under the grid's model path and as the prefix of each
// tile's object name.
constexpr std::string_view kCellTile = "CellTile";
constexpr double kTileAlpha = 0.5;
// Where the text sits beside the pointer, and the margins of its background, in screen units.
constexpr zun::Vector kTextOffset{16, 0};
constexpr zun::Vector kTextMargin{4, 2};
// Twice the text margin, so that the margin shows on both sides: a text of 100 x 30 gets a box of
// 108 x 34 and starts (4, 2) inside it.
constexpr zun::Vector kBackgroundPadding{8, 4};
constexpr zun::Color kBackgroundColor{128 / 255.0, 0, 0, 0};
constexpr zun::Color kEnabledCellsColor{1, 0, 0, 200 / 255.0};
// Colours list alpha first, so this is opaque red.
constexpr zun::Color kDefaultTileColor{1, 1, 0, 0};

// Cell (3, 12) gives "CellTile_3_12". The separator between the indices keeps (1, 23) and (12, 3)
// apart, which matters because AddCellTile finds a cell's tile by this name alone.
std::string TileName(CellIndex cell) {
    return std::string(kCellTile) + "_" + std::to_string(cell.i) + "_" + std::to_string(cell.j);
}

std::string Colored(std::string_view argb, std::string_view text) {
    return "[custom color=0x" + std::string(argb) + "]" + std::string(text) + "[/custom]";
}

}  // namespace

// The map's transparent comparison lets the lookup take a string_view without building a string.
std::optional<zun::Color> Grid::GetTileColor(std::string_view name) const {
    auto it = tile_colors_.find(name);
    if (it == tile_colors_.end()) return std::nullopt;
    return it->second;
}

// Looks the tile up by name before making one, so a second call for a cell recolours its tile
// instead of stacking another translucent one on it. The cell must be on the grid, since
// GetPositionByCellIndex asserts that.
void Grid::AddCellTile(CellIndex cell, std::optional<zun::Color> color) {
    zun::ObjectPtr tiles = GetChild(kCellsTiles);
    zun::Assert(tiles != nullptr, "the grid has its tiles' container");
    if (!tiles) return;
    std::string name = TileName(cell);
    zun::ObjectPtr tile = tiles->GetChild(name);
    if (!tile) {
        tile = zun::CreateObject(GetModelPath() + "/" + std::string(kCellTile));
        if (!tile) return;
        tile->SetName(name);
        tile->AttachTo(*tiles);
    }
    tile->SetColor(color.value_or(kDefaultTileColor));
    tile->SetPosition(GetPositionByCellIndex(1, cell));
    // Set after the colour, which carries an alpha of its own, so that tiles come out equally
    // translucent whatever colour the caller passes.
    tile->SetAlpha(kTileAlpha);
}

void Grid::AddCellTiles(const std::vector<CellIndex>& cells, zun::Color color) {
    for (CellIndex cell : cells) AddCellTile(cell, color);
}

// The range must lie wholly on the grid: a negative index trips the assertion of the walk, an
// index past the far edge that of the tile's position.
void Grid::AddCellTilesInRange(const CellsRange& range, zun::Color color) {
    ForEachCellIndex(range, [&](CellIndex cell) { AddCellTile(cell, color); });
}

// Empties the container whichever display filled it; the next AddCellTile for a cell makes its
// tile anew.
void Grid::RemoveCellsTiles() {
    if (zun::ObjectPtr tiles = GetChild(kCellsTiles)) tiles->DetachChildren();
}

// Reads the cached land flags and only adds tiles: one already shown on a cell without land stays
// until RemoveCellsTiles.
void Grid::DisplayEnabledCells() {
    ForEachCellIndex(GetGridRange(), [&](CellIndex cell) {
        if (IsCellEnabled(1, cell)) AddCellTile(cell, kEnabledCellsColor);
    });
}

void Grid::DisplayAllOccupiedCells() {
    zun::Color color = GetTileColor(kDefaultColor).value_or(kDefaultTileColor);
    for (zun::Object* object : GetAllSpatialGridObjects()) {
        std::optional<CellsRange> range = GetElementsRange(1, *object);
        if (!range) continue;
        // Only the low end is clamped. Past the far edge GetCellStates returns nothing, so no tile
        // is asked for there.
        for (int i = std::max(range->start.i, 0); i <= range->finish.i; ++i) {
            for (int j = std::max(range->start.j, 0); j <= range->finish.j; ++j) {
                for (char state : GetCellStates(1, {i, j})) {
                    if (state == states::kTroops) AddCellTile({i, j}, color);
                }
            }
        }
    }
}

void Grid::SetDebugModeEnabled(bool enabled) {
    // Without the equality test, a repeated switch-on would attach a second renderer, background
    // and text, and switching off detaches just one of each.
    if (debug_mode_suppressed_ || enabled == debug_mode_) return;
    zun::ObjectPtr ground = GetChild(layers::kGroundFront);
    zun::ObjectPtr air = GetChild(layers::kAirFront);
    zun::Assert(ground && air, "the grid has its layers");
    if (!ground || !air) return;
    if (!enabled) {
        zun::ObjectPtr renderer = ground->GetChild(kGridRenderer);
        zun::Assert(renderer != nullptr, "debug mode has its renderer");
        if (renderer) renderer->Detach();
        if (zun::ObjectPtr background = air->GetChild(kCellTextBackground)) background->Detach();
        if (zun::ObjectPtr text = air->GetChild(kDebugModeText)) text->Detach();
        debug_mode_ = false;
        return;
    }

    zun::ObjectPtr renderer = zun::Object::Create(std::string(kGridRenderer));
    // The callback lives on an object of the grid's own tree, so plain `this` is safe.
    renderer->AddComponent<zun::CustomRender>(
        "", [this](zun::DrawContext& context) { grid_component_->DebugRender(context, debug_resolution_); });
    renderer->AttachTo(*ground);

    zun::ObjectPtr background = zun::Object::Create(std::string(kCellTextBackground));
    auto sprite = background->AddComponent<zun::Sprite>("", "Common/White");
    sprite->SetHotSpot(zun::Vector{0, 0});
    background->SetColor(kBackgroundColor);
    background->AttachTo(*air);

    // Without the model's resource a plain object stands in, so that the update callback still has
    // a carrier; UpdateDebugText therefore tests for a Text component before writing.
    zun::ObjectPtr text = zun::CreateObject(GetModelPath() + "/" + std::string(kDebugModeText));
    if (!text) text = zun::Object::Create(std::string(kDebugModeText));
    // UpdateDebugText and the switch-off find the object by this name.
    text->SetName(std::string(kDebugModeText));
    text->AttachTo(*air);
    text->AddComponent<zun::CustomUpdate>("", [this](double) { UpdateDebugText(); });
    debug_mode_ = true;
}

// Run by the text object's own update, so it ends when that object is detached. The new label is
// set before the size is measured; otherwise the box would fit the previous text.
void Grid::UpdateDebugText() {
    zun::ObjectPtr air = GetChild(layers::kAirFront);
    if (!air) return;
    zun::ObjectPtr text = air->GetChild(kDebugModeText);
    zun::ObjectPtr background = air->GetChild(kCellTextBackground);
    if (!text || !background) return;
    zun::Vector pointer = zun::GetApplication().GetInputSystem().GetPosition(0);
    CellIndex cell = GetCellIndexByPosition(debug_resolution_, object_->GlobalToLocal(pointer));
    // With the pointer at (200, 100) the text goes to (220, 102) and its background to (216, 100).
    text->SetGlobalPosition(pointer + kTextOffset + kTextMargin);
    text->SetGlobalScale(zun::Scale{1, 1});
    if (auto* label = text->GetComponent<zun::Text>()) label->SetText(GetCellInfoText(debug_resolution_, cell));
    zun::Scale scale = text->GetScale();
    zun::Vector size = text->GetSizeWithChildren();
    // Takes the text's local scale back out of the measured size. Under a parent scaled by 2, the
    // global scale of 1 makes the local one 0.5, and a measured width of 50 becomes 100. A zero
    // scale is left out of the division.
    zun::Vector scaled{scale.x != 0 ? size.x / scale.x : size.x, scale.y != 0 ? size.y / scale.y : size.y};
    zun::Vector box = scaled + kBackgroundPadding;
    background->SetGlobalScale(zun::Scale{box.x, box.y});
    background->SetGlobalPosition(pointer + kTextOffset);
}

// The renderer and the text read the field anew on each call, so a change shows without toggling
// debug mode. Zero or a negative size keeps the former value.
void Grid::SetDebugModeResolution(int cell_size) {
    zun::Assert(cell_size > 0, "a resolution is at least 1");
    if (cell_size > 0) debug_resolution_ = cell_size;
}

std::string Grid::GetCellInfoText(int cell_size, CellIndex cell) const {
    std::string text = Colored("FFDDDDDD", "Index:") + " ";
    std::string index = std::to_string(cell.i) + ":" + std::to_string(cell.j);
    // Must come before the object list, because GetCellObjects asserts that the cell exists; the
    // pointer is often off the grid, and then only the index is shown, in red.
    if (!IsCellExists(cell_size, cell)) return text + Colored("FFFF4444", index);
    text += index;

    text += "\n" + Colored("FFDDDDDD", "States:");
    // Repeats are counted per base cell: at resolution 2, an element covering all four base cells
    // of the cell adds 4 to its state's count.
    std::vector<char> cell_states = GetCellStates(cell_size, cell);
    // Keeps the order of first appearance: states #, x, # are shown as # x2, then x x1.
    std::vector<char> distinct;
    for (char state : cell_states) {
        if (std::find(distinct.begin(), distinct.end(), state) == distinct.end()) distinct.push_back(state);
    }
    for (char state : distinct) {
        auto count = std::count(cell_states.begin(), cell_states.end(), state);
        text += " \"" + Colored("FFFFFF00", std::string(1, state)) + "\"" +
                Colored("FFDDDDDD", "x" + std::to_string(count));
    }

    text += "\n" + Colored("FFDDDDDD", "Objects:") + " ";
    std::vector<zun::Object*> seen;
    for (zun::Object* object : GetCellObjects(cell_size, cell)) {
        // Compares pointers, not names, so two objects with the same name are both listed while
        // one met several times appears once.
        if (std::find(seen.begin(), seen.end(), object) != seen.end()) continue;
        seen.push_back(object);
        text += "\n- " + Colored("FFCCCCFF", object->GetName().empty() ? "[]" : object->GetName());
    }
    return text;
}

}  // namespace game
