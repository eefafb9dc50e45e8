// The script of a base's scene object: the player's home base ("HomeBase") or a base under attack ("EnemyBase"). It
// is the one object through which the lobby, battle mode and the tutorials reach a base, and a thin owner of the
// collaborators that do the work: the systems and their broadcast, the units and their index, the unit factory, the
// saved state and its save queue, the holdings, the costs, the island manager, the input routing and the scenery.
// Units, services, systems and menus never hold the base: they get callbacks that read its state when called.
//
// A base comes to life in four steps: the object is made from a base model (`Init` runs), the lobby sets its hooks,
// `Setup` builds systems, managers and units and broadcasts "OnBaseReady", and the lobby sets the per-base hooks.
// There is no teardown: the lobby detaches the object, and with it everything the base made.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/BaseHooks.h"
#include "game/base/BaseSystems.h"
#include "game/base/BaseUnits.h"
#include "game/base/Economy.h"
#include "game/base/IslandStaging.h"
#include "game/base/PlayerHoldings.h"
#include "game/base/SaveQueue.h"
#include "game/base/SavedStateManager.h"
#include "game/base/UnitFactory.h"
#include "game/systems/System_AbilityUI.h"
#include "game/world/entity/UnitCallbacks.h"
#include "zun/scene/Script.h"

namespace game {

class BaseInput;
class BaseScenery;
class BattleMode;
class IBattleDeployment;
class SelectionInterface;
class Camera;
class Grid;
class IslandManager;
class SpecialArea;

class Base : public zun::Script {
public:
    static constexpr const char* kScriptName = "Base";
    static constexpr const char* kTemplateModel = "Bases/BaseTemplate";
    static constexpr const char* kHomeBaseName = "HomeBase";
    static constexpr const char* kEnemyBaseName = "EnemyBase";
    static constexpr const char* kUnitsElement = "Units";
    // Children that the base model brings.
    static constexpr const char* kBaseUI = "BaseUI";
    static constexpr const char* kCamera = "BaseCamera";
    static constexpr const char* kGrid = "BaseCamera->CameraAttachments->Grid";
    static constexpr const char* kHomeControllers = "HomeControllers";
    static constexpr std::string_view kMarkerLayoutName = "MarkerLayout";
    static constexpr const char* kBattleButton = "HomeControllers->BattleButton";
    static constexpr const char* kBuildMenuButton = "HomeControllers->BuildMenuButton";
    static constexpr const char* kMapButton = "HomeControllers->MapButton";
    static constexpr const char* kBlurLayer = "BlurLayer";
    static constexpr const char* kClickSound = "Sounds/button_click.ogg";

    // The lobby's way to a base from the server's answer: the records of "Units" (deep copies) go into the shipped
    // base template, of which the base object is made and named. Nothing else of the answer is used.
    static zun::ObjectPtr CreateFromTemplate(std::string_view name, const std::vector<zun::DataPtr>& units);
    // The same for a base shipped with the game ("Bases/NPC/<name>"): its "Units" in the template's scene. Nothing
    // when no such model exists.
    static zun::ObjectPtr CreateFromModel(std::string_view name, std::string_view model_path);
    // The base script of an object, or nothing.
    static Base* Of(const zun::Object& object);
    // A callable kept by another object, a system, a unit or a screen reaches the base through its object; it gives
    // nothing once the base has gone.
    std::function<Base*()> Getter() const;

    Base();
    ~Base() override;

    void Init(zun::Object& object) override;
    void Setup(BaseSetup setup);
    bool OnInputEvent(const zun::InputEvent& event) override;

    // ---- Hooks of the lobby
    BaseHooks& Hooks() { return hooks_; }
    void SetResourceValuesGetter(decltype(BaseHooks::GetResourceValue) hook) { hooks_.GetResourceValue = hook; }
    void SetChangeResourceAmmountBy(decltype(BaseHooks::ChangeResourceAmmountBy) hook) {
        hooks_.ChangeResourceAmmountBy = hook;
    }
    void SetResourceFlyingAnimation(decltype(BaseHooks::AddResourceFlyingAnimation) hook) {
        hooks_.AddResourceFlyingAnimation = hook;
    }
    void SetChangePowerIndicators(decltype(BaseHooks::UpdatePowerIndicators) hook) {
        hooks_.UpdatePowerIndicators = hook;
    }
    void SetUpdateResourcePanel(decltype(BaseHooks::UpdateResourcePanel) hook) { hooks_.UpdateResourcePanel = hook; }
    void SetShowResourceAnimation(decltype(BaseHooks::ShowResourceFlyingAnimation) hook) {
        hooks_.ShowResourceFlyingAnimation = hook;
    }
    void SetModalWindowCreationHandler(decltype(BaseHooks::CreateModalWindow) hook) { hooks_.CreateModalWindow = hook; }
    void SetDailyRewardDisplay(decltype(BaseHooks::DisplayDailyRewardMenu) hook) {
        hooks_.DisplayDailyRewardMenu = hook;
    }
    void SetOnMapButtonPress(decltype(BaseHooks::OnMapButtonPress) hook) { hooks_.OnMapButtonPress = hook; }
    void SetOnBattleModeExit(decltype(BaseHooks::OnBattleModeExit) hook) { hooks_.OnBattleModeExit = hook; }

