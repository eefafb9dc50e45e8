/*
 * Creates a base from a template model and ties its parts together: units, input, scenery,
 * selection, menus, saving, resources and systems that hear of events by broadcast. Init makes the
 * collaborators that need no outside data; Setup then takes the tables and the saved state, and
 * reads the units once the factory, the saving and the systems exist. Many callbacks given to
 * units, buttons and animations find the base again through a weak getter on each call and do
 * without it when it is gone. What the lobby and the menus supply sits in hooks and slots, which
 * are tested before use.
 */
#include "game/base/Base.h"

#include "game/base/BaseInput.h"
#include "game/base/BaseMenus.h"
#include "game/base/BaseScenery.h"
#include "game/base/BattleModeSetup.h"
#include "game/base/BattleScreensWiring.h"
#include "game/base/BuildMenuWiring.h"
#include "game/base/HomeMenusWiring.h"
#include "game/base/LandingWiring.h"
#include "game/base/SelectionInterface.h"
#include "game/base/ServiceRestore.h"
#include "game/base/UnitMenuButtons.h"
#include "game/base/UnitScreensWiring.h"
#include "game/battle/BattleMode.h"
#include "game/battle/SpecialArea.h"
#include "game/common/Camera.h"
#include "game/common/InputGate.h"
#include "game/common/Sounds.h"
#include "game/common/WorldMarkers.h"
#include "game/systems/System_PathMoving.h"
#include "game/systems/System_Power.h"
#include "game/systems/System_Resource.h"
#include "game/systems/System_SelectionByClick.h"
#include "game/systems/System_Statistic.h"
#include "game/systems/System_UnitDragAndDrop.h"
#include "game/systems/System_UpgradeNotification.h"
#include "game/ui/kit/ModalWindows.h"
#include "game/units/platforms/WorkshopPlatform.h"
#include "game/units/services/combat/Shooting.h"
#include "game/world/components/ObjectPlatform.h"
#include "game/world/entity/BaseEvents.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/InputEvents.h"
#include "game/world/entity/ResourceEvents.h"
#include "game/world/entity/ShutdownEvents.h"
#include "game/world/grid/Grid.h"
#include "game/world/grid/HovercraftPlacement.h"
#include "game/world/grid/IslandManager.h"
#include "toolbox/Helpers.h"
#include "toolbox/TextFunctions.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(Base)

namespace {
constexpr std::string_view kAttackUnitProduction = "AttackUnitProduction";

}  // namespace

// The records are put into the template model before the object is made from it, so that the new
// base carries them; ReadUnits later hands the object's model to the saved state reader. Each call
// replaces the units left there by the previous one. The result is null when the template or its
// data is missing.
zun::ObjectPtr Base::CreateFromTemplate(std::string_view name, const std::vector<zun::DataPtr>& units) {
    zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel(kTemplateModel);
    if (!model || !model->GetData()) return nullptr;
    std::vector<zun::DataPtr> copies;
    for (const zun::DataPtr& record : units) {
        // Null records are dropped, and the others are cloned so that the template does not share
        // them with the caller.
        if (record) copies.push_back(record->Clone());
    }
    model->GetData()->SetDataArray(kUnitsElement, copies);
    zun::ObjectPtr object = zun::CreateObject(kTemplateModel);
    if (object) object->SetName(std::string(name));
    return object;
}

// Only the unit records are taken from the named model; everything else about the new base comes
// from the template.
zun::ObjectPtr Base::CreateFromModel(std::string_view name, std::string_view model_path) {
    zun::ModelManager& models = zun::GetApplication().GetModelManager();
    // The path is checked before the model manager is asked for it. If either test fails, the
    // error is logged and no base is made.
    if (!zun::IsSafeResourcePath(model_path) || !models.HasModel(model_path)) {
        zun::LogError("Base: no base model " + std::string(model_path));
        return nullptr;
    }
    zun::ModelPtr model = models.GetModel(model_path);
    return CreateFromTemplate(name, model->GetData()->GetDataArray(kUnitsElement));
}

Base* Base::Of(const zun::Object& object) {
    return object.GetScript<Base>();
}

// The weak reference is taken when the getter is made, so a getter made while the script has no
// object gives null for good. The base pointer it returns is meant for immediate use: callers ask
// again on each call instead of keeping it, and test it for null.
std::function<Base*()> Base::Getter() const {
    zun::WeakObject weak = GetObject() ? GetObject()->GetPtr() : nullptr;
    return [weak]() -> Base* {
        zun::ObjectPtr held = weak.lock();
        return held ? Base::Of(*held) : nullptr;
    };
}

Base::Base() = default;
// Defined here, where the includes complete the types held by the std::unique_ptr members, as
// destroying them requires.
Base::~Base() = default;

