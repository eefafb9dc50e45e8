/*
 * Shows a row of platform cards under category tabs and turns a tap on a card into a build order.
 * `Setup` stores the game's callbacks and makes the tabs; it has to run before `DisplayMenu`,
 * which selects the first tab. Selecting a tab rebuilds the card row for its category, and each
 * available card carries its scheme, price and resource check. A tap takes these to `Buy`, which
 * closes the menu, tests for space and then pays at once or offers a gem purchase. Click handlers
 * hold weak references and do nothing once their menu or card is gone.
 */
#include "game/ui/buildmenu/BuildMenu.h"

#include "game/ui/buildmenu/CardRow.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "game/common/InputGate.h"
#include "game/common/Scrolling.h"
#include "game/ui/kit/UIComposers.h"
#include "game/ui/kit/UIFactories.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/unit/ParametersEditor.h"
#include "game/units/services/Mining.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "toolbox/TextFunctions.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Debug.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/data/Localization.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(BuildMenuTab)
ZUN_SCRIPT(BuildMenu)

namespace {

constexpr const char* kBackground = "Background";
constexpr const char* kScrollContainer = "ScrollContainer";
// The arrow steps down one level: the cards' parent is the child "Container" of "ScrollContainer".
constexpr const char* kContainer = "ScrollContainer->Container";
constexpr const char* kTabModel = "UI/BuildMenu/BuildMenuTab";
constexpr const char* kCardModel = "UI/BuildMenu/ItemTemplate";
constexpr const char* kAvailableFace = "UI/BuildMenu/ItemTemplate/Card/Available";
constexpr const char* kNotAvailableFace = "UI/BuildMenu/ItemTemplate/Card/NotAvailable";
constexpr const char* kEditButton = "UI/BuildMenu/ButtonEdit";
// The parameters sheet stands in the middle of the design screen.
constexpr zun::Vector kEditorCentre{1024, 768};
constexpr const char* kAppearanceAnimation = "AppearanceAnimation";
constexpr const char* kHovercraft = "Hovercraft";
constexpr const char* kMine = "Mine";
constexpr const char* kPlayerResource = "PlayerResource";
constexpr double kAppearanceTime = 0.5;
constexpr double kPopUpStep = 0.13;
constexpr double kPopUpTime = 1.3;
constexpr double kScrollExtentPerCard = 1.17 * BuildMenu::kCardWidth;
// Cards stand one card width apart, but each takes presses over 1.16 widths, so the areas of
// neighbours overlap by 0.16 of a width and leave no gap between cards.
constexpr double kCardHitWidth = BuildMenu::kCardWidth * 1.16;
// Screen y grows downwards: the tabs stand in a row under the cards, each card hangs down from its origin, and its
// price rows stack upwards from the block's lowest row.
constexpr zun::Vector kFirstTabOffset{-1120, 550};
// Tab i stands at x = -1120 + (i + 1) * 560: -560 for i = 0, 0 for i = 1, 560 for i = 2.
constexpr double kTabStep = 560;
constexpr zun::Vector kCostBlockPosition{-60, 310};
constexpr zun::Vector kEditButtonShift{0, 100};

// With no input handler installed, input is allowed; otherwise the handler decides for the given
// object.
bool AllowsInput(zun::Object* object) {
    InputHandler* gate = GetInputHandler();
    return !gate || gate->AllowsInput(object);
}

// A key without a text is returned as it stands, so a platform that has no translation shows its
// raw name and not an empty caption.
std::string Localized(const std::string& key) {
    zun::Localization& texts = zun::GetApplication().GetLocalization();
    return texts.Has(key) ? texts.GetWord(key) : key;
}

void SetText(const zun::ObjectPtr& object, const std::string& text) {
    if (auto* component = object ? object->GetComponent<zun::Text>() : nullptr) component->SetText(text);
}

void SetShown(const zun::ObjectPtr& object, bool shown) {
    if (!object) return;
    object->RenderSwitch().Set(shown);
    object->InputSwitch().Set(shown);
}

}  // namespace

// ---- BuildMenuTab

