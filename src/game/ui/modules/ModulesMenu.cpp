/*
 * Runs a scrollable menu of vehicles and modules, with an upgrade panel for the item that is
 * tapped. DisplayMenu rebuilds the items under Content and gives each unlocked one a click area,
 * which leads through ObjectClick to SelectObject and the panel. Buying an upgrade spends the
 * price, writes the new level into the player's data, then deselects and clicks the item again so
 * that the panel shows the new figures. Scrolling and selection both move Content, so
 * scroll_enabled_ is off while an item is selected. Setup has to run before DisplayMenu, as it
 * supplies the callbacks that the items read.
 */
#include "game/ui/modules/ModulesMenu.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/common/SceneUtilities.h"
#include "game/common/Shadow.h"
#include "game/common/WorldMarkers.h"
#include "game/ui/kit/ComponentHeader.h"
#include "game/ui/kit/UIComposers.h"
#include "game/ui/kit/UIFactories.h"
#include "game/ui/kit/UIManager.h"
#include "toolbox/Assertions.h"
#include "toolbox/Helpers.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/input/InputEvent.h"
#include "zun/math/Color.h"
#include "zun/scene/Application.h"
#include "zun/scene/Button.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(ModulesMenu)

namespace {

constexpr const char* kResetableContent = "ResetableContent";
constexpr const char* kObjectUI = "ObjectUI";
constexpr const char* kStandModel = "UI/ModulesMenu/Common/Stand";
constexpr const char* kUpgradeButtonModel = "UI/ModulesMenu/Common/UpgradeButton";
constexpr const char* kProgressBarModel = "UI/ModulesMenu/Common/ProgressBar";
constexpr const char* kFadeBackgroundModel = "UI/ModulesMenu/Common/FadeBackground";
constexpr const char* kHeaderModel = "UI/Common/ComponentHeader";
constexpr const char* kPlatformPictures = "UI/Common/HighResolutionComponents/Platforms/";
constexpr const char* kModulePictures = "UI/Common/HighResolutionComponents/Modules/";
constexpr const char* kAppearanceAnimation = "AppearanceAnimation";
constexpr const char* kDisappearanceAnimation = "DisappearanceAnimation";

// A locked item is drawn nearly black.
constexpr zun::Color kLockedTint = zun::Color::FromArgb(0xFF141414);
// The platforms' diagonal and the modules' rows and columns.
constexpr zun::Vector kVehiclesStart{-150, -800};
constexpr zun::Vector kVehicleStep{304.7, 175.3};
// Only the directions of these two vectors count: SpawnModules reduces them to unit length, and
// the two steps below set the distances.
constexpr zun::Vector kModuleRowDirection{240, 140};
constexpr zun::Vector kModuleColumnDirection{-220, 145};
constexpr double kModuleRowStep = 320;
constexpr double kModuleColumnStep = 288;
constexpr int kModulesPerRow = 4;
constexpr zun::Vector kModuleOnStand{-7, -58};
constexpr double kClickAreaSize = 250;
// The panel's parts, around the selected picture.
constexpr zun::Vector kSelectedShift{-200, 0};
constexpr zun::Vector kHeaderOffset{-180, -400};
constexpr zun::Vector kUpgradeButtonPosition{-100, 400};
constexpr zun::Vector kAttributesOffset{300, -250};
constexpr zun::Vector kPricePosition{250, 60};
constexpr zun::Vector kCardBarPosition{0, -170};
constexpr double kCardBarLength = 200;
constexpr double kCardBarHeightScale = 1.4;
constexpr double kCoverHold = 0.2;
constexpr double kCoverFadeIn = 0.5;
constexpr double kCoverFadeOut = 0.2;
// Left out in addition to the keys that UIManager::IsRecordAllowed hides; ConstructionDuration is
// in both lists.
constexpr std::array<std::string_view, 6> kHiddenAttributes = {
    "RequiredQuantityToUpgrade", "ClipReloadTime", "ClipSize", "ConstructionDuration", "MinRange", "RotateSpeed"};

zun::Vector Unit(zun::Vector v) {
    // A zero vector has no direction and stays zero, which avoids a division by zero.
    const double length = std::hypot(v.x, v.y);
    return length > 0 ? zun::Vector{v.x / length, v.y / length} : zun::Vector{};
}

zun::Vector ScreenCentre() {
    return zun::Application::GetScreenOriginalSize() * 0.5;
}

// Accepts a null source, so the getters below fall back to their defaults both for missing data
// and for an unknown id: level 1, maximum level 1, nothing collected.
zun::DataPtr Entry(const zun::DataPtr& source, const std::string& id) {
    return source ? source->GetData(id) : nullptr;
}

std::int64_t GetLevel(const zun::DataPtr& source, const std::string& id) {
    zun::DataPtr record = Entry(source, id);
    return record ? record->GetInt("Level", 1) : 1;
}

std::int64_t GetMaxLevel(const zun::DataPtr& source, const std::string& id) {
    zun::DataPtr entry = Entry(source, id);
    return entry ? entry->GetInt("MaxUpgradeLevel", 1) : 1;
}

std::int64_t GetCollectedCount(const zun::DataPtr& source, const std::string& id) {
    zun::DataPtr record = Entry(source, id);
    return record ? record->GetInt("Collected", 0) : 0;
}

// Levels are stored under keys such as "Level_3". A missing level is asserted, yet null can still
// be returned, so callers test the result.
zun::DataPtr GetLevelData(const zun::DataPtr& source, const std::string& id, std::int64_t level) {
    zun::DataPtr entry = Entry(source, id);
    zun::DataPtr data = entry ? entry->GetData("Level_" + std::to_string(level)) : nullptr;
    toolbox::Assert(data != nullptr, fmt::format("No data for ID:{} LEVEL:{}", id, level));
    return data;
}

void Tint(zun::Object& object, zun::Color color) {
    ForEachChildRecursively(object, [color](zun::Object& part) {
        // Parts without a sprite, such as plain containers, keep their colour.
        if (part.GetComponent<zun::Sprite>()) part.SetColor(color);
    });
}

void SetText(const zun::ObjectPtr& object, const std::string& text) {
    zun::Text* component = object ? object->GetComponent<zun::Text>() : nullptr;
    if (component) component->SetText(text);
}

}  // namespace