void Base::Init(zun::Object& object) {
    zun::Script::Init(object);
    // Set before the collaborators are made, because the button wiring and the marker layout below
    // use it at once, and GetCamera and GetGridScript give null without it.
    object_ = &object;
    // The collaborators live in this script; their callbacks into it are members of it.
    units_ = std::make_unique<BaseUnits>(
        systems_,
        BaseUnits::Callbacks{
            .GetGrid = [this] { return GetGridScript(); },
            .GetUnitFactory = [this] { return unit_factory_.get(); },
            .GetSavedStateManager = [this] { return saved_state_manager_.get(); },
            .GetCamera = [this] { return GetCamera(); },
            .GetLevelTables = [this] { return GetLevelTables(); },
            .InitUnitComponentsServices =
                [this](const UnitObject& unit, const zun::DataStorage& record) {
                    RestoreUnitServices(*this, unit, record);
                },
            .DisableUnitAsTarget =
                [this](const UnitObject& unit) {
                    // Shooters are found by their service, and those aiming at this unit let go of
                    // it, so none keeps a target that no longer counts as one.
                    ClearShootersAimedAt(units_->GetUnitsByService(Service_Shooting::kName), unit);
                },
            .IsHovercraftLoaded =
                [this](const UnitObject& unit) { return slots_.IsHovercraftLoaded && slots_.IsHovercraftLoaded(unit); },
        });
    input_ = std::make_unique<BaseInput>(*this);
    // A press beside a building's opaque pixels but on its footprint or picture is a press on the building.
    zun::GetApplication().GetInputSystem().AddTargetFallback(
        object.GetPtr(), [weak = zun::WeakObject(object.GetPtr())](zun::Vector point, const zun::ObjectPtr& hit) {
            // The input system is the application's and may keep this fallback longer than the
            // base lives, so the base is looked up again on each press; without it there is no
            // building to report.
            zun::ObjectPtr held = weak.lock();
            Base* base = held ? Base::Of(*held) : nullptr;
            return base && base->input_ ? base->input_->FindBuildingPressedBeside(point, hit) : nullptr;
        });
    scenery_ = std::make_unique<BaseScenery>(*this);
    selection_ = std::make_unique<SelectionInterface>(*this);
    WireHomeButtons();
    InstallMarkerLayout();
    systems_.AddUpdateComponent(object);
    // Battle mode's set-up adds the abilities and a fresh repair; the buttons go wherever the panel's slot points.
    slots_.AddBattleOnlySystems = [](Base& base) {
        // The panel is looked up through the slot on each request, so a slot that is filled or
        // changed later still takes effect. While it is empty the abilities get an empty panel.
        Base* held = &base;
        AddBattleAbilitySystems(
            base, [held] { return held->slots_.GetAbilityPanel ? held->slots_.GetAbilityPanel() : AbilityPanel{}; });
    };
    // The handlers must be in the map before Setup creates units: platforms get copies of it, and
    // a copy does not see handlers added afterwards.
    FillUnitMenuHandlers();
    BaseMenus::Install(*this);
    build_menu::Install(*this);
    home_menus::Install(*this);
    battle_screens::Install(*this);
    landing_wiring::Install(*this);
    unit_screens::Install(*this);
    // Making the island manager only stores callbacks. They use units_, made above, and the saved
    // state manager, which exists only after Setup and is therefore tested on each use.
    CreateIslandManager();
}

void Base::FillUnitMenuHandlers() {
    std::function<Base*()> self = Getter();
    for (std::string_view button : kSelectionUIButtons) {
        // Copies of the map go to the platforms, which keep the handlers: they reach the base weakly.
        unit_menu_buttons_handlers_.Add(std::string(button), [self, button](const UnitObject& unit) {
            PlayAudio(kClickSound);
            Base* base = self();
            if (!base) return;
            // Deselecting comes first, so the slot's handler runs with nothing selected; it
            // receives the unit as an argument instead.
            base->DeselectUnit();
            if (base->slots_.OnUnitMenuButton) base->slots_.OnUnitMenuButton(button, unit);
        });
    }
}

// Connects three buttons to slots and hooks that may still be empty. Each action reads its slot
// when the button is pressed, so the wiring can run before the menus are installed and need not be
// repeated when a slot changes.
void Base::WireHomeButtons() {
    auto wire = [this](const char* path, bool click, std::function<void()> action) {
        zun::ObjectPtr button = object_->GetChild(path);
        // A base without this button is accepted; the button is simply left out.
        if (!button) return;
        // A strong pointer inside the button's own handler would form a cycle and keep the button
        // alive forever. The raw pointer is enough, as the handler runs from that very button.
        zun::Object* raw = button.get();
        // The handler lives on the button, a child of this base.
        button->SetOnMouseUp([raw, click, action = std::move(action)](const zun::PointerEvent&) {
            // The gate comes before the sound and the action, so a blocked button stays silent as
            // well.
            if (!AllowsInput(raw)) return;
            if (click) PlayAudio(kClickSound);
            action();
        });
    };
    wire(kBattleButton, true, [this] {
        if (slots_.DisplayBattleScreen) slots_.DisplayBattleScreen();
    });
    // The build menu button is the only one of the three wired without the click sound.
    wire(kBuildMenuButton, false, [this] {
        if (slots_.DisplayBuildMenu) slots_.DisplayBuildMenu();
    });
    wire(kMapButton, true, [this] {
        if (hooks_.OnMapButtonPress) hooks_.OnMapButtonPress();
    });
}