void BuildMenuTab::Setup(std::function<void()> on_click, std::function<void()> reset_all_tabs) {
    on_click_ = std::move(on_click);
    reset_all_tabs_ = std::move(reset_all_tabs);
    // "Default" is the face of an unselected tab and also its click target. `Enable` switches it
    // off together with its input, so a click on the selected tab doesn't rebuild the row again.
    zun::ObjectPtr face = object_->GetChild("Default");
    if (!face) return;
    zun::WeakObject tab = object_->GetPtr();
    face->SetOnMouseUp([tab](const zun::PointerEvent&) {
        zun::ObjectPtr self = tab.lock();
        if (!self || !AllowsInput(self.get())) return;
        if (auto* script = self->GetScript<BuildMenuTab>()) script->Enable();
    });
}

// Gives the tab its unselected look and makes it clickable again.
void BuildMenuTab::Reset() {
    SetShown(object_->GetChild("Default"), true);
    zun::ObjectPtr text = object_->GetChild("Text");
    if (auto* caption = text ? text->GetComponent<zun::Text>() : nullptr) caption->SetColor(kUnselectedColor);
}

void BuildMenuTab::Enable() {
    // The object and this script outlive the row's rebuild that the click runs.
    zun::ObjectPtr keep = object_->GetPtr();
    // The reset covers this tab too, so it has to come before the tab takes its selected look
    // below. The other way round, no tab would look selected.
    if (reset_all_tabs_) {
        const std::function<void()> reset = reset_all_tabs_;
        reset();
    }
    if (on_click_) {
        // Runs from a copy, so that the function stays whole even if the handler sets this tab up
        // anew.
        const std::function<void()> click = on_click_;
        click();
    }
    SetShown(object_->GetChild("Default"), false);
    zun::ObjectPtr text = object_->GetChild("Text");
    if (auto* caption = text ? text->GetComponent<zun::Text>() : nullptr) caption->SetColor(kSelectedColor);
}

// ---- BuildMenu

void BuildMenu::Setup(BuildMenuCallbacks callbacks) {
    callbacks_ = std::move(callbacks);
    if (zun::ObjectPtr background = object_->GetChild(kBackground)) {
        zun::WeakObject weak = background;
        zun::WeakObject menu = object_->GetPtr();
        // The gate is asked about the background itself, so a handler can let the cards through
        // and still block closing the menu.
        background->SetOnMouseUp([weak, menu](const zun::PointerEvent&) {
            zun::ObjectPtr self = menu.lock();
            zun::ObjectPtr back = weak.lock();
            if (!self || !back || !AllowsInput(back.get())) return;
            if (auto* script = self->GetScript<BuildMenu>()) script->CloseMenu();
        });
    }
    SetupCategoryTabs();
}

void BuildMenu::SetupCategoryTabs() {
    // Earlier tabs are taken off first, so that a second `Setup` replaces them instead of adding
    // another set.
    for (const zun::ObjectPtr& tab : tabs_) tab->Detach();
    tabs_.clear();
    zun::WeakObject menu = object_->GetPtr();
    for (std::size_t i = 0; i < kBuildMenuTabs.size(); ++i) {
        // The category does three jobs: it names the tab object, is its caption, and is the key
        // under which the model lists the tab's platforms.
        const std::string category = kBuildMenuTabs[i];
        zun::ObjectPtr tab = zun::CreateObject(kTabModel);
        // A tab that can't be made is skipped. Its place stays free, because positions come from
        // i.
        if (!tab) continue;
        tab->SetName(category);
        SetText(tab->GetChild("Text"), category);
        tab->AttachTo(*object_);
        tab->SetPosition(kFirstTabOffset + zun::Vector{static_cast<double>(i + 1) * kTabStep, 0});
        auto* script = tab->GetScript<BuildMenuTab>();
        // Selection runs through the tab's script, so a tab model that brings none gets one here.
        if (!script) {
            auto added = std::make_shared<BuildMenuTab>();
            tab->SetScript(added);
            script = added.get();
        }
        script->Setup(
            [menu, category]() {
                zun::ObjectPtr self = menu.lock();
                if (auto* build_menu = self ? self->GetScript<BuildMenu>() : nullptr)
                    build_menu->DisplayPlatformsByCategory(category);
            },
            [menu]() {
                zun::ObjectPtr self = menu.lock();
                auto* build_menu = self ? self->GetScript<BuildMenu>() : nullptr;
                if (!build_menu) return;
                // Loops over a copy, which keeps its own references to the tabs even if `tabs_`
                // changes meanwhile.
                for (const zun::ObjectPtr& each : std::vector<zun::ObjectPtr>(build_menu->tabs_))
                    if (auto* tab_script = each->GetScript<BuildMenuTab>()) tab_script->Reset();
            });
        tabs_.push_back(tab);
    }
}

