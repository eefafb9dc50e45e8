// The player's side of a battle on the grid, inside battle mode: one squad button per hovercraft on the battle panel.
// Choosing a hovercraft shows the no-landing zone; a tap on the enemy base outside it lands that hovercraft's units,
// after which the battle system forms the squad. Once the squad exists its button arms a flare, and the next tap
// throws it: a projectile arcing in from the lower right, a mark where it falls, and a flare whose countdown holds the
// squad on the spot or against the building it marks for 15 s. Every accepted tap on the grid is also handed to the
// abilities ("ClickedOnGrid").
//
// A squad button goes through: waiting, chosen (deploy icon, pulsing, zone shown), landing (pressed look; presses do
// nothing), ready (squad formed), armed (squad selected, pulsing), cooling down (after its flare), and gone (its squad
// empty: no picture, no input). At most one hovercraft is chosen and one squad selected at a time, and the zone is
// shown exactly while a hovercraft is chosen. Hovercraft and squads count from 1.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/battle/BattleMode.h"
#include "game/battle/Squad.h"
#include "game/world/entity/UnitObject.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/input/InputEvent.h"
#include "zun/math/Color.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"

namespace game {

class Grid;
class SpecialArea;

// One squad button as the panel makes it.
struct SquadButtonSkill {
    // The unit of the hovercraft, drawn on the button.
    zun::ObjectPtr icon;
    // The first line of the button's countdown.
    std::string name;
    double cooldown = 0;
};

class SquadDeployment : public IBattleDeployment {
public:
    // The panel writes the name into its countdown, hence the blank.
    static constexpr const char* kFlareButtonName = "Flare ";
    static constexpr const char* kDeployIconModel = "UI/BattlePanel/Common/DeployIcon";
    static constexpr const char* kPressedSprite = "UI/BattlePanel/SquadButton/PressedSprite";
    static constexpr const char* kQuantityTextModel = "UI/BattlePanel/HovercraftButtonUnitsQuantityText";
    static constexpr const char* kQuantityTextName = "HovercraftButtonUnitsQuantityText";
    static constexpr const char* kWarningModel = "WarningMessage";
    static constexpr const char* kFootprintModel = "Units/_Components/Platforms/Hovercraft/1";
    static constexpr const char* kDeploySound = "Sounds/HovercraftDeployUnit.ogg";
    static constexpr const char* kTargetMarkModel = "Base/TargetMark";
    static constexpr const char* kLandingMarkModel = "Base/FlareLandingMark";
    static constexpr const char* kProjectileModel = "Base/Flare/Projectile";
    static constexpr const char* kFlareModel = "Base/Flare";
    static constexpr const char* kNotEnabledCellMessage = "Abilities can only be used on enabled cells!";
    // The flare's arc starts far beyond the lower right of the grid.
    static constexpr zun::Vector kFlareLaunchPoint{2000, 2000};
    static constexpr double kFlareLaunchSpeed = 2000;
    static constexpr double kWarningGrowTime = 1.5;
    static constexpr double kDeployPitchLow = 0.3;
    static constexpr double kDeployPitchHigh = 1.8;
    // Opaque dark red.
    static constexpr zun::Color kZoneColor{1, 128.0 / 255, 0, 0};

    using StartCooldown = std::function<void()>;
    using AddActivatedAnimation = std::function<void()>;
    using OnSquadActivate =
        std::function<void(const zun::ObjectPtr& button, StartCooldown start_cooldown, AddActivatedAnimation pulse)>;

    // What the base gives besides the battle mode: the battle panel, and the zone of its units.
    struct Callbacks {
        std::function<zun::ObjectPtr(SquadButtonSkill skill, OnSquadActivate on_activate,
                                     std::function<void(const zun::ObjectPtr& button)> on_cooldown_finish)>
            AddSquadButton;
        std::function<void()> RemoveActivatedButtonAnimation;
        std::function<void(const zun::ObjectPtr& button, bool enabled)> SetButtonEnabled;
        // A zone over the base's units as they stand now, recorded as the base's.
        std::function<std::shared_ptr<SpecialArea>()> CreateSpecialArea;
    };

    // The battle mode owns the deployment and outlives it.
    SquadDeployment(BattleMode& mode, Callbacks callbacks);
    ~SquadDeployment() override;

    void Setup(const std::vector<UnitObject>& hovercrafts) override;
    // Only releases count as taps; a press is remembered to tell a tap from a drag.
    void ProcessInputEvent(const zun::InputEvent& event) override;
    void TryUpdateSpecialArea() override;

    void SetSuccessDeployedHovercraft(int index) { deployed_.insert(index); }
    bool IsHovercraftDeployed(int index) const { return deployed_.count(index) > 0; }
    const std::vector<zun::ObjectPtr>& GetHovercraftsButtons() const { return buttons_; }
    // The hovercraft chosen for landing, if any.
    std::optional<int> GetHovercraftForDeployment() const;
    bool HasFlareChargeForSquad(const std::string& squad) const { return flares_.count(squad) > 0; }
    const std::shared_ptr<SpecialArea>& GetShownSpecialArea() const { return special_area_; }

    struct HovercraftData {
        UnitScheme scheme;
        int quantity = 0;
        int level = 1;
    };
    HovercraftData GetHovercraftData(int index) const;

private:
    struct Choice {
        int index = 0;
        std::function<void()> OnDeployment;
        std::function<void()> OnCancel;
    };

    void OnSquadButtonPress(int index, const zun::ObjectPtr& button, const StartCooldown& start_cooldown,
                            const AddActivatedAnimation& pulse);
    void OnCooldownFinish(int index, const zun::ObjectPtr& button);
    void ChooseForDeployment(int index, const zun::ObjectPtr& button, const AddActivatedAnimation& pulse);
    void CancelChoice();
    bool IsClickOnBase(const zun::InputEvent& event) const;
    bool TryToDeployUnits(zun::CellIndex cell);
    void ShowWarning();
    void DeployUnitsFromHovercraft(const Choice& choice, zun::CellIndex cell, zun::Vector global_position);
    void OnUnitsQuantityChange(int index, int landed, int current);
    void ApplyFlareIfPossible(const UnitObject& unit, zun::CellIndex cell);
    void AddFlare(const std::string& squad, bool on_unit, zun::Vector position, std::function<void()> on_land);
    void ApplyAbilityIfPossible(const UnitObject& unit);
    // The unit under the pointer when it is an enemy building with hit points.
    static UnitObject GetFlareTarget(const UnitObject& unit);
    zun::Vector GetPositionUnderCursor() const;
    void CreateSpecialArea();
    void RemoveSpecialArea();
    System_Battle* GetBattleSystem() const;
    Grid* GetGrid() const;
    UnitObject GetUnitUnderMouse() const;

    BattleMode& mode_;
    Callbacks callbacks_;
    std::vector<UnitObject> hovercrafts_;
    // By hovercraft index less one.
    std::vector<zun::ObjectPtr> buttons_;
    std::optional<Choice> choice_;
    // Per squad name, what spends its armed flare.
    std::map<std::string, std::function<void()>> flares_;
    std::shared_ptr<SpecialArea> special_area_;
    std::set<int> deployed_;
    std::optional<zun::Vector> mouse_down_position_;
    // Closures on buttons, flares and landings hold the deployment weakly.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