void Base::InstallMarkerLayout() {
    for (const char* layer : {kBaseUI, kHomeControllers}) {
        // The render order is set on whichever of the two layers exist; the layout component below
        // needs only the first.
        if (zun::ObjectPtr screen = object_->GetChild(layer)) screen->SetRenderOrder(draw_layers::kScreen);
    }
    zun::ObjectPtr screen = object_->GetChild(kBaseUI);
    if (!screen) return;
    // On the screen layer, which updates after the camera has moved the world for this frame.
    screen->AddComponent<zun::CustomUpdate>(std::string(kMarkerLayoutName), [this](double) {
        Grid* grid = GetGridScript();
        // The component stays attached during battle mode but does nothing then, so the layout
        // resumes by itself once the flag is off again.
        if (!grid || battle_mode_enabled_) return;
        // The list is built anew on each update, because the menu may have moved, appeared or gone
        // since the last one. An empty list means that there is no selected unit's menu to avoid.
        std::vector<zun::Rect> keep_clear;
        // The selected unit's menu: its name plate and the markers around it stay off the buttons and their labels.
        zun::ObjectPtr menu = object_->GetChild(std::string(kBaseUI) + "->" + SelectionInterface::kContextMenu);
        if (menu && menu->IsShown()) {
            if (std::optional<zun::Rect> box = GetScreenBounds(*menu)) keep_clear.push_back(*box);
        }
        LayOutWorldMarkers(*grid->GetObject(), keep_clear);
    });
}

void Base::CreateIslandManager() {
    island_manager_ = std::make_unique<IslandManager>(IslandManager::Callbacks{
        .ForEachUnit = [this](const std::function<void(const UnitObject&)>& action) { units_->ForEachUnit(action); },
        .GetGrid = [this] { return GetGridScript(); },
        .CreateUnit = [this](const zun::DataPtr& record, CellIndex cell) -> UnitObject {
            // The caller's record is left untouched: the unit is created from the copy, and the
            // same copy is registered for saving.
            zun::DataPtr copy = record ? record->Clone() : nullptr;
            UnitObject unit = units_->CreateUnitByData(copy, cell);
            if (!unit) return nullptr;
            // The unit is entered in the saved state before the broadcasts, so a system that
            // reacts by changing it finds it already known there.
            if (saved_state_manager_) saved_state_manager_->AddUnit(unit, copy);
            // The two announcements are independent: an island with a platform causes both, a unit
            // that is neither an island nor has a platform causes none.
            if (GetUnit(unit)->GetCategory() == UnitCategory::Island) systems_.Broadcast(IslandAdded{.island = unit});
            if (auto platform = GetUnit(unit)->GetPlatform()) {
                systems_.Broadcast(ComponentConstructionComplete{.component = platform});
            }
            return unit;
        },
        .SaveUnits =
            [this] {
                if (saved_state_manager_) saved_state_manager_->SaveUnits();
            },
        .RemoveUnitsFromBase =
            [this](const std::vector<UnitObject>& units) {
                // The removals are announced while all the units are still on the base, so
                // listeners can still look them up; the actual removal follows after the loop.
                for (const UnitObject& unit : units) {
                    if (GetUnit(unit)->GetCategory() == UnitCategory::Island) {
                        systems_.Broadcast(IslandRemoved{.island = unit});
                    }
                }
                units_->RemoveUnitsFromBase(units);
            },
    });
}