// The model's "Platforms" data holds one array of platform names per category. A missing model or
// "Platforms" entry gives an empty list.
std::vector<std::string> BuildMenu::GetPlatformsOfTab(const std::string& category) const {
    zun::ModelPtr model = object_->GetModel();
    zun::DataPtr platforms = model ? model->GetData()->GetData("Platforms") : nullptr;
    return platforms ? platforms->GetValueArray(category) : std::vector<std::string>{};
}

// Each opening selects the first tab again and so rebuilds its cards, which makes their resource
// checks as fresh as the opening. The fade then runs over the finished row.
void BuildMenu::DisplayMenu(std::function<void()> on_show_animation_finish) {
    object_->RenderSwitch().Set(true);
    object_->InputSwitch().Set(true);
    if (!tabs_.empty())
        if (auto* first = tabs_.front()->GetScript<BuildMenuTab>()) first->Enable();
    ShowMenuAnimation(std::move(on_show_animation_finish));
}

void BuildMenu::ShowMenuAnimation(std::function<void()> on_show_animation_finish) {
    // While a fade is still running, a further call ends here: the fade goes on and the new
    // callback is not taken.
    if (object_->GetComponentByName(kAppearanceAnimation)) return;
    zun::Object* menu = object_;
    auto timeline = object_->AddComponent<zun::Timeline>(kAppearanceAnimation);
    // Alpha goes from 0 to 1 in 0.5 s, then the callback runs. The timeline removes itself at the
    // end, which frees its name for the check above at the next opening.
    timeline->BindSetter([menu](std::span<const double> values) { menu->SetAlpha(values[0]); })
        .Tween(0, {0})
        .Tween(kAppearanceTime, {1})
        .Call([finish = std::move(on_show_animation_finish)]() {
            if (finish) finish();
        })
        .SetRemoveOnFinish(true);
}

void BuildMenu::CloseMenu() {
    // The menu is hidden, not detached: its tabs, cards and callbacks stay for the next
    // `DisplayMenu`.
    object_->RenderSwitch().Set(false);
    object_->InputSwitch().Set(false);
    if (on_close_) {
        // Runs from a copy, so that the handler may set a new `on_close_` during the call.
        const std::function<void()> close = on_close_;
        close();
    }
}

void BuildMenu::OnChildMouseDown(zun::Object& target, const zun::PointerEvent&) {
    zun::ObjectPtr container = object_->GetChild(kContainer);
    // A drag starts only from a press in the card row, so pressing a tab or the background doesn't
    // scroll. A release on any child ends it.
    if (scrolling_ && container && IsInCardRow(target, *container)) scrolling_->SetDraggingMode(true);
}

void BuildMenu::OnChildMouseUp(zun::Object&, const zun::PointerEvent&) {
    if (scrolling_) scrolling_->SetDraggingMode(false);
}

void BuildMenu::DisplayPlatformsByCategory(const std::string& category) {
    const std::vector<BuildCardEntry> entries = CreateCardEntries(GetPlatformsOfTab(category), callbacks_);
    zun::ObjectPtr container = object_->GetChild(kContainer);
    if (!container) {
        zun::LogError("The build menu has no card container");
        return;
    }
    ClearCardRow(*container);
    // Positions count from 1, so the first card stands one card width to the right of the
    // container's origin.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (zun::ObjectPtr card = CreateCard(entries[i], static_cast<int>(i) + 1)) card->AttachTo(*container);

    // Set up after the cards and with the number of entries, so that the scrolling belongs to the
    // new row and not to the one just cleared.
    if (zun::ObjectPtr scroll = object_->GetChild(kScrollContainer))
        scrolling_ = ScrollCardRow(*scroll, *container, kScrollExtentPerCard, entries.size());
}