void ModulesMenu::Init(zun::Object& object) {
    Script::Init(object);
    if (zun::ObjectPtr exit = object.GetChild("ExitButton")) {
        if (auto* button = exit->GetComponent<zun::Button>()) button->SetOnClick([this] { OnExitButton(); });
    }
    if (zun::ObjectPtr fade = object.GetChild("Fade")) {
        // Pressing the faded backdrop closes the panel. SelectObject and DeselectObject switch the
        // backdrop's input, so it reacts only while an item is selected.
        fade->SetOnMouseDown([this](const zun::PointerEvent&) { DeselectObject(); });
    }
}

void ModulesMenu::Setup(ModulesMenuCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
    previous_mouse_position_ = {};
    velocity_ = {};
    object_->AddComponent<zun::CustomUpdate>("MenuScroller", [this](double dt) { Scroll(dt); });
}

// Only records the pointer's state; the content itself moves in Scroll, once per update. A press
// is ignored while scrolling is off, but a release is handled in either case, so that mouse_down_
// cannot stay set when an item gets selected in between.
bool ModulesMenu::OnInputEvent(const zun::InputEvent& event) {
    if (!event.IsPointer()) return false;
    pointer_ = event.position;
    if (event.kind == zun::InputEvent::Kind::MouseDown && scroll_enabled_) {
        mouse_down_ = true;
        previous_mouse_position_ = event.position;
    } else if (event.kind == zun::InputEvent::Kind::MouseUp) {
        // The last drag step becomes the starting speed of the glide. If the pointer rested before
        // the release, Scroll has already set velocity_ to zero and there is no glide.
        inertia_force_ = velocity_;
        inertia_duration_ = 0;
        mouse_down_ = false;
    }
    return false;
}

// Binds the name of a section of the player's data, so that the upgrade code can save a vehicle or
// a module through the same call. The callback is looked up when the function runs, not when it is
// made.
std::function<void(const zun::DataPtr& changed)> ModulesMenu::SetPlayerAttributeOf(std::string element) {
    return [this, element = std::move(element)](const zun::DataPtr& changed) {
        if (callbacks_.SetPlayerAttribute) callbacks_.SetPlayerAttribute(element, changed);
    };
}