// Gives units their way back to the base without tying them to its lifetime. Each callback that
// needs the base asks the getter first and falls back to a neutral answer when it is gone: a null
// object, an empty path, module level 1 or a duration of 0.
UnitOwnerCallbacks Base::MakeUnitCallbacks() {
    std::function<Base*()> self = Getter();
    return UnitOwnerCallbacks{
        .CreatePlatformWithModules = [self](const UnitScheme& scheme) -> UnitObject {
            Base* base = self();
            return base ? base->unit_factory_->CreatePlatformWithModules(scheme) : nullptr;
        },
        .AttachUnitToGrid =
            [self](const UnitObject& unit, zun::Vector position) {
                Base* base = self();
                Grid* grid = base ? base->GetGridScript() : nullptr;
                if (!grid) return;
                Unit* held = GetUnit(unit);
                // A unit that names no grid resolution uses 1. The position is turned into a cell
                // at that resolution, so the same point can give different cells for different
                // units.
                int resolution = held->GetGridResolution().value_or(1);
                std::string layer(layers::kOnGroundBack);
                // The layer of the ground's back is the default; a platform that names a layer of
                // its own replaces it.
                if (auto platform = held->GetPlatform()) layer = platform->GetGridLayer().value_or(layer);
                base->units_->AddUnit(unit, grid->GetCellIndexByPosition(resolution, position), layer);
            },
        .DestroyUnit =
            [self](const UnitObject& unit) {
                if (Base* base = self()) base->units_->DestroyUnit(unit);
            },
        .GetGrid = [self]() -> Grid* {
            Base* base = self();
            return base ? base->GetGridScript() : nullptr;
        },
        .GetPathToImpl = [self](const UnitObject& unit, zun::CellIndex target) -> zun::GridPath {
            Base* base = self();
            Grid* grid = base ? base->GetGridScript() : nullptr;
            Unit* held = GetUnit(unit);
            // An empty path stands for a missing base, grid or unit, so the caller cannot tell
            // these cases from one another.
            if (!grid || !held) return {};
            int resolution = held->GetGridResolution().value_or(1);
            // Ground costs apply unless the unit's platform is an ObjectPlatform, which brings its
            // own table. A unit without a platform keeps the ground costs, since the cast of a
            // null pointer gives null.
            CellCosts costs = GetGroundCellCosts();
            if (auto platform = std::dynamic_pointer_cast<ObjectPlatform>(held->GetPlatform())) {
                costs = platform->GetPlatformCellCosts();
            }
            // The path starts from the cell under the unit's present position. Start and target
            // must be cells of the same resolution, the unit's own.
            zun::CellIndex from = grid->GetCellIndexByPosition(resolution, held->GetPosition());
            return grid->GetPathTo(resolution, from, target, costs);
        },
        .OnUnitChangeState =
            [self](const UnitObject& unit) {
                if (Base* base = self()) base->SaveUnitIfSavingEnabled(unit);
            },
        .CreateDamagePopUpAnimation = [](zun::Vector, double) {},
        .GetPlatformLevelData = [self](const std::string& platform, int level) -> zun::DataPtr {
            Base* base = self();
            return base ? base->GetPlatformLevelData(platform, level) : nullptr;
        },
        .GetModuleLevel =
            [self](const std::string& module) {
                Base* base = self();
                // Level 1 also stands in while the player's modules are not loaded; Setup makes
                // them after the factory but before any unit is read.
                return base && base->player_modules_ ? base->player_modules_->GetModuleLevel(module) : 1;
            },
        .GetModuleLevelData = [self](const std::string& module, int level) -> zun::DataPtr {
            Base* base = self();
            return base ? base->GetModuleLevelData(module, level) : nullptr;
        },
        .SetUnitSpatialGridElement =
            [self](const UnitObject& unit) {
                if (Base* base = self()) base->units_->SetSpatialGridForElement(unit);
            },
        .GetUnitMenuButtonsHandlers =
            [self]() {
                Base* base = self();
                // The map is returned by value, so each caller keeps a copy that stays usable when
                // the base is gone.
                return base ? base->unit_menu_buttons_handlers_ : UnitMenuHandlers();
            },
        .GetPlayerAttackPlatforms = [self]() -> PlayerAttackPlatform* {
            Base* base = self();
            // The base keeps ownership, so the pointer is good only as long as the base lives and
            // should be fetched again for each use.
            return base ? base->player_attack_platforms_.get() : nullptr;
        },
        .StartUnitMovement =
            [self](const UnitObject& unit, UnitMovementPoints points, MovementEnd ends) {
                Base* base = self();
                auto* moving = base ? base->systems_.Find<System_PathMoving>() : nullptr;
                // When there is no base or no path system, the movement counts as abandoned at
                // once. Without that call, whoever waits for the movement to end would wait
                // forever.
                if (moving) {
                    moving->StartUnitMovement(unit, std::move(points), std::move(ends));
                } else if (ends.on_abandon) {
                    ends.on_abandon();
                }
            },
        .OnApplyShutdownEffect =
            [self](const UnitObject& target, double strength) {
                if (Base* base = self()) base->systems_.Broadcast(ApplyShutdownEffect{target, strength});
            },
        .GetSchemeConstructionDuration =
            [self](const UnitScheme& scheme, int quantity) {
                Base* base = self();
                // The cost manager is made late in Setup; until then, and once the base is gone, a
                // construction takes no time at all.
                return base && base->cost_manager_
                           ? base->cost_manager_->GetSchemeConstructionDuration(scheme, quantity)
                           : 0.0;
            },
    };
}

// Makes the one factory that units come from, with the callbacks each unit is bound to. Mouse
// events on units are not handled here: they become broadcasts, so the selection, dragging and
// other systems can each react without knowing the factory.
void Base::CreateUnitFactory() {
    std::function<Base*()> self = Getter();
    unit_factory_ = std::make_unique<UnitFactory>(UnitFactory::Callbacks{
        .unit_bind_args = MakeUnitCallbacks(),
        .OnUnitMouseUp =
            [self] {
                if (Base* base = self()) base->systems_.Broadcast(UnitMouseUp{});
            },
        .OnUnitMouseDown =
            [self](IService* service, const UnitObject& unit) {
                if (Base* base = self()) base->systems_.Broadcast(UnitMouseDown{service, unit});
            },
        .OnClickReaction =
            [self](IService* service, const UnitObject& unit) {
                if (Base* base = self()) base->systems_.Broadcast(OnUnitClick{service, unit});
            },
        .OnUnitCreate = [](const UnitObject&) {},
        .GetModuleLevel =
            [self](const std::string& module) {
                Base* base = self();
                return base && base->player_modules_ ? base->player_modules_->GetModuleLevel(module) : 1;
            },
    });
}

// With a saved state function in the setup the records go there; otherwise they are set in the
// model's data in memory.
void Base::SaveUnitsElement(const zun::ModelPtr& model, const UnitRecords& records) {
    if (setup_.SaveElementState) {
        setup_.SaveElementState(*model, kUnitsElement, records);
    } else {
        model->GetData()->SetDataArray(kUnitsElement, records);
    }
}

void Base::CreateSaving() {
    // The queue gets functions instead of values for the battle mode and the saving switch, as
    // both may change after it is made. A setup without a switch counts as saving enabled, the
    // same reading as in ReadUnits and Setup.
    save_queue_ = std::make_unique<SaveQueue>(SaveQueue::Setup{
        .server = setup_.server,
        .SaveUnitsElement = [this](const zun::ModelPtr& model,
                                   const UnitRecords& records) { SaveUnitsElement(model, records); },
        .GetBaseModel = [this] { return object_->GetModel(); },
        .IsBattleModeEnabled = [this] { return battle_mode_enabled_; },
        .IsSavingEnabled = [this] { return !setup_.IsBaseStateSavingEnabled || setup_.IsBaseStateSavingEnabled(); },
    });
    // The work is split in two: the manager turns units into records with CreateUnitData, and the
    // queue carries the records onward. The completion callback is passed through to the queue,
    // which therefore has to exist before the manager's first save.
    saved_state_manager_ = std::make_unique<SavedStateManager>(
        [this](const SharedRecords& records, std::function<void()> on_complete) {
            save_queue_->Save(records, std::move(on_complete));
        },
        [this](const UnitObject& unit) { return CreateUnitData(*GetUnit(unit)); });
}

