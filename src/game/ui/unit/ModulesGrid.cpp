/*
 * Fills the grid with module cards and turns a press on an unlocked card into a selection and,
 * when pulled far enough, into a drag. DisplayModules rebuilds the scroll container and its cards,
 * selects the first unlocked module and then sets up the scrolling. A press runs OnCardPressed,
 * which selects the module and puts a kDragWatch component on the grid's object; that component
 * compares the pointer with the press point until the pull counts as a drag or a release removes
 * it. The module must be selected before a drag starts, because StartModuleDragging passes no
 * name.
 */
#include "game/ui/unit/ModulesGrid.h"

#include <cmath>

#include "game/common/InputGate.h"
#include "game/common/Scrolling.h"
#include "game/ui/kit/DeveloperTools.h"
#include "game/ui/kit/UIComposers.h"
#include "game/ui/kit/UIFactories.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/unit/ParametersEditor.h"
#include "game/ui/unit/WorldSpaceUI.h"
#include "toolbox/TextFunctions.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/input/InputSystem.h"
#include "zun/math/Color.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Sprite.h"

namespace game::ui {

ZUN_SCRIPT(ModulesGrid)

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kScrollContainer = "RootContainer->ScrollContainer";
constexpr const char* kCardContainer = "RootContainer->ScrollContainer->Container";
constexpr const char* kModulesContainer = "RootContainer->ScrollContainer->Container->ModulesContainer";
constexpr const char* kPlayerResource = "PlayerResource";
constexpr zun::Color kLockedTint = zun::Color::FromArgb(0xFF000000);
constexpr double kLockedAlpha = 0.7;

zun::Vector Pointer() {
    return zun::GetApplication().GetInputSystem().GetPosition(0);
}

// Handlers keep the grid as a weak pointer and come through here, so a release that arrives after
// the grid is gone finds null and does nothing.
ModulesGrid* Find(const zun::WeakObject& weak) {
    zun::ObjectPtr object = weak.lock();
    return object ? object->GetScript<ModulesGrid>() : nullptr;
}

// A row of price widgets, each 20 after the one before.
void ShowPriceRow(const zun::ObjectPtr& holder, const std::vector<UIRecord>& records) {
    // The old widgets are detached first, so a new selection replaces the row. The layout function
    // places an element at the offset it is given and returns the offset for the next one: an
    // element 80 wide at offset 0 puts the next at 100.
    if (!holder) return;
    holder->DetachChildren();
    UIManager manager;
    manager.Register(std::make_shared<PlayerResourceFactory>(), std::make_shared<PlayerResourceComposer>());
    auto compositions = manager.CreateUI(records, [](zun::Object& element, double offset) {
        SpaceAmount(element);
        element.SetPosition({offset, 0});
        return element.GetSizeWithChildren().x + offset + ModulesGrid::kRowGap;
    });
    if (auto found = compositions.find(kPlayerResource); found != compositions.end()) {
        found->second->AttachTo(*holder);
        found->second->SetPosition(ModulesGrid::kListPosition);
    }
}

}  // namespace

bool ModulesGrid::IsDragStartGesture(zun::Vector press, zun::Vector now) {
    const zun::Vector back = press - now;
    if (std::hypot(back.x, back.y) <= kDragStartDistance) return false;
    double angle = std::atan2(back.y, back.x);
    if (angle < 0) angle += 2 * kPi;
    return angle > 2 && angle < 4;
}

bool ModulesGrid::IsWatchingForDrag() const {
    return object_->GetComponentByName(kDragWatch) != nullptr;
}

zun::ObjectPtr ModulesGrid::ModulesContainer() const {
    return object_->GetChild(kModulesContainer);
}