void ModulesMenu::Scroll(double dt) {
    if (!scroll_enabled_) return;
    if (mouse_down_) {
        // This is the pointer's step with its sign reversed, and it is subtracted from the
        // position below, so the content follows the pointer: from x 100 to 110 the velocity is
        // -10 and the content moves by +10.
        velocity_ = previous_mouse_position_ - pointer_;
        previous_mouse_position_ = pointer_;
    } else {
        // The cap holds t at 1 once the glide is over, which keeps the velocity at zero from then
        // on.
        inertia_duration_ = std::min(inertia_duration_ + dt, kInertiaDurationMax);
        const double t = inertia_duration_ / kInertiaDurationMax;
        // The glide eases out by a square: halfway through its time a quarter of the starting
        // speed is left.
        velocity_ = inertia_force_ * ((1 - t) * (1 - t));
    }
    zun::ObjectPtr content = object_->GetChild("Content");
    if (!content) return;
    content->SetPosition(content->GetPosition() - velocity_);
    ClampContent();
}

void ModulesMenu::ClampContent() {
    zun::ObjectPtr content = object_->GetChild("Content");
    if (!content) return;
    zun::Vector at = content->GetPosition();
    // Each axis is limited by itself, so content that has reached its limit on one axis can still
    // slide along the other.
    content->SetPosition(
        {std::clamp(at.x, -kContentRangeX, kContentRangeX), std::clamp(at.y, -kContentRangeY, kContentRangeY)});
}

void ModulesMenu::DisplayMenu(std::function<void()> on_show_animation_finish) {
    zun::ObjectPtr content = object_->GetChild("Content");
    if (!content) {
        zun::LogError("The modules menu has no Content");
        return;
    }
    // All items and click areas live under this one container, so detaching it clears the old menu
    // before the new one is built.
    if (zun::ObjectPtr previous = content->GetChild(kResetableContent)) previous->Detach();
    zun::ObjectPtr fresh = zun::Object::Create(kResetableContent);
    // Attached before the items are spawned, because BindUserClick finds the container by its path
    // under Content and copies global positions.
    fresh->AttachTo(*content);
    SpawnVehicles(*fresh);
    SpawnModules(*fresh);
    ShowMenuAnimation(std::move(on_show_animation_finish));
}

// Returns the picture, not the holder. The holder carries the position and keeps shadow and
// picture together, so callers move the item through GetParent().
zun::ObjectPtr ModulesMenu::MakePicture(zun::Object& parent, const std::string& path) {
    zun::ObjectPtr holder = zun::Object::Create("Item");
    zun::ObjectPtr picture = zun::Object::Create("Picture");
    picture->AddComponent<zun::Sprite>("", path);
    // The picture takes no input itself; clicks come from the separate area that BindUserClick
    // makes.
    picture->InputSwitch().Set(false);
    // The shadow first, so that it lies behind the picture in their container.
    CreateShadowProjection(*picture, holder.get(), picture);
    picture->AttachTo(*holder);
    holder->AttachTo(parent);
    return picture;
}

void ModulesMenu::SpawnVehicles(zun::Object& content) {
    zun::ModelPtr model = object_->GetModel();
    if (!model) return;
    const zun::DataPtr player = callbacks_.GetPlayerVehiclesData ? callbacks_.GetPlayerVehiclesData() : nullptr;
    int k = 0;
    for (const std::string& id : model->GetData()->GetValueArray("Vehicles")) {
        zun::ObjectPtr picture = MakePicture(content, kPlatformPictures + id + "/1");
        // Placed before BindUserClick, which copies the picture's global position. The third
        // vehicle, k = 2, lands at (459.4, -449.4).
        picture->GetParent()->SetPosition(kVehiclesStart + kVehicleStep * static_cast<double>(k++));
        zun::DataPtr record = Entry(player, id);
        // An item with no player record counts as locked: it is darkened and gets no click area.
        if (record && record->GetBool("Unlocked", false)) {
            BindUserClick(picture, {id, SetPlayerAttributeOf("AttackPlatforms"), callbacks_.GetPlayerVehiclesData,
                                    callbacks_.GetGameVehiclesData});
        } else {
            Tint(*picture, kLockedTint);
        }
    }
}