// The home systems, in the order of the base's set-up. The broadcast walks them by name, whatever this order.
void Base::CreateHomeSystems() {
    AddSelectionSystem();
    AddDragAndDropSystem();
    AddUpgradeNotificationSystem();
    AddPowerSystem();
    AddStatisticSystem();
    AddResourceSystem();
    AddHovercraftPlacementSystem();
    AddPathMovingSystem(systems_, [this] { return GetGridScript(); });
    AddUnitConditionSystems(*this);
}

void Base::AddSelectionSystem() {
    systems_.Add(std::make_shared<System_SelectionByClick>(System_SelectionByClick::Callbacks{
        .MarkUnitSelection = [this](const UnitObject& unit) { return selection_->ShowSelectedUnitInterface(unit); },
        // The "Resource" system is made later in the set-up, and is gone in battle mode.
        .IsExistStoragesWithFreeAmount =
            [this](const std::string& resource) {
                auto* resources = systems_.Find<System_Resource>();
                return resources && resources->IsExistStoragesWithFreeAmount(resource);
            },
    }));
}

void Base::AddDragAndDropSystem() {
    zun::WeakObject weak_base = object_->GetPtr();
    systems_.Add(std::make_shared<System_UnitDragAndDrop>(
        object_->GetChild(kGrid),
        System_UnitDragAndDrop::Callbacks{
            .Delay = [this](double seconds, std::function<void()> action) -> System_UnitDragAndDrop::Remover {
                zun::ActionHandle handle = object_->AddAction(seconds, std::move(action));
                // The remover cancels the delayed action, so a drag that ends early does not fire
                // it later. It holds the handle by value and is mutable because Remove changes
                // that handle.
                return [handle]() mutable { handle.Remove(); };
            },
            .GetUnitUnderCursor = [this] { return units_->GetUnitUnderMouse(); },
            .CreateCustomUpdate = [this, weak_base](std::string_view name, std::function<void(double)> update)
                -> System_UnitDragAndDrop::Remover {
                // The name is also the key for taking the update off again. The remover copies it
                // into a string, since the text behind the view may be gone by the time it is
                // called.
                object_->AddComponent<zun::CustomUpdate>(std::string(name), std::move(update));
                // The update may outlive the base's script; the object says whether it is still there.
                return [weak_base, name = std::string(name)] {
                    if (zun::ObjectPtr held = weak_base.lock()) held->RemoveComponent(name);
                };
            },
            .GetCellIndexByCursorPosition = [this] { return input_->GetCellIndexByCursorPosition(1); },
            .SetCameraEnabled =
                [this](bool enabled) {
                    if (Camera* camera = GetCamera()) camera->SetEnabled(enabled);
                },
            .MoveCameraIfCursorReachesEdgeOfScreen = [this] { input_->MoveCameraIfCursorReachesEdgeOfScreen(); },
            .IsUnitSelected =
                [this](const UnitObject& unit) {
                    auto* selection = systems_.Find<System_SelectionByClick>();
                    UnitObject selected = selection ? selection->GetSelectedUnit() : nullptr;
                    // The first test matters when nothing is selected: without it, a null unit
                    // would equal the null selection and count as selected.
                    return selected && selected == unit;
                },
            .OnStartDragging =
                [this] {
                    // While input on the base field is not allowed, the start of a drag leaves the
                    // selection as it is.
                    if (allow_base_field_input_) DeselectUnit();
                },
        }));
}

void Base::AddUpgradeNotificationSystem() {
    systems_.Add(std::make_shared<System_UpgradeNotification>(System_UpgradeNotification::Callbacks{
        .GetUnitsByService = [this](std::string_view service) { return units_->GetUnitsByService(service); },
        // The resource manager is made after the systems; a check before it exists finds nothing affordable.
        .CheckIfEnoughResources =
            [this](const std::vector<zun::DataPtr>& cost_records) {
                return resource_manager_ &&
                       resource_manager_->CheckIfEnoughResources(ReadCostRecords(cost_records)).enough;
            },
        .GetPlatformLevelData = [this](const std::string& platform,
                                       int level) { return GetPlatformLevelData(platform, level); },
        .ShowIslandsLimitIncreased = [this] { ShowIslandsLimitIncreased(); },
    }));
}

void Base::ShowIslandsLimitIncreased() {
    ModalWindow window = CreateModalWindow(ui::kConfirmWindowModel);
    auto* script = dynamic_cast<ui::ConfirmWindow*>(window.script);
    // Without the window hook CreateModalWindow gives an empty window, and the cast then gives
    // null; a window whose script is of another type ends here as well.
    if (!script) return;
    // The window keeps the button's handler, so a strong pointer in it would keep the window alive
    // through itself. The handler locks the weak one only when OK is pressed.
    zun::WeakObject weak_window = window.object;
    script->Setup(
        toolbox::L("HQUpgraded"), toolbox::L("Islands_limit_increased"),
        [weak_window] {
            zun::ObjectPtr object = weak_window.lock();
            if (auto* held = object ? object->GetScript<ui::BasicModalWindow>() : nullptr) held->HideAndDetachWindow();
        },
        toolbox::L("OK"));
}