zun::ObjectPtr BuildMenu::CreateCard(const BuildCardEntry& entry, int position) {
    const std::string name = entry.scheme.platform.value_or("");
    const BuildCostList price = GetCardPrice(entry);
    // A snapshot for the price list and the tap handler; `Buy` asks again before it spends.
    const BuildResourceCheck check =
        callbacks_.CheckIfEnoughResources ? callbacks_.CheckIfEnoughResources(price) : BuildResourceCheck{};

    zun::ObjectPtr card = zun::CreateObject(kCardModel);
    if (!card) return nullptr;
    card->SetName(name);
    card->SetPosition({position * kCardWidth, 0});
    card->AddComponent<zun::Rectangle>("", zun::Rect{0, 0, kCardHitWidth, kCardHeight});

    if (zun::ObjectPtr holder = card->GetChild("PlatformHolder")) {
        // The unit on the card comes with live click handlers: the card takes every tap over it.
        holder->InputSwitch().Set(false);
        SetupCatalogueUnit(*holder, entry);
    }
    const std::string shown_name = Localized(name);
    SetText(card->GetChild("TextContainer->Name"), shown_name);
    SetText(card->GetChild("TextContainer->Description"), shown_name + " Platform");

    if (zun::ObjectPtr face_parent = card->GetChild("Card")) {
        if (zun::ObjectPtr face = zun::CreateObject(entry.is_available ? kAvailableFace : kNotAvailableFace))
            face->AttachTo(*face_parent);
    }
    // The tap handler goes to available cards alone, so the others can't be bought: they show
    // their reason and a grey unit in place of price, power and building time.
    if (entry.is_available) {
        MakeTappable(*card, entry, price, check);
        AddPriceList(*card, price, check);
        zun::ObjectPtr power = card->GetChild("TextContainer->PowerConsumption");
        if (power) power->SetVisible(true);
        SetText(card->GetChild("TextContainer->PowerConsumption->Text"), zun::FormatNumber(entry.required_power));
        zun::ObjectPtr duration = card->GetChild("TextContainer->Duration");
        if (duration) duration->SetVisible(true);
        // A level without data, or data without "ConstructionDuration", counts as 0 seconds.
        const double seconds = entry.level_data ? entry.level_data->GetFloat("ConstructionDuration", 0) : 0;
        SetText(card->GetChild("TextContainer->Duration->Text"), toolbox::GetTimeString(seconds));
    } else {
        if (zun::ObjectPtr holder = card->GetChild("PlatformHolder")) {
            // `SetupCatalogueUnit` has already attached the unit to this holder. The shader goes
            // on the rotation state, which carries the large picture, or on the whole unit when
            // there is no such state.
            for (const zun::ObjectPtr& unit : holder->GetChildren()) {
                Unit* script = GetUnit(*unit);
                auto platform = script ? script->GetPlatform() : nullptr;
                auto* rotation = platform ? platform->GetService<Service_Rotation>() : nullptr;
                zun::ObjectPtr state = rotation ? rotation->GetState() : nullptr;
                zun::Object* target = state ? state.get() : unit.get();
                zun::DataPtr config = zun::DataStorage::Create();
                config->Set("Path", "Grayscale");
                config->Set("ShaderType", "2");
                target->AddComponentPtr(zun::Shader::FromData(*target, *config), "");
            }
        }
        SetText(card->GetChild("TextContainer->NotAvailable"), entry.reason);
    }

    // In debug mode each card also gets an edit button. The editor it opens is attached to the
    // menu and not to the card, so it outlives a rebuild of the row.
    if (zun::GetApplication().IsInDebugMode()) {
        if (zun::ObjectPtr edit = zun::CreateObject(kEditButton)) {
            edit->AttachTo(*card);
            edit->SetPosition(edit->GetPosition() + kEditButtonShift);
            zun::WeakObject menu = object_->GetPtr();
            edit->SetOnMouseUp([menu, name](const zun::PointerEvent&) {
                zun::ObjectPtr parent = menu.lock();
                zun::ObjectPtr editor = parent ? zun::CreateObject(ParametersEditor::kModelPath) : nullptr;
                auto* script = editor ? editor->GetScript<ParametersEditor>() : nullptr;
                if (!script) return;
                editor->AttachTo(*parent);
                // Placed after attaching, because a global position depends on the parent.
                editor->SetGlobalPosition(kEditorCentre);
                script->EditPlatformParameters(name);
            });
        }
    }

    // The cards start one after another: the first gets a delay of 0, the fourth 3 * 0.13 = 0.39.
    AddCardPopUp(*card, kPopUpStep * (position - 1), kPopUpTime);
    return card;
}