void ModulesMenu::SpawnModules(zun::Object& content) {
    zun::ModelPtr model = object_->GetModel();
    if (!model) return;
    const zun::DataPtr player = callbacks_.GetPlayerModulesData ? callbacks_.GetPlayerModulesData() : nullptr;
    int k = 0;
    for (const std::string& id : model->GetData()->GetValueArray("Modules")) {
        zun::ObjectPtr stand = zun::CreateObject(kStandModel);
        // k is not advanced for a stand that could not be made, so it leaves no gap in the grid.
        if (!stand) continue;
        stand->AttachTo(content);
        stand->InputSwitch().Set(false);
        // Both are whole-number operations on k before the result becomes a double, so k = 5 gives
        // row 1 and column 1. That module is shifted from the stand's own position by about
        // (276.4, 161.2) for the row and (-240.5, 158.5) for the column, together (35.9, 319.7).
        const double row = k / kModulesPerRow;
        const double column = k % kModulesPerRow;
        ++k;
        stand->SetPosition(stand->GetPosition() + Unit(kModuleRowDirection) * (row * kModuleRowStep) +
                           Unit(kModuleColumnDirection) * (column * kModuleColumnStep));
        zun::ObjectPtr picture = MakePicture(*stand, kModulePictures + id);
        picture->GetParent()->SetPosition(kModuleOnStand);
        zun::DataPtr record = Entry(player, id);
        if (record && record->GetBool("Unlocked", false)) {
            BindUserClick(picture, {id, SetPlayerAttributeOf("Modules"), callbacks_.GetPlayerModulesData,
                                    callbacks_.GetGameModulesData});
        } else {
            // Tinting starts at the stand, so the stand darkens together with the module on it.
            Tint(*stand, kLockedTint);
        }
    }
}

// The area is a child of the rebuilt container and not of the picture, so it scrolls and scales
// with the content and goes away with the next DisplayMenu. It is a square of 250 centred on the
// picture, whatever the picture's shape.
void ModulesMenu::BindUserClick(const zun::ObjectPtr& picture, Item item) {
    zun::ObjectPtr content = object_->GetChild(std::string("Content->") + kResetableContent);
    if (!content) return;
    zun::ObjectPtr area = zun::Object::Create("Rect");
    area->AddComponent<zun::Rectangle>(
        "", zun::Rect{-kClickAreaSize / 2, -kClickAreaSize / 2, kClickAreaSize, kClickAreaSize});
    area->AttachTo(*content);
    area->SetGlobalPosition(picture->GetGlobalPosition());
    area->SetOnMouseDown([this](const zun::PointerEvent& event) { press_position_ = event.position; });
    // Held weakly so that the handler does not keep a picture alive after the menu has been
    // rebuilt.
    zun::WeakObject weak_picture = picture;
    area->SetOnMouseUp([this, weak_picture, item](const zun::PointerEvent& event) {
        // A release without a press on an area before it is not a tap.
        if (!press_position_) return;
        const zun::Vector moved = event.position - *press_position_;
        press_position_.reset();
        zun::ObjectPtr held = weak_picture.lock();
        // The area moves along with a drag, so the release can still land on it; the distance from
        // the press tells a tap from a scroll. Comparing squares saves the root.
        if (held && moved.x * moved.x + moved.y * moved.y < kTapDistanceSquared) ObjectClick(held, item);
    });
}