void Base::AddPowerSystem() {
    systems_.Add(std::make_shared<System_Power>(System_Power::Callbacks{
        .GetUnitsByService = [this](std::string_view service) { return units_->GetUnitsByService(service); },
        // Only the player's own base drives the home screen's indicators.
        .OnPowerChanged =
            [this](double produced, double consumed, double required) {
                if (object_->GetName() == kHomeBaseName && hooks_.UpdatePowerIndicators) {
                    hooks_.UpdatePowerIndicators(produced, consumed, required);
                }
            },
        .OnToggleShutdownEffect =
            [this](const UnitObject& unit, bool active) {
                // The power system only reports the change; the broadcast lets any system with an
                // interest in shutdowns act on it.
                systems_.Broadcast(ToggleShutdownEffect{.target = unit, .active = active});
            },
    }));
}

void Base::AddStatisticSystem() {
    systems_.Add(std::make_shared<System_Statistic>(System_Statistic::Callbacks{
        .ForEachUnit = [this](const std::function<void(const UnitObject&)>& action) { units_->ForEachUnit(action); },
        .GetPlatformData = [this](const std::string& platform) { return GetPlatformData(platform); },
    }));
}

void Base::AddResourceSystem() {
    // The amounts are the lobby's; a base whose lobby has set no hooks has none to read or change.
    auto value_of = [this](const std::string& resource) -> toolbox::Value* {
        // The hook is asked anew each time and may have no value for a resource. Reading then
        // gives 0, and writing does nothing.
        return hooks_.GetResourceValue ? hooks_.GetResourceValue(resource) : nullptr;
    };
    systems_.Add(std::make_shared<System_Resource>(
        System_Resource::Callbacks{
            .GetUnitsByService = [this](std::string_view service) { return units_->GetUnitsByService(service); },
            .GetResourceValue =
                [value_of](const std::string& resource) {
                    toolbox::Value* value = value_of(resource);
                    return value ? value->Get() : 0.0;
                },
            .SetResourceValue =
                [value_of](const std::string& resource, double amount) {
                    // The caller has to keep the amount at zero or above; the value is passed on
                    // as it comes, without being clamped here.
                    zun::Assert(amount >= 0, "a resource amount is never below zero");
                    if (toolbox::Value* value = value_of(resource)) value->Set(amount);
                },
            .ChangeResourceAmmountBy =
                [this](const std::string& resource, double change) {
                    if (hooks_.ChangeResourceAmmountBy) hooks_.ChangeResourceAmmountBy(resource, change);
                },
            .UpdateResourcePanel =
                [this](const std::string& resource, double amount, std::optional<double> capacity) {
                    if (hooks_.UpdateResourcePanel) hooks_.UpdateResourcePanel(resource, amount, capacity);
                },
            .AddResourceFlyingAnimation =
                [this](const std::string& resource, double amount, zun::Vector from, std::function<void()> on_finish) {
                    if (hooks_.ShowResourceFlyingAnimation) {
                        hooks_.ShowResourceFlyingAnimation(resource, amount, from, std::move(on_finish));
                    }
                },
        },
        MakeServiceMiningAccess(),
        System_Resource::Effects{
            .PlaySound = [](const std::string& sound) { PlayAudio(sound); },
            .ShowStorageIsFull =
                [](const UnitObject& unit) {
                    if (unit) toolbox::ShowFloatingText(toolbox::L("StorageIsFull"), *unit, {0, 0}, {0, -300});
                },
            // The system's own default, the toolbox's clock, is the game's clock.
            .Now = {},
        }));
}

void Base::AddHovercraftPlacementSystem() {
    systems_.Add(std::make_shared<System_HovercraftPlacement>(System_HovercraftPlacement::Callbacks{
        .GetUnitsByCategory = [this](UnitCategory category) { return units_->GetUnitsByCategory(category); },
        .GetUnitRange = [this](const UnitObject& unit) -> std::optional<CellsRange> {
            Grid* grid = GetGridScript();
            // Without a grid the unit has no range, which is a different answer from an empty one.
            return grid ? grid->GetUnitRange(*GetUnit(unit)) : std::nullopt;
        },
        .GetPositionByCellIndex = [this](CellIndex cell) { return GetGridScript()->GetPositionByCellIndex(1, cell); },
        .GetCellUnits =
            [this](CellIndex cell) {
                std::vector<UnitObject> units;
                Grid* grid = GetGridScript();
                // Cells beyond the grid's edge give an empty list, so the placement can probe
                // around a unit without testing the borders itself.
                if (!grid || !grid->IsCellExists(1, cell)) return units;
                // The grid works with plain unit pointers, while the systems work with unit
                // objects, so each one is turned back into its object.
                for (Unit* unit : grid->GetCellUnits(1, cell)) units.push_back(unit->GetUnitObject());
                return units;
            },
    }));
}

// A base without a model, or whose saved state has no units element, still goes through the
// creation call, with an empty list.
void Base::ReadUnits() {
    zun::ModelPtr model = object_->GetModel();
    std::vector<zun::DataPtr> records;
    if (model) {
        if (auto saved = setup_.GetElementFromSavedState(*model, kUnitsElement)) {
            // Deep copies: the template model is shared with every other base made from it.
            for (const zun::DataPtr& record : *saved) {
                if (record) records.push_back(record->Clone());
            }
        }
    }
    bool saving = !setup_.IsBaseStateSavingEnabled || setup_.IsBaseStateSavingEnabled();
    units_->CreateUnitsByDataArray(records, saving);
}

