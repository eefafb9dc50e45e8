#include "game/base/Base.h"

#include "game/base/BaseInput.h"
#include "game/base/BaseMenus.h"
#include "game/base/BaseScenery.h"
#include "game/base/SelectionInterface.h"
#include "game/base/Sounds.h"
#include "game/base/UnitMenuButtons.h"
#include "game/common/Camera.h"
#include "game/common/InputGate.h"
#include "game/world/components/ObjectPlatform.h"
#include "game/world/grid/Grid.h"
#include "game/world/grid/HovercraftPlacement.h"
#include "game/world/grid/IslandManager.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(Base)

namespace {
constexpr std::string_view kAttackUnitProduction = "AttackUnitProduction";

// A callable on another object reaches the base through its object, and does nothing once the base has gone.
std::function<Base*()> BaseGetter(zun::Object& object) {
    zun::WeakObject weak = object.GetPtr();
    return [weak]() -> Base* {
        zun::ObjectPtr held = weak.lock();
        return held ? Base::Of(*held) : nullptr;
    };
}
}  // namespace

zun::ObjectPtr Base::CreateFromTemplate(std::string_view name, const std::vector<zun::DataPtr>& units) {
    zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel(kTemplateModel);
    if (!model || !model->GetData()) return nullptr;
    std::vector<zun::DataPtr> copies;
    for (const zun::DataPtr& record : units) {
        if (record) copies.push_back(record->Clone());
    }
    model->GetData()->SetDataArray(kUnitsElement, copies);
    zun::ObjectPtr object = zun::CreateObject(kTemplateModel);
    if (object) object->SetName(std::string(name));
    return object;
}

zun::ObjectPtr Base::CreateFromModel(std::string_view name, std::string_view model_path) {
    zun::ModelManager& models = zun::GetApplication().GetModelManager();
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

Base::Base() = default;
Base::~Base() = default;

void Base::Init(zun::Object& object) {
    zun::Script::Init(object);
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
                    if (slots_.InitUnitComponentsServices) slots_.InitUnitComponentsServices(unit, record);
                },
            .DisableUnitAsTarget =
                [this](const UnitObject& unit) {
                    if (slots_.DisableUnitAsTarget) slots_.DisableUnitAsTarget(unit);
                },
            .IsHovercraftLoaded =
                [this](const UnitObject& unit) { return slots_.IsHovercraftLoaded && slots_.IsHovercraftLoaded(unit); },
        });
    input_ = std::make_unique<BaseInput>(*this);
    scenery_ = std::make_unique<BaseScenery>(*this);
    selection_ = std::make_unique<SelectionInterface>(*this);
    WireHomeButtons();
    systems_.AddUpdateComponent(object);
    FillUnitMenuHandlers();
    BaseMenus::Install(*this);
    CreateIslandManager();
}

void Base::FillUnitMenuHandlers() {
    std::function<Base*()> self = BaseGetter(*object_);
    for (std::string_view button : kUnitMenuButtons) {
        // Copies of the map go to the platforms, which keep the handlers: they reach the base weakly.
        unit_menu_buttons_handlers_.Add(std::string(button), [self, button](const UnitObject& unit) {
            PlayAudio(kClickSound);
            Base* base = self();
            if (!base) return;
            if (base->slots_.DeselectUnit) base->slots_.DeselectUnit();
            if (base->slots_.OnUnitMenuButton) base->slots_.OnUnitMenuButton(button, unit);
        });
    }
}

void Base::WireHomeButtons() {
    auto wire = [this](const char* path, bool click, std::function<void()> action) {
        zun::ObjectPtr button = object_->GetChild(path);
        if (!button) return;
        zun::Object* raw = button.get();
        // The handler lives on the button, a child of this base.
        button->SetOnMouseUp([raw, click, action = std::move(action)](const zun::PointerEvent&) {
            if (!AllowsInput(raw)) return;
            if (click) PlayAudio(kClickSound);
            action();
        });
    };
    wire(kBattleButton, true, [this] {
        if (slots_.DisplayBattleScreen) slots_.DisplayBattleScreen();
    });
    wire(kBuildMenuButton, false, [this] {
        if (slots_.DisplayBuildMenu) slots_.DisplayBuildMenu();
    });
    wire(kMapButton, true, [this] {
        if (hooks_.OnMapButtonPress) hooks_.OnMapButtonPress();
    });
}