// Selecting comes first because SelectObject creates the ObjectUI panel that is looked up next and
// filled here.
void ModulesMenu::ObjectClick(const zun::ObjectPtr& picture, const Item& item) {
    SelectObject(picture);
    zun::ObjectPtr panel = object_->GetChild(std::string("Fade->") + kObjectUI);
    if (!panel) return;
    // The data is fetched anew on each click, so the second call after an upgrade reads the level
    // that was just saved.
    const zun::DataPtr player = item.player_data ? item.player_data() : nullptr;
    const zun::DataPtr game = item.game_data ? item.game_data() : nullptr;
    const std::int64_t current = GetLevel(player, item.id);
    const std::int64_t max = GetMaxLevel(game, item.id);
    const zun::DataPtr current_data = GetLevelData(game, item.id, current);
    if (!current_data) return;

    if (zun::ObjectPtr header = zun::CreateObject(kHeaderModel)) {
        header->AttachTo(*panel);
        header->SetPosition(header->GetPosition() + kHeaderOffset);
        if (auto* script = header->GetScript<ComponentHeader>()) {
            script->SetComponentName(item.id);
            script->SetComponentLevel(current);
        }
    }
    zun::ObjectPtr button_object = zun::CreateObject(kUpgradeButtonModel);
    if (!button_object) return;
    button_object->AttachTo(*panel);
    button_object->SetPosition(kUpgradeButtonPosition);
    zun::Button* button = button_object->GetComponent<zun::Button>();

    // At the top level there is no next level to compare with: the attributes are shown, the
    // button is disabled, and neither price nor card bar is made.
    if (current >= max) {
        CreateAttributeElements(*panel, *current_data, nullptr);
        if (button) button->SetEnabled(false);
        return;
    }
    // The entry of the level to be reached holds both its price and the number of cards it needs.
    const zun::DataPtr next = GetLevelData(game, item.id, current + 1);
    if (!next) return;
    const std::int64_t collected = GetCollectedCount(player, item.id);
    const std::int64_t needed = next->GetInt("RequiredQuantityToUpgrade", 0);
    const BuildCostList price = ReadUpgradeCost(*next);
    // Without the callback nothing counts as affordable, so the button stays disabled.
    const bool affordable = callbacks_.CheckIfEnoughResources && callbacks_.CheckIfEnoughResources(price).enough;
    if (button) {
        button->SetEnabled(affordable && collected >= needed);
        zun::WeakObject weak_picture = picture;
        // The price, level and card count are captured as the panel shows them, while the player's
        // data is fetched again at the click.
        button->SetOnClick([this, weak_picture, item, price, current, needed] {
            zun::ObjectPtr held = weak_picture.lock();
            if (!held) return;
            if (callbacks_.SpendResources) callbacks_.SpendResources(price);
            const zun::DataPtr source = item.player_data ? item.player_data() : nullptr;
            zun::DataPtr changed = SetCurrentLevel(source, item.id, current + 1, needed);
            if (item.on_upgrade) item.on_upgrade(changed);
            DeselectObject();
            ObjectClick(held, item);
        });
    }
    CreateAttributeElements(*panel, *current_data, next);
    CreateResourceElements(*button_object, price);
    CreateProgressBarValue(*button_object, collected, needed);
}

// Changes the given source in place and returns the same pointer, ready for on_upgrade. Cards
// beyond the number needed are kept: 12 collected with 10 needed leaves 2. Without a record for
// the id nothing is changed.
zun::DataPtr ModulesMenu::SetCurrentLevel(const zun::DataPtr& data_source, const std::string& id, std::int64_t level,
                                          std::int64_t count_for_upgrade) {
    zun::DataPtr record = Entry(data_source, id);
    if (!record) return data_source;
    record->Set("Level", level);
    record->Set("Collected", record->GetInt("Collected", 0) - count_for_upgrade);
    // Stored back under its id, so the returned source holds both changes when it is saved.
    data_source->SetData(id, record);
    return data_source;
}

// Makes one row per key of the current level, in the order GetValueKeys gives them. A null next
// means the top level.
void ModulesMenu::CreateAttributeElements(zun::Object& panel, const zun::DataStorage& current,
                                          const zun::DataPtr& next) {
    std::vector<UIRecord> records;
    for (const std::string& key : current.GetValueKeys()) {
        if (std::find(kHiddenAttributes.begin(), kHiddenAttributes.end(), key) != kHiddenAttributes.end()) continue;
        UIRecord record;
        record.factory = "Attribute";
        record.composer = "Attribute";
        record.name = key;
        const std::string text = current.Get(key);
        RecordValue value(text);
        record.value = value;
        const std::optional<double> now = value.ToNumber();
        const std::optional<double> later =
            next && next->HasValue(key) ? RecordValue(next->Get(key)).ToNumber() : std::nullopt;
        // The gain is a difference only when both levels hold numbers: "10" and "12.5" give 2.5,
        // while a text, a key absent from the next level or a null next gives 0.
        record.upgrade = now && later ? *later - *now : 0;
        records.push_back(std::move(record));
    }
    UIManager manager;
    manager.Register(std::make_shared<AttributeFactory>(), std::make_shared<AttributeComposer>());
    manager.Register(std::make_shared<UnlockIconFactory>(), std::make_shared<UnlockIconComposer>());
    std::map<std::string, zun::ObjectPtr> built = manager.CreateUI(records);
    // The entry is absent when no key produced a row, as empty compositions are not returned.
    if (auto found = built.find("Attribute"); found != built.end() && found->second) {
        found->second->AttachTo(panel);
        found->second->SetPosition(found->second->GetPosition() + kAttributesOffset);
    }
}