// The order matters: the factory and the saving come before the units that need them, the systems
// before the broadcasts, and the player's levels before the costs that use them. Callbacks made
// early refer to members made later, which works because they look at those members only when
// called. Init must have run, since the scenery and the units come from it.
void Base::Setup(BaseSetup setup) {
    zun::Assert(static_cast<bool>(setup.GetElementFromSavedState), "a base reads its units through the saved state");
    setup_ = std::move(setup);
    // Where the assertion does not stop the program, a reader that finds nothing takes the empty
    // place, so ReadUnits can call it without a test and the base starts with no units.
    if (!setup_.GetElementFromSavedState) {
        setup_.GetElementFromSavedState = [](const zun::Model&, std::string_view) {
            return std::optional<std::vector<zun::DataPtr>>();
        };
    }
    scenery_->SetupBackground();
    scenery_->AddMusic();
    CreateUnitFactory();
    CreateSaving();
    CreateHomeSystems();
    player_modules_ = std::make_unique<PlayerModules>(setup_.attributes);
    player_attack_platforms_ = std::make_unique<PlayerAttackPlatform>(setup_.attributes);
    // The workshops raise the levels of the player's own holdings: those of the base that saves, the home base.
    if (!setup_.IsBaseStateSavingEnabled || setup_.IsBaseStateSavingEnabled()) {
        // The source is set on the workshop component's type, not on one workshop, so the base
        // that sets it last serves them all. It is asked through the weak getter and gives an
        // empty set of functions once that base is gone.
        Component_WorkshopPlatform::SetAttackPlatformLevelsSource([self = Getter()] {
            Base* base = self();
            PlayerAttackPlatform* platforms = base ? base->player_attack_platforms_.get() : nullptr;
            if (!platforms) return AttackPlatformLevels{};
            return AttackPlatformLevels{
                .GetPlatformLevel = [platforms](const std::string& kind) { return platforms->GetPlatformLevel(kind); },
                .SetPlatformLevel = [platforms](const std::string& kind,
                                                int level) { platforms->SetPlatformLevel(kind, level); },
            };
        });
    }
    player_shelve_ = std::make_unique<PlayerShelve>(setup_.attributes);
    // A platform's cost is asked for at a given level, while a module's is taken at the level the
    // player has reached, which is read again on each request. A level gained later changes the
    // cost without any refresh here.
    cost_manager_ = std::make_unique<CostManager>(
        [this](const std::string& platform, int level) { return GetPlatformLevelData(platform, level); },
        [this](const std::string& module) {
            return GetModuleLevelData(module, player_modules_->GetModuleLevel(module));
        });
    // The amounts are read straight from the lobby's values, while changes leave through
    // ChangeResourceAmmountBy as a broadcast, so the systems hear of each one.
    resource_manager_ = std::make_unique<ResourceManager>(
        [this](const std::string& resource) {
            toolbox::Value* value = hooks_.GetResourceValue ? hooks_.GetResourceValue(resource) : nullptr;
            return value ? value->Get() : 0.0;
        },
        [this](const std::string& resource, double amount) { ChangeResourceAmmountBy(resource, amount); });
    ReadUnits();
    // The first balance needs every unit on the base, and comes before "OnBaseReady".
    if (auto* power = systems_.Find<System_Power>()) power->Setup();
    std::function<Base*()> self = Getter();
    // The animation can end after the base has been removed, so its callback looks the base up
    // again instead of holding this.
    scenery_->PlayZoomInAnimation([self] {
        Base* base = self();
        if (base && base->hooks_.DisplayDailyRewardMenu) base->hooks_.DisplayDailyRewardMenu();
    });
    // The button appears only outside battle mode and only if a unit on the base offers the attack
    // unit production service, which can be asked only now that the units are read.
    if (!battle_mode_enabled_ && !units_->GetUnitsByService(kAttackUnitProduction).empty()) {
        scenery_->ActivateHovercraftPanButton();
    }
    scenery_->InitModulesPeriodicalRotation();
    // Raised before the broadcast, so systems that react to it already see the base as set up. The
    // broadcast stays last, when the units, the managers and the first power balance are all in
    // place.
    set_up_ = true;
    zun::Log("Base successfully configured");
    systems_.Broadcast(OnBaseReady{.base = object_->GetPtr()});
}

void Base::SetupBattleMode(zun::Object& home_base, std::vector<UnitObject> hovercrafts,
                           std::function<void()> on_battle_finish) {
    Base* home = Base::Of(home_base);
    zun::Assert(home != nullptr && !battle_mode_, "battle mode is set up once, with the home base");
    // Repeats the assertion as a plain test, so a second call or an object without a base script
    // leaves everything as it was. The units and the callback are moved on only after it.
    if (!home || battle_mode_) return;
    BattleModeSetup(*this, *home).Run(std::move(hovercrafts), std::move(on_battle_finish));
}

void Base::SetBattleMode(std::shared_ptr<BattleMode> battle_mode) {
    battle_mode_ = std::move(battle_mode);
    // Input reaches the battle mode after the camera and the base field.
    slots_.BattleModeInput = [this](const zun::InputEvent& event) {
        if (battle_mode_) battle_mode_->ProcessInputEvent(event);
    };
}