void Base::CreateIslandManager() {
    island_manager_ = std::make_unique<IslandManager>(IslandManager::Callbacks{
        .ForEachUnit = [this](const std::function<void(const UnitObject&)>& action) { units_->ForEachUnit(action); },
        .GetGrid = [this] { return GetGridScript(); },
        .CreateUnit = [this](const zun::DataPtr& record, CellIndex cell) -> UnitObject {
            zun::DataPtr copy = record ? record->Clone() : nullptr;
            UnitObject unit = units_->CreateUnitByData(copy, cell);
            if (!unit) return nullptr;
            if (saved_state_manager_) saved_state_manager_->AddUnit(unit, copy);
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
                for (const UnitObject& unit : units) {
                    if (GetUnit(unit)->GetCategory() == UnitCategory::Island) {
                        systems_.Broadcast(IslandRemoved{.island = unit});
                    }
                }
                units_->RemoveUnitsFromBase(units);
            },
    });
}

UnitOwnerCallbacks Base::MakeUnitCallbacks() {
    std::function<Base*()> self = BaseGetter(*object_);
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
                int resolution = held->GetGridResolution().value_or(1);
                std::string layer(layers::kOnGroundBack);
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
            if (!grid || !held) return {};
            int resolution = held->GetGridResolution().value_or(1);
            CellCosts costs = GetGroundCellCosts();
            if (auto platform = std::dynamic_pointer_cast<ObjectPlatform>(held->GetPlatform())) {
                costs = platform->GetPlatformCellCosts();
            }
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
                return base ? base->unit_menu_buttons_handlers_ : UnitMenuHandlers();
            },
        .GetPlayerAttackPlatforms = [self]() -> PlayerAttackPlatforms* {
            Base* base = self();
            return base ? base->player_attack_platforms_.get() : nullptr;
        },
        .StartUnitMovement = {},
        .OnApplyShutdownEffect =
            [self](const UnitObject& target, double strength) {
                if (Base* base = self()) base->systems_.Broadcast(ApplyShutdownEffect{target, strength});
            },
        .GetSchemeConstructionDuration =
            [self](const UnitScheme& scheme, int quantity) {
                Base* base = self();
                return base && base->cost_manager_
                           ? base->cost_manager_->GetSchemeConstructionDuration(scheme, quantity)
                           : 0.0;
            },
    };
}

