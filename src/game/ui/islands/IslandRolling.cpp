/*
 * Runs an island draw as a chain of delayed steps: Roll clears the last draw, StartTileCover shows
 * the tiles at random moments, StartFlicker recolours them, Reveal builds the preview beneath, and
 * FinishRoll offers the choices once the last tile has gone. The delays live on the "Tiles" child
 * and the flicker on the screen object, so ResetIsland can stop a draw at whatever step it has
 * reached. Reveal sets island_name_ and ResetIsland clears it, so the name has to be used before
 * the reset. Unset callbacks are skipped, and an unset count reads as 0.
 */
#include "game/ui/islands/IslandRolling.h"

#include <cmath>
#include <memory>
#include <vector>

#include "game/common/InputGate.h"
#include "game/common/SceneUtilities.h"
#include "game/common/Sounds.h"
#include "game/ui/kit/PopUpAnimation.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Assertions.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Log.h"
#include "zun/core/Random.h"
#include "zun/data/Model.h"
#include "zun/math/Color.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"
#include "zun/scene/Scene.h"
#include "zun/scene/Sprite.h"

namespace game::ui {

ZUN_SCRIPT(IslandRolling)

namespace {

constexpr const char* kTilesModel = "UI/IslandRolling/Tiles";
constexpr const char* kTileModel = "UI/IslandRolling/Tile";
constexpr const char* kGridModel = "CameraAttachments/Grid";
constexpr const char* kTilesName = "Tiles";
constexpr const char* kFlickerUpdate = "TileColorUpdate";
constexpr const char* kRollSound = "Sounds/roll_island.ogg";
constexpr const char* kIslandsFolder = "Islands/Island";

constexpr zun::Color kTileColor = zun::Color::FromArgb(0xFFECECEC);
constexpr zun::Color kTileDark = zun::Color::FromArgb(0xFF0A0A0A);
constexpr zun::Color kTileDim = zun::Color::FromArgb(0xFF14140A);

// Keeps the direction and drops the length: (3, 4) becomes (0.6, 0.8). A zero vector stays zero
// instead of dividing by zero.
zun::Vector Normalised(zun::Vector v) {
    const double length = std::hypot(v.x, v.y);
    return length > 0 ? zun::Vector{v.x / length, v.y / length} : zun::Vector{};
}

// A delay of 0.1 to 1.0 s in steps of 0.1.
double RandomTileDelay() {
    return static_cast<double>(zun::GetApplication().GetRandom().Int(1, 10)) / 10;
}

// The unit records of a setting such as "Island7", read from the model "Islands/Island7". A
// setting without a model gives an empty list, so callers simply find no units.
std::vector<zun::DataPtr> SettingUnits(const std::string& setting) {
    zun::ModelManager& models = zun::GetApplication().GetModelManager();
    const std::string path = std::string("Islands/") + setting;
    if (!models.HasModel(path)) return {};
    return models.GetModel(path)->GetData()->GetDataArray("Units");
}

}  // namespace

void IslandRolling::Init(zun::Object& object) {
    Script::Init(object);
    OnButton("RollButton", &IslandRolling::Roll);
    OnButton("AddButton", &IslandRolling::Add);
    OnButton("ReplaceButton", &IslandRolling::Replace);
    OnButton("SkipButton", &IslandRolling::Skip);
    OnButton("CloseButton", &IslandRolling::CloseScreen);
}

// Binds a child's click to a member function. A missing button is logged and the others still get
// their actions.
void IslandRolling::OnButton(const char* name, void (IslandRolling::*action)()) {
    zun::ObjectPtr control = object_->GetChild(name);
    zun::Button* button = control ? control->GetComponent<zun::Button>() : nullptr;
    if (!button) {
        zun::LogError(std::string("The island rolling screen has no button ") + name);
        return;
    }
    // A raw pointer, because the handler is kept by a button on this very object; a shared pointer
    // would make the object keep itself alive.
    zun::Object* raw = control.get();
    button->SetOnClick([this, raw, action] {
        // The gate is asked at each click, not once at binding, so its answer may change while the
        // screen is open.
        if (!AllowsInput(raw)) return;
        (this->*action)();
    });
}

// No reset is needed here, since Add, Replace and CloseScreen each clear the draw as they close
// the screen.
void IslandRolling::DisplayMenu(std::function<void()> on_show_animation_finish) {
    object_->RenderSwitch().Set(true);
    object_->InputSwitch().Set(true);
    ShowPopUpAnimation(*object_, std::move(on_show_animation_finish));
    ShowReady();
}

// Sets only what is visible; the tiles, preview and name of an earlier draw are ResetIsland's
// part.
void IslandRolling::ShowReady() {
    SetButtonVisible("RollButton", true);
    SetButtonVisible("AddButton", false);
    SetButtonVisible("SkipButton", false);
    SetButtonVisible("ReplaceButton", false);
    SetRendered("BlackIsland", true);
    SetRendered("Limit", false);
}

// A child that does not exist is passed over in silence, here and in SetRendered.
void IslandRolling::SetButtonVisible(const char* name, bool visible) {
    if (zun::ObjectPtr control = object_->GetChild(name)) SetVisible(std::vector<zun::ObjectPtr>{control}, visible);
}

void IslandRolling::SetRendered(const char* name, bool rendered) {
    if (zun::ObjectPtr control = object_->GetChild(name)) control->RenderSwitch().Set(rendered);
}

int IslandRolling::IslandsQuantity() const {
    return callbacks_.GetIslandsQuantity ? callbacks_.GetIslandsQuantity() : 0;
}

void IslandRolling::Roll() {
    SetButtonVisible("RollButton", false);
    // Must come before the new cover: it removes the old "Tiles" child, which StartFlicker later
    // looks up by name.
    ResetIsland();
    Grid* grid = callbacks_.GetGrid ? callbacks_.GetGrid() : nullptr;
    // The base's grid lends only the directions of its axes, so that the cover lies along its
    // cells. Without a grid the cover is an upright square.
    StartTileCover(grid ? grid->GetCellOffsetI() : zun::Vector{1, 0},
                   grid ? grid->GetCellOffsetJ() : zun::Vector{0, 1});
}

// At kIslandsMaxQuantity the click does nothing and the screen stays open with its preview.
void IslandRolling::Add() {
    if (IslandsQuantity() >= kIslandsMaxQuantity) return;
    zun::Log("On add island button press");
    // Runs before ResetIsland, which empties the name that is passed here.
    if (callbacks_.LoadIsland && island_name_) callbacks_.LoadIsland(*island_name_);
    ResetIsland();
    if (callbacks_.OnClose) callbacks_.OnClose();
    object_->RenderSwitch().Set(false);
    object_->InputSwitch().Set(false);
}

// Unlike Add it checks no quantity, as a replacement is not an extra island. The callback gets
// only the new setting's name.
void IslandRolling::Replace() {
    zun::Log("On replace island button press");
    if (callbacks_.ReplaceIsland && island_name_) callbacks_.ReplaceIsland(*island_name_);
    ResetIsland();
    if (callbacks_.OnClose) callbacks_.OnClose();
    object_->RenderSwitch().Set(false);
    object_->InputSwitch().Set(false);
}

// Returns to the state before the draw without telling any callback.
void IslandRolling::Skip() {
    ShowReady();
    ResetIsland();
}

// Also works in the middle of a draw: the reset removes the flicker and the tiles with their
// pending actions, so no later step runs on the closed screen.
void IslandRolling::CloseScreen() {
    if (callbacks_.OnClose) callbacks_.OnClose();
    ResetIsland();
    object_->RenderSwitch().Set(false);
    object_->InputSwitch().Set(false);
}

void IslandRolling::StartTileCover(zun::Vector offset_i, zun::Vector offset_j) {
    zun::ObjectPtr tiles = zun::CreateObject(kTilesModel);
    if (!tiles) return;
    tiles->SetName(kTilesName);
    tiles->AttachTo(*object_);
    // Only the direction comes from the grid; the distance between neighbouring tiles is kTileSize
    // along both axes.
    const zun::Vector step_i = Normalised(offset_i) * kTileSize;
    const zun::Vector step_j = Normalised(offset_j) * kTileSize;
    // The cover's middle tile, (3, 3), over the island's place, whichever way the grid's axes run.
    if (zun::ObjectPtr island = object_->GetChild("BlackIsland")) {
        const double middle = (kTilesPerSide + 1) / 2;
        // Tile (i, j) stands at step_i * (i - 1) + step_j * j, so i counts from 0 steps and j from
        // 1. For five tiles a side the middle is 3: tile (3, 3) lies 2 steps along i and 3 along
        // j, exactly what is subtracted here.
        tiles->SetPosition(island->GetPosition() - step_i * (middle - 1) - step_j * middle);
    }
    // Both counters start over with each cover, since the next steps wait for them to reach an
    // exact number.
    tiles_shown_ = 0;
    tiles_gone_ = 0;
    constexpr int kTiles = kTilesPerSide * kTilesPerSide;
    for (int i = 1; i <= kTilesPerSide; ++i) {
        for (int j = 1; j <= kTilesPerSide; ++j) {
            zun::ObjectPtr tile = zun::CreateObject(kTileModel);
            if (!tile) continue;
            tile->AttachTo(*tiles);
            tile->SetPosition(step_i * static_cast<double>(i - 1) + step_j * static_cast<double>(j));
            tile->SetColor(kTileColor);
            tile->RenderSwitch().Set(false);
            zun::WeakObject weak_tile = tile;
            // The action hangs on the cover, not on the screen, so detaching the cover drops it.
            // Whichever tile happens to come last, the 25th, starts the flicker.
            tiles->AddAction(RandomTileDelay(), [this, weak_tile] {
                if (zun::ObjectPtr held = weak_tile.lock()) held->RenderSwitch().Set(true);
                if (++tiles_shown_ == kTiles) StartFlicker();
            });
        }
    }
}

// Gives each tile one of two dark colours at random on every update until kFlickerTime is used up,
// then holds the cover in one dark colour before the reveal.
void IslandRolling::StartFlicker() {
    flicker_left_ = kFlickerTime;
    auto update = object_->AddComponent<zun::CustomUpdate>(kFlickerUpdate, [this](double dt) {
        zun::ObjectPtr tiles = object_->GetChild(kTilesName);
        if (!tiles) return;
        zun::Random& random = zun::GetApplication().GetRandom();
        for (const zun::ObjectPtr& tile : tiles->GetChildren())
            tile->SetColor(random.Int(1, 25) % 2 == 0 ? kTileDark : kTileDim);
        flicker_left_ -= dt;
        // The time is taken off after the recolouring, so the tiles change colour in the last
        // update as well before they are evened out.
        if (flicker_left_ >= 0) return;
        object_->RemoveComponent(kFlickerUpdate);
        for (const zun::ObjectPtr& tile : tiles->GetChildren()) {
            tile->RenderSwitch().Set(true);
            tile->SetColor(kTileDark);
        }
        // Weak, because the action is stored on the cover itself and a strong pointer there would
        // keep the cover alive.
        zun::WeakObject weak_tiles = tiles;
        tiles->AddAction(kHoldBeforeReveal, [this, weak_tiles] {
            // The preview is built while the cover is still whole, so the falling tiles uncover a
            // finished island.
            Reveal();
            zun::ObjectPtr held = weak_tiles.lock();
            if (!held) return;
            const std::vector<zun::ObjectPtr> all = held->GetChildren();
            // The count is taken once, before any tile leaves; the children dwindle as tiles
            // detach, while tiles_gone_ climbs to this fixed number.
            const int count = static_cast<int>(all.size());
            for (const zun::ObjectPtr& tile : all) {
                zun::WeakObject weak_tile = tile;
                held->AddAction(RandomTileDelay(), [this, weak_tile, count] {
                    if (zun::ObjectPtr gone = weak_tile.lock()) gone->Detach();
                    if (++tiles_gone_ == count) FinishRoll();
                });
            }
        });
    });
    // Recolours about five times a second instead of on every frame.
    update->SetFPS(kFlickerRate);
}

// Tries the numbers in rising order and stops at the first setting with a unit whose model path
// contains kPresetResource. Numbers without a model are passed over. If none matches, the
// assertion reports it and "Island1" is the fallback.
std::string IslandRolling::FindPresetSetting() {
    for (int number = 1; number <= kIslandsAmount; ++number) {
        const std::string setting = "Island" + std::to_string(number);
        for (const zun::DataPtr& record : SettingUnits(setting))
            if (record->Get("ModelPath").find(kPresetResource) != std::string::npos) return setting;
    }
    toolbox::Assert(false, "No island setting holds the second island's resource");
    return "Island1";
}

void IslandRolling::Reveal() {
    PlayAudio(kRollSound);
    SetRendered("BlackIsland", false);
    // A base with exactly one island is about to get its second, so the draw is fixed; with any
    // other quantity one of the kIslandsAmount settings is drawn at random.
    island_name_ = IslandsQuantity() == 1
                       ? FindPresetSetting()
                       : "Island" + std::to_string(zun::GetApplication().GetRandom().Int(1, kIslandsAmount));
    zun::Log("Rolled" + *island_name_);
    BuildPreview(*island_name_);
}

// Places the setting's units on a grid of its own under "IslandContainer", so the base's grid is
// not touched. ResetIsland removes it with the container's other children.
void IslandRolling::BuildPreview(const std::string& setting) {
    zun::ObjectPtr container = object_->GetChild("IslandContainer");
    zun::ObjectPtr grid_object = container ? zun::CreateObject(kGridModel) : nullptr;
    Grid* grid = grid_object ? grid_object->GetScript<Grid>() : nullptr;
    if (!grid) return;
    grid_object->SetName("Grid");
    grid_object->AttachTo(*container);
    UnitObject first;
    for (const zun::DataPtr& record : SettingUnits(setting)) {
        const std::optional<std::string> path = record->GetString("ModelPath");
        if (!path) continue;
        const CellIndex cell{static_cast<int>(record->GetInt("I")), static_cast<int>(record->GetInt("J"))};
        UnitObject object = zun::CreateObject(*path);
        Unit* unit = object ? GetUnit(object) : nullptr;
        // A unit's component sits on a child that bears the unit's own name. A record whose object
        // lacks the unit or that component is left out, and the rest are still placed.
        zun::ObjectPtr child = object ? object->GetChild(object->GetName()) : nullptr;
        auto component = child ? GetScriptComponent<IComponent>(*child) : nullptr;
        if (!unit || !component) continue;
        // Added to the unit before the grid receives it, so that the unit is complete when it is
        // placed.
        unit->GetComponents().Add(component);
        const std::string layer = component->GetGridLayer().value_or(std::string(layers::kOnGroundBack));
        grid->AddUnit(*unit, layer, cell);
        if (!first) first = object;
    }
    // The island, the setting's first unit, sits at the container's middle.
    if (first)
        grid_object->SetPosition(grid_object->GetPosition() - container->GlobalToLocal(first->GetGlobalPosition()));
}

// With 3 islands and a limit of 4, Add is enabled, Replace is shown and "Limit" is hidden. With 4
// of 4, Add is still shown but disabled, and "Limit" appears. With a single island there is no
// Replace.
void IslandRolling::FinishRoll() {
    const int quantity = IslandsQuantity();
    const int limit = callbacks_.GetProvidedIslandsLimit ? callbacks_.GetProvidedIslandsLimit() : 0;
    SetButtonVisible("SkipButton", true);
    SetButtonVisible("AddButton", true);
    if (quantity > 1) SetButtonVisible("ReplaceButton", true);
    if (zun::ObjectPtr add = object_->GetChild("AddButton"))
        if (auto* button = add->GetComponent<zun::Button>()) button->SetEnabled(quantity < limit);
    SetRendered("Limit", quantity == limit);
}

// Can be called at any step, or with nothing drawn, as each part is removed only if it is there.
// It leaves the buttons and the "BlackIsland" rendering alone, which ShowReady sets.
void IslandRolling::ResetIsland() {
    if (zun::ObjectPtr black = object_->GetChild("BlackIsland")) {
        black->SetColor(zun::Color::White());
        black->SetAlpha(1);
    }
    object_->RemoveComponent(kAppearanceAnimationName);
    object_->RemoveComponent(kFlickerUpdate);
    // The tiles' delayed actions go with them.
    if (zun::ObjectPtr tiles = object_->GetChild(kTilesName)) tiles->Detach();
    if (zun::ObjectPtr container = object_->GetChild("IslandContainer"))
        for (const zun::ObjectPtr& child : container->GetChildren()) child->Detach();
    island_name_.reset();
}

}  // namespace game::ui