    // ---- Slots filled by the screens and flows that come later; each does nothing while empty.
    struct Slots {
        std::function<void()> DisplayBattleScreen;
        std::function<void()> DisplayBuildMenu;
        std::function<void()> DisplayShopMenu;
        std::function<void()> DisplayIslandRollingMenu;
        // The workshop's screen; it is not handed the workshop.
        std::function<void(const UnitObject& unit)> DisplayWorkshopMenu;
        // The engineer's screen, opened from that building.
        std::function<void(const UnitObject& unit)> DisplayModulesMenu;
        std::function<bool(const UnitObject& hovercraft)> IsHovercraftLoaded;
        // Hands an input event to battle mode, while there is one.
        std::function<void(const zun::InputEvent& event)> BattleModeInput;
        // The action of a context-menu button, after the click and the deselection.
        std::function<void(std::string_view button, const UnitObject& unit)> OnUnitMenuButton;
        // The context menu that a selected unit's "SelectionByClick" service builds.
        std::function<zun::ObjectPtr(const UnitObject& unit)> MakeContextMenu;
        // ---- Battle mode: what the movement, target and ability pieces give the battlefield.
        // "HPRecovery" (replacing the home one), "AbilityManager" and "AbilityUI", added after "Battle".
        std::function<void(Base& base)> AddBattleOnlySystems;
        // The battle panel's ability buttons, as the ability systems use them; filled by the battle screens' wiring.
        std::function<AbilityPanel()> GetAbilityPanel;
        // The squad buttons, landings and flares of the battle mode.
        std::function<std::unique_ptr<IBattleDeployment>(BattleMode& mode)> MakeBattleDeployment;
    };
    Slots& GetSlots() { return slots_; }

    // ---- State
    bool IsBattleModeEnabled() const { return battle_mode_enabled_; }
    // Once on, for good; from then on nothing is saved.
    void EnableBattleMode() { battle_mode_enabled_ = true; }
    bool IsBaseFieldInputAllowed() const { return allow_base_field_input_; }
    void SetBaseFieldInputAllowed(bool allowed) { allow_base_field_input_ = allowed; }
    bool IsSetUp() const { return set_up_; }

    // ---- Collaborators
    BaseSystems& GetSystems() { return systems_; }
    BaseUnits& GetUnits() { return *units_; }
    BaseInput& GetInput() { return *input_; }
    BaseScenery& GetScenery() { return *scenery_; }
    SelectionInterface& GetSelectionInterface() { return *selection_; }
    Camera* GetCamera() const;
    Grid* GetGridScript() const;
    UnitFactory* GetUnitFactory() const { return unit_factory_.get(); }
    SavedStateManager* GetSavedStateManager() const { return saved_state_manager_.get(); }
    SaveQueue* GetSaveQueue() const { return save_queue_.get(); }
    PlayerModules* GetPlayerModules() const { return player_modules_.get(); }
    PlayerAttackPlatform* GetPlayerAttackPlatforms() const { return player_attack_platforms_.get(); }
    PlayerShelve* GetPlayerShelve() const { return player_shelve_.get(); }
    CostManager* GetCostManager() const { return cost_manager_.get(); }
    ResourceManager* GetResourceManager() const { return resource_manager_.get(); }
    IslandManager* GetIslandManager() const { return island_manager_.get(); }
    const OwnerAttributes& GetAttributesManager() const { return setup_.attributes; }
    UnitMenuHandlers& GetUnitMenuButtonsHandlers() { return unit_menu_buttons_handlers_; }