// Puts a real unit, built by the game's callback, on the card and swaps its platform picture for
// the high-resolution one. Without the callback or a unit the holder stays as it is; without a
// rotation state the unit keeps its own picture.
void BuildMenu::SetupCatalogueUnit(zun::Object& holder, const BuildCardEntry& entry) {
    if (!callbacks_.CreatePlatformWithModules) return;
    zun::ObjectPtr unit = callbacks_.CreatePlatformWithModules(entry.scheme);
    if (!unit) return;
    unit->AttachTo(holder);
    const std::string name = entry.scheme.platform.value_or("");
    Unit* script = GetUnit(*unit);
    auto platform = script ? script->GetPlatform() : nullptr;
    auto* rotation = platform ? platform->GetService<Service_Rotation>() : nullptr;
    if (zun::ObjectPtr state = rotation ? rotation->GetState() : nullptr) {
        const std::string path = "UI/Common/HighResolutionComponents/Platforms/" + name + "/_1";
        zun::Sprite* sprite = state->GetComponent<zun::Sprite>();
        // A state that has a sprite just gets the new path. One drawn by child objects loses them
        // first, or they would show together with the large picture.
        if (sprite) {
            sprite->SetPath(path);
        } else {
            state->DetachChildren();
            sprite = state->AddComponent<zun::Sprite>("", path).get();
        }
        // Size and hot spot set for the former picture don't suit the new one, so both are reset
        // before the draw size is read.
        sprite->SetSize(std::nullopt);
        sprite->SetHotSpot(zun::Vector{0, 0});
        const zun::Vector size = sprite->GetDrawSize();
        state->SetAnchor(size / 2);
        // The longer side is brought to one card width: a 700 x 350 picture is scaled by
        // kCardWidth / 700, about the centre set above. The mine keeps its scale, and a picture of
        // size zero is skipped to avoid dividing by zero.
        const double larger = std::max(size.x, size.y);
        if (name != kMine && larger > 0) state->SetScale(kCardWidth / larger);
    }
    // On the card the unit is there to be looked at: with updates off it stands still.
    unit->UpdateSwitch().Set(false);
    SetupSpecialItemDisplaying(*unit);
}

void BuildMenu::AddPriceList(zun::Object& card, const BuildCostList& price, const BuildResourceCheck& check) {
    // The lambda puts an element at minus the offset it is given and returns the offset for the
    // next one. Offsets 0 and kRowHeight give y = 0 and y = -kRowHeight, one row higher on the
    // screen.
    zun::ObjectPtr list = MakePriceList(price, check, [](zun::Object& element, double offset) {
        element.SetPosition({0, -offset});
        return offset + kRowHeight;
    });
    zun::ObjectPtr cost = card.GetChild("TextContainer->Cost");
    if (!cost || !list) return;
    list->AttachTo(*cost);
    list->SetPosition(kCostBlockPosition);
}

void BuildMenu::MakeTappable(zun::Object& card, const BuildCardEntry& entry, const BuildCostList& price,
                             const BuildResourceCheck& check) {
    zun::WeakObject weak_card = card.GetPtr();
    zun::WeakObject menu = object_->GetPtr();
    // The handlers capture copies, because the entries built in `DisplayPlatformsByCategory` are
    // gone by the time a card is pressed.
    const UnitScheme scheme = entry.scheme;
    card.SetOnMouseDown([weak_card, menu, scheme, price, check](const zun::PointerEvent& down) {
        zun::ObjectPtr self = weak_card.lock();
        if (!self) return;
        const zun::Vector pressed = down.position;
        // Each press installs the release that belongs to it.
        self->SetOnMouseUp([weak_card, menu, scheme, price, check, pressed](const zun::PointerEvent& up) {
            zun::ObjectPtr card_object = weak_card.lock();
            zun::ObjectPtr menu_object = menu.lock();
            if (!card_object || !menu_object) return;
            card_object->SetOnMouseUp({});
            const zun::Vector travel = up.position - pressed;
            // A press on a card can also drag the row, so a release far from the press is a scroll
            // and not a purchase. A move of (30, 40) counts as 50; a distance equal to kTapTravel
            // is already too far for a tap.
            if (std::hypot(travel.x, travel.y) >= kTapTravel) return;
            if (!AllowsInput(card_object.get())) return;
            if (auto* build_menu = menu_object->GetScript<BuildMenu>()) build_menu->Buy(scheme, price, check);
        });
    });
}