void ModulesGrid::DisplayModules() {
    zun::ObjectPtr root = object_->GetChild("RootContainer");
    if (!root) return;
    // The old container goes with its cards, and a watch left from an earlier press goes too,
    // before new cards exist. The new container must then be named "ScrollContainer", because the
    // later lookups find it by that path.
    if (zun::ObjectPtr previous = object_->GetChild(kScrollContainer)) previous->Detach();
    object_->RemoveComponent(kDragWatch);
    zun::ObjectPtr scroll = zun::CreateObject(kScrollContainerModel);
    if (!scroll) return;
    scroll->SetName("ScrollContainer");
    scroll->AttachTo(*root);
    zun::ObjectPtr container = ModulesContainer();
    if (!container) return;
    container->DetachChildren();
    const std::vector<std::string> modules =
        callbacks_.GetModulesList ? callbacks_.GetModulesList() : std::vector<std::string>{};
    // Selection waits until the loop has attached the cards, since HighlightCard walks the
    // attached ones. Without the IsModuleUnlocked callback no module counts as unlocked, and
    // nothing is selected here.
    std::optional<std::string> first_unlocked;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (zun::ObjectPtr card = CreateCard(modules[i], static_cast<int>(i))) card->AttachTo(*container);
        if (!first_unlocked && callbacks_.IsModuleUnlocked && callbacks_.IsModuleUnlocked(modules[i]))
            first_unlocked = modules[i];
    }
    if (first_unlocked) {
        SelectModule(*first_unlocked);
        HighlightCard(*first_unlocked);
    }
    zun::ObjectPtr content = object_->GetChild(kCardContainer);
    auto* clipping = scroll->GetComponent<zun::RenderClipping>();
    if (!content || !clipping) return;
    // The height leaves at least one spare row below the cards. Seven modules fill three rows, and
    // floor(7 / 3) + 2 gives 4 rows, or 840; six modules fill two rows and also get 4.
    const double rows = std::floor(static_cast<double>(modules.size()) / kColumns);
    scrolling_ =
        Scrolling::Create(*content, Scrolling::Options{.x_axis = false,
                                                       .y_axis = true,
                                                       .content_size = {0, kCardCell * (rows + 2)},
                                                       .visible_size = {clipping->GetRect().w, clipping->GetRect().h},
                                                       .inertia_multiplier = kInertiaMultiplier,
                                                       .inertia_duration = kInertiaDuration,
                                                       .pulling = true});
}

zun::ObjectPtr ModulesGrid::CreateCard(const std::string& module, int index) {
    zun::ObjectPtr card = zun::CreateObject(kCardModel);
    if (!card) return nullptr;
    // The name is the card's key: HighlightCard finds the selected card by comparing it with the
    // module name.
    card->SetName(module);
    // Cards run left to right, then down: index 4 is column 1, row 1, at (210, 210).
    card->SetPosition({kCardCell * (index % kColumns), kCardCell * (index / kColumns)});
    const bool unlocked = callbacks_.IsModuleUnlocked && callbacks_.IsModuleUnlocked(module);
    zun::ObjectPtr holder = card->GetChild("ModuleHolder");
    zun::ObjectPtr icon = zun::Object::Create("Icon");
    auto sprite =
        icon->AddComponent<zun::Sprite>("", std::string("UI/Common/HighResolutionComponents/Modules/") + module);
    sprite->SetPivot({0.5, 0.5});
    const zun::Vector size = icon->GetSize();
    // The longer side is fitted to kIconSize and the proportions stay: a 370 by 200 picture gets
    // scale 0.5. A picture of size zero keeps its scale, which avoids a division by zero.
    const double longer = std::max(size.x, size.y);
    if (longer > 0) icon->SetScale(kIconSize / longer);
    icon->InputSwitch().Set(false);
    if (!unlocked) {
        icon->SetColor(kLockedTint);
        icon->SetAlpha(kLockedAlpha);
    }
    if (holder) {
        icon->AttachTo(*holder);
        icon->SetPosition({kCardCell / 2, kCardCell / 2});
    }
    if (zun::ObjectPtr lock = card->GetChild("Lock")) lock->RenderSwitch().Set(!unlocked);
    if (zun::ObjectPtr level = card->GetChild("ModuleLevel")) {
        SetObjectText(level->GetChild("Text"),
                      std::to_string(callbacks_.GetModuleLevel ? callbacks_.GetModuleLevel(module) : 1));
        level->RenderSwitch().Set(unlocked);
    }
    if (zun::ObjectPtr edit = card->GetChild("ButtonEdit")) SetUpEditButton(*edit, module);
    card->AddComponent<zun::Rectangle>("", zun::Rect{0, 0, kCardCell, kCardCell});
    // A locked card leaves here without press handlers, so it can be neither selected nor dragged.
    // Its edit button is already set up and works on locked modules too.
    if (!unlocked) return card;
    zun::WeakObject grid = object_->GetPtr();
    zun::Object* raw = card.get();
    // The card is held as a raw pointer because the handler belongs to that card; a shared pointer
    // would make the card keep itself alive.
    card->SetOnMouseDown([grid, raw, module](const zun::PointerEvent&) {
        if (!AllowsInput(raw)) return;
        if (ModulesGrid* found = Find(grid)) found->OnCardPressed(module);
    });
    // A plain tap ends here too, so StopModuleDragging must accept a call when no drag is running.
    card->SetOnMouseUp([grid](const zun::PointerEvent&) {
        ModulesGrid* found = Find(grid);
        if (!found) return;
        if (found->callbacks_.StopModuleDragging) found->callbacks_.StopModuleDragging();
        found->object_->RemoveComponent(kDragWatch);
    });
    return card;
}