void Base::CreateUnitFactory() {
    std::function<Base*()> self = BaseGetter(*object_);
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

void Base::SaveUnitsElement(const zun::ModelPtr& model, const UnitRecords& records) {
    if (setup_.SaveElementState) {
        setup_.SaveElementState(*model, kUnitsElement, records);
    } else {
        model->GetData()->SetDataArray(kUnitsElement, records);
    }
}

void Base::CreateSaving() {
    save_queue_ = std::make_unique<SaveQueue>(SaveQueue::Setup{
        .server = setup_.server,
        .SaveUnitsElement = [this](const zun::ModelPtr& model,
                                   const UnitRecords& records) { SaveUnitsElement(model, records); },
        .GetBaseModel = [this] { return object_->GetModel(); },
        .IsBattleModeEnabled = [this] { return battle_mode_enabled_; },
        .IsSavingEnabled = [this] { return !setup_.IsBaseStateSavingEnabled || setup_.IsBaseStateSavingEnabled(); },
    });
    saved_state_manager_ = std::make_unique<SavedStateManager>(
        [this](const SharedRecords& records, std::function<void()> on_complete) {
            save_queue_->Save(records, std::move(on_complete));
        },
        [this](const UnitObject& unit) {
            zun::DataPtr record = CreateUnitData(*GetUnit(unit));
            if (slots_.WriteServiceRecords) slots_.WriteServiceRecords(*GetUnit(unit), *record);
            return record;
        });
}

void Base::CreateHomeSystems() {
    systems_.Add(std::make_shared<System_HovercraftPlacement>(System_HovercraftPlacement::Callbacks{
        .GetUnitsByCategory = [this](UnitCategory category) { return units_->GetUnitsByCategory(category); },
        .GetUnitRange = [this](const UnitObject& unit) -> std::optional<CellsRange> {
            Grid* grid = GetGridScript();
            return grid ? grid->GetUnitRange(*GetUnit(unit)) : std::nullopt;
        },
        .GetPositionByCellIndex = [this](CellIndex cell) { return GetGridScript()->GetPositionByCellIndex(1, cell); },
        .GetCellUnits =
            [this](CellIndex cell) {
                std::vector<UnitObject> units;
                Grid* grid = GetGridScript();
                if (!grid || !grid->IsCellExists(1, cell)) return units;
                for (Unit* unit : grid->GetCellUnits(1, cell)) units.push_back(unit->GetUnitObject());
                return units;
            },
    }));
    if (slots_.CreateHomeSystems) slots_.CreateHomeSystems(*this);
}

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

void Base::Setup(BaseSetup setup) {
    zun::Assert(static_cast<bool>(setup.GetElementFromSavedState), "a base reads its units through the saved state");
    setup_ = std::move(setup);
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
    player_attack_platforms_ = std::make_unique<PlayerAttackPlatforms>(setup_.attributes);
    player_shelve_ = std::make_unique<PlayerShelve>(setup_.attributes);
    cost_manager_ = std::make_unique<CostManager>(
        [this](const std::string& platform, int level) { return GetPlatformLevelData(platform, level); },
        [this](const std::string& module) {
            return GetModuleLevelData(module, player_modules_->GetModuleLevel(module));
        });
    resource_manager_ = std::make_unique<ResourceManager>(
        [this](const std::string& resource) {
            toolbox::Value* value = hooks_.GetResourceValue ? hooks_.GetResourceValue(resource) : nullptr;
            return value ? value->Get() : 0.0;
        },
        [this](const std::string& resource, double amount) { ChangeResourceAmmountBy(resource, amount); });
    ReadUnits();
    if (slots_.SetupPower) slots_.SetupPower(*this);
    std::function<Base*()> self = BaseGetter(*object_);
    scenery_->PlayZoomInAnimation([self] {
        Base* base = self();
        if (base && base->hooks_.DisplayDailyRewardMenu) base->hooks_.DisplayDailyRewardMenu();
    });
    if (!battle_mode_enabled_ && !units_->GetUnitsByService(kAttackUnitProduction).empty()) {
        scenery_->ActivateHovercraftPanButton();
    }
    scenery_->InitModulesPeriodicalRotation();
    set_up_ = true;
    zun::Log("Base successfully configured");
    systems_.Broadcast(OnBaseReady{.base = object_->GetPtr()});
}

bool Base::OnInputEvent(const zun::InputEvent& event) {
    return input_ ? input_->OnInputEvent(event) : false;
}

Camera* Base::GetCamera() const {
    zun::ObjectPtr camera = object_ ? object_->GetChild(kCamera) : nullptr;
    return camera ? camera->GetScript<Camera>() : nullptr;
}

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

void Base::ChangeResourceAmmountBy(const std::string& resource, double amount) {
    systems_.Broadcast(ResourceAmountChanged{.resource = resource, .amount = amount});
}

ModalWindow Base::CreateModalWindow(const std::string& path) {
    return hooks_.CreateModalWindow ? hooks_.CreateModalWindow(path) : ModalWindow{};
}

void Base::SaveUnitIfSavingEnabled(const UnitObject& unit) {
    Unit* held = GetUnit(unit);
    if (held && held->IsSavingEnabled() && saved_state_manager_) saved_state_manager_->SaveUnit(unit);
}

std::optional<double> Base::GetResourceCapacity(const std::string& resource) const {
    return slots_.GetResourceCapacity ? slots_.GetResourceCapacity(resource) : std::nullopt;
}

IslandStagingCallbacks Base::GetIslandStagingCallbacks() {
    std::function<Base*()> self = BaseGetter(*object_);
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
                if (camera) object->AttachTo(*camera);
            },
    };
}

}  // namespace game