// Closes the menu and orders the tapped platform. Space is tested before anything is paid, so a
// refusal costs nothing. With enough resources the price is spent and the order confirmed at once;
// otherwise confirming is left to the gem purchase's callback.
void BuildMenu::Buy(const UnitScheme& scheme, const BuildCostList& price, const BuildResourceCheck& shown) {
    // Holds the menu while the callbacks below run, since one of them, `on_close_` for instance,
    // could drop the last other reference.
    zun::ObjectPtr keep = object_->GetPtr();
    // The card's check is as old as the card: a purchase paid since (a gem window's, confirmed while the menu was
    // open) may have spent what it counted on, and spending by it would take a holding below zero.
    const BuildResourceCheck check =
        callbacks_.CheckIfEnoughResources ? callbacks_.CheckIfEnoughResources(price) : shown;
    CloseMenu();
    const std::string name = scheme.platform.value_or("");
    // The size is looked up by platform and level; a platform without a known size is tested as 1
    // x 1.
    const std::optional<GridSize> size =
        GetUnitSize(fmt::format("Units/_Components/Platforms/{}/{}", name, scheme.level));
    // A hovercraft is ordered without looking for a free place. For other platforms a missing
    // callback counts as no space.
    const bool has_space =
        name == kHovercraft || (callbacks_.HasAvailableSpaceForUnit &&
                                callbacks_.HasAvailableSpaceForUnit(size.value_or(GridSize{1, 1})).has_value());
    if (!has_space) {
        if (callbacks_.OnNotEnoughSpaceForUnit) callbacks_.OnNotEnoughSpaceForUnit();
        return;
    }
    OnConstructionConfirm confirm = on_construction_confirm_;
    if (check.enough) {
        if (callbacks_.SpendResources) callbacks_.SpendResources(price);
        if (confirm) confirm(BuildOrder{scheme, true, price});
        return;
    }
    // Both callbacks are needed to price the missing part and offer the purchase. Without them the
    // tap ends with the menu closed and nothing spent.
    if (!callbacks_.GetGemCostByMissingResources || !callbacks_.OnNotEnoughResources) return;
    const auto [gems, gem_cost] = callbacks_.GetGemCostByMissingResources(check.missing.value_or(BuildCostList{}));
    // The order records what it cost in both forms. If 100 are needed and 60 are at hand, the gem
    // cost stands for the missing 40, and `charged` lists that cost followed by the 60.
    BuildCostList charged = gem_cost;
    if (check.available) charged.insert(charged.end(), check.available->begin(), check.available->end());
    auto spend = callbacks_.SpendResources;
    const GemPurchase purchase{.item = name, .missing = check.missing.value_or(BuildCostList{})};
    // The callback captures copies and not the menu, so it can run at any later time. It spends
    // the resources at hand; the gem cost is passed to `OnNotEnoughResources` and isn't spent
    // here.
    callbacks_.OnNotEnoughResources(gems, gem_cost, purchase, [spend, confirm, scheme, check, charged]() {
        if (check.available && spend) spend(*check.available);
        if (confirm) confirm(BuildOrder{scheme, true, charged});
    });
}

// Adds the mined resource's cube to an extractor shown in the catalogue; a unit without a mining
// service is left unchanged.
void SetupSpecialItemDisplaying(zun::Object& unit_object) {
    Unit* unit = GetUnit(unit_object);
    auto mining = unit ? unit->GetService<Service_Mining>() : nullptr;
    if (!mining) return;
    const std::string resource = mining->GetResourceName();
    // "BlueLiquid" gives "BlueResource", and with it the object
    // "Units/_Components/Resources/BlueResource/BlueResourceAnimation/cube". A further liquid
    // needs its own branch here, or the assertion below fails.
    std::string cube;
    if (resource == "BlueLiquid")
        cube = "BlueResource";
    else if (resource == "GreenLiquid")
        cube = "GreenResource";
    else if (resource == "RedLiquid")
        cube = "RedResource";
    zun::Assert(!cube.empty(), fmt::format("A catalogue extractor mines an unknown resource {}", resource));
    // Where execution goes on after a failed assertion, this return avoids asking for an object by
    // a path with an empty name.
    if (cube.empty()) return;
    auto platform = unit->GetPlatform();
    zun::Object* platform_object = platform ? platform->GetObject() : nullptr;
    zun::ObjectPtr container =
        platform_object ? platform_object->GetChild("Visual->States->ResourceContainer") : nullptr;
    if (!container) return;
    if (zun::ObjectPtr object =
            zun::CreateObject(fmt::format("Units/_Components/Resources/{0}/{0}Animation/cube", cube)))
        object->AttachTo(*container);
}

}  // namespace game::ui