void ModulesMenu::CreateResourceElements(zun::Object& button, const BuildCostList& price) {
    const BuildResourceCheck check =
        callbacks_.CheckIfEnoughResources ? callbacks_.CheckIfEnoughResources(price) : BuildResourceCheck{};
    // The rows stack upwards and overlap by 5.
    zun::ObjectPtr list = MakePriceList(price, check, [](zun::Object& row, double offset) {
        // The offset grows upwards, hence the minus sign. With rows 60 high the first sits at 0
        // and returns 55, the second at -55 and returns 110, and the third at -110.
        row.SetPosition({0, -offset});
        std::optional<zun::Rect> box = row.GetBoundsWithChildren();
        return (box ? box->h : 0) + offset - 5;
    });
    if (!list) return;
    list->AttachTo(button);
    list->SetPosition(kPricePosition);
}

void ModulesMenu::CreateProgressBarValue(zun::Object& parent, std::int64_t current, std::int64_t max) {
    // If no cards are needed the bar is full, and the division by zero is avoided. Surplus cards
    // are clamped for the bar only: 12 of 10 fills it, while the text still reads 12.
    const double value = max > 0 ? std::clamp(static_cast<double>(current) / static_cast<double>(max), 0.0, 1.0) : 1.0;
    zun::ObjectPtr bar = zun::CreateObject(kProgressBarModel);
    if (!bar) return;
    bar->AttachTo(parent);
    bar->SetPosition(kCardBarPosition);
    if (zun::ObjectPtr fill = bar->GetChild("Fill")) {
        // An empty bar is hidden instead of being scaled to zero width; at 3 of 4 cards the fill
        // is 150 long.
        fill->RenderSwitch().Set(value > 0);
        if (value > 0) fill->SetScale(zun::Scale{kCardBarLength * value, kCardBarHeightScale});
    }
    SetText(bar->GetChild("TextValueCurrent"), zun::FormatNumber(static_cast<double>(current)));
    SetText(bar->GetChild("TextValueMax"), zun::FormatNumber(static_cast<double>(max)));
}

// Lifts the picture over the backdrop, opens an empty panel and moves the content so that the
// picture stands left of the centre. DeselectObject undoes these steps, so a change to one needs
// its counterpart in the other.
void ModulesMenu::SelectObject(const zun::ObjectPtr& picture) {
    zun::ObjectPtr fade = object_->GetChild("Fade");
    zun::ObjectPtr content = object_->GetChild("Content");
    if (!fade || !content) return;
    picture->InputSwitch().Set(false);
    // One above the backdrop, so the picture stays bright while the rest of the menu lies behind
    // it.
    picture->SetRenderOrder(GetEffectiveRenderOrder(*fade) + 1);
    fade->RenderSwitch().Set(true);
    fade->InputSwitch().Set(true);
    zun::ObjectPtr panel = zun::Object::Create(kObjectUI);
    panel->AttachTo(*fade);
    // Set globally so that the panel's parts keep their size whatever scale the backdrop has.
    panel->SetGlobalScale(zun::Scale{1, 1});
    content->SetScale(kSelectedScale);
    // Has to follow the scaling, which shifts the picture on the screen. The result is not
    // clamped, so an item at the edge of the menu can also reach this spot.
    PlaceContentSoThat(*picture, ScreenCentre() + kSelectedShift);
    scroll_enabled_ = false;
    selected_object_ = picture;
}