    // ---- Level data
    zun::DataPtr GetPlatformData(const std::string& platform) const;
    // Nothing past the platform's top level.
    zun::DataPtr GetPlatformLevelData(const std::string& platform, int level) const;
    zun::DataPtr GetModuleLevelData(const std::string& module, int level) const;
    zun::DataPtr GetAbilitiesData() const { return setup_.abilities; }
    LevelTables GetLevelTables() const { return {setup_.platform_levels, setup_.module_levels}; }

    // ---- Battle mode
    // Turns this base, after its Setup, into the battlefield of the player's hovercraft (units of `home_base`, which
    // carry units); `on_battle_finish` runs on a victory, after the loot. Once per base.
    void SetupBattleMode(zun::Object& home_base, std::vector<UnitObject> hovercrafts,
                         std::function<void()> on_battle_finish);
    // Nothing on a home base.
    BattleMode* GetBattleMode() const { return battle_mode_.get(); }
    void SetBattleMode(std::shared_ptr<BattleMode> battle_mode);
    // A unit of the scheme on the grid at the cell, its modules made at the levels that `module_levels` gives.
    UnitObject CreatePlatformWithModulesInCellIndex(const UnitScheme& scheme, CellIndex cell,
                                                    std::function<int(const std::string& module)> module_levels);

    // ---- Operations
    // Broadcasts "ResourceAmountChanged"; the "Resource" system turns it into the change of the player's amount.
    void ChangeResourceAmmountBy(const std::string& resource, double amount);
    ModalWindow CreateModalWindow(const std::string& path);
    void SaveUnitIfSavingEnabled(const UnitObject& unit);
    // The "Resource" system's capacity of a liquid; absent for resources without storage and in battle mode.
    std::optional<double> GetResourceCapacity(const std::string& resource) const;
    // Ends the current selection, when the base has a selection system.
    void DeselectUnit();
    // What the island staging needs of this base; it reaches the base weakly.
    IslandStagingCallbacks GetIslandStagingCallbacks();
    // A no-landing zone over the units of the grid that take part in it, in grid order, and recorded as the base's
    // zone. Units whose destruction has begun are left out: they still stand on the grid until their end animation.
    std::shared_ptr<SpecialArea> CreateSpecialArea();
    // The zone last made, or nothing.
    const std::shared_ptr<SpecialArea>& GetSpecialArea() const { return special_area_; }
    // Takes the zone last made off the screen and forgets it.
    void RemoveSpecialArea();

private:
    void WireHomeButtons();
    // Lifts the screen layer and the home buttons above the world's markers, and lays the markers out every frame.
    void InstallMarkerLayout();
    void FillUnitMenuHandlers();
    void CreateIslandManager();
    UnitOwnerCallbacks MakeUnitCallbacks();
    void CreateUnitFactory();
    void CreateSaving();
    void CreateHomeSystems();
    void AddSelectionSystem();
    void AddDragAndDropSystem();
    void AddUpgradeNotificationSystem();
    void AddPowerSystem();
    void AddStatisticSystem();
    void AddResourceSystem();
    void AddHovercraftPlacementSystem();
    void ShowIslandsLimitIncreased();
    void ReadUnits();
    void SaveUnitsElement(const zun::ModelPtr& model, const UnitRecords& records);
    zun::Object* object_ = nullptr;
    BaseHooks hooks_;
    Slots slots_;
    BaseSetup setup_;
    bool battle_mode_enabled_ = false;
    bool allow_base_field_input_ = true;
    bool set_up_ = false;

    BaseSystems systems_;
    std::unique_ptr<BaseUnits> units_;
    std::unique_ptr<BaseInput> input_;
    std::unique_ptr<BaseScenery> scenery_;
    std::unique_ptr<SelectionInterface> selection_;
    std::unique_ptr<IslandManager> island_manager_;
    std::unique_ptr<UnitFactory> unit_factory_;
    std::unique_ptr<SavedStateManager> saved_state_manager_;
    std::unique_ptr<SaveQueue> save_queue_;
    std::unique_ptr<PlayerModules> player_modules_;
    std::unique_ptr<PlayerAttackPlatform> player_attack_platforms_;
    std::unique_ptr<PlayerShelve> player_shelve_;
    std::unique_ptr<CostManager> cost_manager_;
    std::unique_ptr<ResourceManager> resource_manager_;
    UnitMenuHandlers unit_menu_buttons_handlers_;
    std::shared_ptr<BattleMode> battle_mode_;
    std::shared_ptr<SpecialArea> special_area_;
};

}  // namespace game