void ModulesGrid::SetUpEditButton(zun::Object& edit, const std::string& module) {
    const bool shown = ShowsDeveloperEditButtons();
    edit.SetVisible(shown);
    if (!shown) return;
    zun::WeakObject grid = object_->GetPtr();
    edit.SetOnMouseUp([grid, module](const zun::PointerEvent&) {
        ModulesGrid* found = Find(grid);
        zun::ObjectPtr parent = found && found->callbacks_.GetParent ? found->callbacks_.GetParent() : nullptr;
        if (!parent) return;
        zun::ObjectPtr editor = zun::CreateObject(ParametersEditor::kModelPath);
        auto* script = editor ? editor->GetScript<ParametersEditor>() : nullptr;
        if (!script) return;
        // The sheet is attached before it is placed, because a global position is turned into a
        // local one through the parent.
        editor->AttachTo(*parent);
        editor->SetGlobalPosition(kScreenCentre);
        script->EditModuleParameters(module);
    });
}

void ModulesGrid::OnCardPressed(const std::string& module) {
    SelectModule(module);
    HighlightCard(module);
    // A watch from an earlier press is removed first, so that one watch runs at a time and
    // measures from the newest press point.
    object_->RemoveComponent(kDragWatch);
    const zun::Vector press = Pointer();
    zun::Object* grid = object_;
    // On this grid's own object.
    object_->AddComponent<zun::CustomUpdate>(kDragWatch, [grid, press](double) {
        if (!IsDragStartGesture(press, Pointer())) return;
        auto* self = grid->GetScript<ModulesGrid>();
        if (!self) return;
        // The list stops following the pointer before the drag begins; otherwise the same pull
        // would scroll the cards and carry the module. The watch is removed last, since the
        // running function and its captured values belong to it.
        if (self->scrolling_) self->scrolling_->SetDraggingMode(false);
        if (self->callbacks_.StartModuleDragging) self->callbacks_.StartModuleDragging();
        grid->RemoveComponent(kDragWatch);
    });
}

// Both pictures are switched on each card, so the previous choice is cleared in the same pass. A
// name that matches no card leaves them all unselected.
void ModulesGrid::HighlightCard(const std::string& module) {
    zun::ObjectPtr container = ModulesContainer();
    if (!container) return;
    for (const zun::ObjectPtr& card : container->GetChildren()) {
        const bool chosen = card->GetName() == module;
        if (zun::ObjectPtr selected = card->GetChild("ModuleHolder->Selected")) selected->RenderSwitch().Set(chosen);
        if (zun::ObjectPtr unselected = card->GetChild("ModuleHolder->Unselected"))
            unselected->RenderSwitch().Set(!chosen);
    }
}

// The name is handed on first, then the texts are filled. The build time goes through the same
// record maker as the cost, as a ready text with an empty cost list, so both rows share one
// layout.
void ModulesGrid::SelectModule(const std::string& module) {
    if (callbacks_.SetSelectedModuleName) callbacks_.SetSelectedModuleName(module);
    if (zun::ObjectPtr name = object_->GetChild("ModuleName")) SetObjectText(name->GetChild("Text"), Localized(module));
    const CostRows cost = callbacks_.GetModuleCostData ? callbacks_.GetModuleCostData(module) : CostRows{};
    const ResourceTest test =
        callbacks_.CheckIfEnoughResources ? callbacks_.CheckIfEnoughResources(cost) : ResourceTest{};
    ShowPriceRow(object_->GetChild("CostContainer"),
                 MakeCostRecords(kPlayerResource, std::nullopt, cost, test.missing));
    const double seconds =
        callbacks_.GetModuleConstructionDuration ? callbacks_.GetModuleConstructionDuration(module) : 0;
    ShowPriceRow(object_->GetChild("DurationContainer"),
                 MakeCostRecords(kPlayerResource, toolbox::GetTimeString(seconds), {}, std::nullopt));
}

void ModulesGrid::OnChildMouseDown(zun::Object& target, const zun::PointerEvent&) {
    zun::ObjectPtr content = object_->GetChild(kCardContainer);
    // Scrolling starts just for presses inside the card container; a press elsewhere in the grid
    // does not move the list.
    if (scrolling_ && content && content->IsAncestorOf(target)) scrolling_->SetDraggingMode(true);
}

void ModulesGrid::OnChildMouseUp(zun::Object&, const zun::PointerEvent&) {
    if (scrolling_) scrolling_->SetDraggingMode(false);
}

// This catches releases that miss the pressed card, such as one over the carousel. The result is
// false even for a release, because Platforms reacts to the same kind of event to drop the module.
bool ModulesGrid::OnInputEvent(const zun::InputEvent& event) {
    if (event.kind != zun::InputEvent::Kind::MouseUp) return false;
    if (callbacks_.StopModuleDragging) callbacks_.StopModuleDragging();
    // Every release ends the watch: a later pull must not start a drag without a press.
    object_->RemoveComponent(kDragWatch);
    return false;
}

}  // namespace game::ui