void ModulesMenu::DeselectObject() {
    zun::ObjectPtr fade = object_->GetChild("Fade");
    zun::ObjectPtr content = object_->GetChild("Content");
    if (fade)
        if (zun::ObjectPtr panel = fade->GetChild(kObjectUI)) panel->Detach();
    zun::ObjectPtr picture = selected_object_.lock();
    // The picture may be gone by now; the rest of the state is reset all the same.
    if (picture) {
        picture->InputSwitch().Set(true);
        picture->SetRenderOrder(0);
    }
    if (content) {
        content->SetScale(1);
        // Back at normal scale, the view stays on the item that was open; the clamp then pulls the
        // content into its scroll range, so an item near the edge may end up off centre.
        if (picture) PlaceContentSoThat(*picture, ScreenCentre());
        ClampContent();
    }
    if (fade) {
        fade->RenderSwitch().Set(false);
        fade->InputSwitch().Set(false);
    }
    scroll_enabled_ = true;
    // Speed left from before the selection is cleared, or the content would glide off as soon as
    // scrolling is enabled again.
    velocity_ = {};
    inertia_force_ = {};
    selected_object_.reset();
}

// Works because the picture lies inside the content and moves with it: a picture at x 500 that
// should be at 400 gives a shift of -100, applied to the whole content.
void ModulesMenu::PlaceContentSoThat(const zun::Object& picture, zun::Vector screen_point) {
    zun::ObjectPtr content = object_->GetChild("Content");
    if (!content) return;
    const zun::Vector shift = screen_point - picture.GetGlobalPosition();
    content->SetGlobalPosition(content->GetGlobalPosition() + shift);
}

void ModulesMenu::OnExitButton() {
    // While an item is open the button only closes its panel; it takes another press to leave the
    // menu.
    if (selected_object_.lock()) {
        DeselectObject();
    } else {
        Close();
    }
}

// Hides the freshly built menu behind an opaque cover, holds it for 0.2 and fades it out over 0.5.
// on_finish runs only at the end of this timeline, so it is not called when an appearance is
// already playing or the cover cannot be made.
void ModulesMenu::ShowMenuAnimation(std::function<void()> on_finish) {
    if (object_->GetComponentByName(kAppearanceAnimation)) return;
    zun::ObjectPtr cover = zun::CreateObject(kFadeBackgroundModel);
    if (!cover) return;
    cover->AttachTo(*object_);
    zun::WeakObject weak_cover = cover;
    // The component's name serves as the guard above. Its removal at the end allows the next
    // DisplayMenu to play the animation again.
    auto timeline = object_->AddComponent<zun::Timeline>(kAppearanceAnimation);
    timeline
        ->BindSetter([weak_cover](std::span<const double> values) {
            if (zun::ObjectPtr held = weak_cover.lock()) held->SetAlpha(values[0]);
        })
        .Tween(0, {1})
        .Tween(kCoverHold, {1})
        .Tween(kCoverFadeIn, {0}, zun::Easing::SineIn)
        .Call([weak_cover, finish = std::move(on_finish)] {
            if (zun::ObjectPtr held = weak_cover.lock()) held->Detach();
            if (finish) finish();
        })
        .SetRemoveOnFinish(true);
}

void ModulesMenu::Close() {
    // Further presses of the exit button during the fade are ignored, so on_close_ is not called a
    // second time by the same closing.
    if (object_->GetComponentByName(kDisappearanceAnimation)) return;
    zun::ObjectPtr cover = zun::CreateObject(kFadeBackgroundModel);
    if (!cover) return;
    cover->AttachTo(*object_);
    zun::WeakObject weak_cover = cover;
    auto timeline = object_->AddComponent<zun::Timeline>(kDisappearanceAnimation);
    timeline
        ->BindSetter([weak_cover](std::span<const double> values) {
            if (zun::ObjectPtr held = weak_cover.lock()) held->SetAlpha(values[0]);
        })
        .Tween(0, {0})
        .Tween(kCoverHold, {0})
        .Tween(kCoverFadeOut, {1})
        .Call([this, weak_cover] {
            if (zun::ObjectPtr held = weak_cover.lock()) held->Detach();
            // Copied to a local first, so that the function being run stays alive even if it
            // replaces on_close_ or releases this menu.
            std::function<void()> close = on_close_;
            if (close) close();
        })
        .SetRemoveOnFinish(true);
}

}  // namespace game::ui