UnitObject Base::CreatePlatformWithModulesInCellIndex(const UnitScheme& scheme, CellIndex cell,
                                                      std::function<int(const std::string& module)> module_levels) {
    return units_->CreatePlatformWithModulesInCellIndex(scheme, cell, module_levels);
}

bool Base::OnInputEvent(const zun::InputEvent& event) {
    // Events that arrive before Init has made the input are reported as not handled.
    return input_ ? input_->OnInputEvent(event) : false;
}

// The camera is found through the child object on each call and not kept, so a removed or replaced
// child leaves no stale pointer. Null is an ordinary answer, before Init for instance.
Camera* Base::GetCamera() const {
    zun::ObjectPtr camera = object_ ? object_->GetChild(kCamera) : nullptr;
    return camera ? camera->GetScript<Camera>() : nullptr;
}

// Works like GetCamera: the grid is looked up anew each time, and callers must be ready for null.
Grid* Base::GetGridScript() const {
    zun::ObjectPtr grid = object_ ? object_->GetChild(kGrid) : nullptr;
    return grid ? grid->GetScript<Grid>() : nullptr;
}

zun::DataPtr Base::GetPlatformData(const std::string& platform) const {
    zun::Assert(setup_.platform_levels != nullptr, "the platform levels are not loaded");
    return setup_.platform_levels ? setup_.platform_levels->GetData(platform) : nullptr;
}

zun::DataPtr Base::GetPlatformLevelData(const std::string& platform, int level) const {
    zun::Assert(setup_.platform_levels != nullptr, "the platform levels are not loaded");
    return FindLevelRecord(setup_.platform_levels, platform, level);
}

zun::DataPtr Base::GetModuleLevelData(const std::string& module, int level) const {
    zun::Assert(setup_.module_levels != nullptr, "the module levels are not loaded");
    return FindLevelRecord(setup_.module_levels, module, level);
}

// Changes no amount itself: it tells the systems, and the lobby's hook of the same name is reached
// from the callback given to the resource system.
void Base::ChangeResourceAmmountBy(const std::string& resource, double amount) {
    systems_.Broadcast(ResourceAmountChanged{.resource = resource, .amount = amount});
}

ModalWindow Base::CreateModalWindow(const std::string& path) {
    // Without the hook the window is empty, so callers test its script or object before using it,
    // as ShowIslandsLimitIncreased does.
    return hooks_.CreateModalWindow ? hooks_.CreateModalWindow(path) : ModalWindow{};
}

void Base::SaveUnitIfSavingEnabled(const UnitObject& unit) {
    Unit* held = GetUnit(unit);
    // This asks only for the unit's own flag; the switch for the whole base is put to the save
    // queue in CreateSaving. Changes reported before the saved state manager exists are passed
    // over.
    if (held && held->IsSavingEnabled() && saved_state_manager_) saved_state_manager_->SaveUnit(unit);
}

std::optional<double> Base::GetResourceCapacity(const std::string& resource) const {
    auto* resources = systems_.Find<System_Resource>();
    // Nothing means that there is no resource system, as in battle mode; that is not the same as a
    // capacity of 0.
    return resources ? resources->GetCapacity(resource) : std::nullopt;
}

void Base::DeselectUnit() {
    if (auto* selection = systems_.Find<System_SelectionByClick>()) selection->UnitDeselect();
}

// The list of units is fixed at this moment, without destroyed ones and those with the special
// area turned off; units added later are not part of it. The base and the caller share the area,
// and a new call replaces the one the base holds.
std::shared_ptr<SpecialArea> Base::CreateSpecialArea() {
    std::vector<UnitObject> units;
    units_->ForEachUnit([&units](const UnitObject& object) {
        const Unit* unit = GetUnit(object);
        if (unit && unit->IsSpecialAreaEnabled() && !unit->IsDestroyed()) units.push_back(object);
    });
    std::function<Base*()> self = Getter();
    // The caller may keep the area longer than the base lives, so the grid is reached through the
    // weak getter.
    special_area_ = std::make_shared<SpecialArea>(units, [self]() -> Grid* {
        Base* base = self();
        return base ? base->GetGridScript() : nullptr;
    });
    return special_area_;
}

void Base::RemoveSpecialArea() {
    // The member is emptied before Remove runs, so a call that comes back here meanwhile finds no
    // area and does nothing. The local pointer keeps the area alive until Remove has returned.
    std::shared_ptr<SpecialArea> area = std::move(special_area_);
    special_area_ = nullptr;
    if (area && area->IsShown()) area->Remove();
}

// The staging may go on while the base is being removed, so each callback looks the base up again
// and answers null when it is gone.
IslandStagingCallbacks Base::GetIslandStagingCallbacks() {
    std::function<Base*()> self = Getter();
    return IslandStagingCallbacks{
        .GetCamera = [self]() -> Camera* {
            Base* base = self();
            return base ? base->GetCamera() : nullptr;
        },
        .GetGrid = [self]() -> Grid* {
            Base* base = self();
            return base ? base->GetGridScript() : nullptr;
        },
        .AttachToBaseCamera =
            [self](const zun::ObjectPtr& object) {
                Base* base = self();
                zun::ObjectPtr camera = base ? base->object_->GetChild(kCamera) : nullptr;
                // Without a base or a camera the object is left where it is, attached to nothing
                // new.
                if (camera) object->AttachTo(*camera);
            },
    };
}

}  // namespace game
