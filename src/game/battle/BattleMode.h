// The battle-only logic of an enemy base. The base's battle set-up makes exactly one when the base becomes the
// battlefield and keeps it for the life of the base object; a home base has none. The battle mode shows the battle
// controls, counts down to the start, starts the battle system and the defender's factories and drone spawners, shows
// the time left, hands the player's taps to the squad deployment, and ends the battle: a retreat through the exit
// button, or the end-of-battle screen with the player's losses, the loot, the module-card chest and the tutorial hook.
// It tells the lobby of the outcome only through callbacks: the rewards through the resource payer, a victory through
// `OnBattleFinish` (a defeat reports nothing: its score change was charged when the base arrived), the exit through the
// base's `OnBattleModeExit`.
//
// A battle shows one end screen. The first end is taken; a later one is dropped, except that the headquarters falling
// while a defeat's camera pan still runs is a victory, which replaces the pan. From the end on, the exit button is
// blocked: a press before the victory screen would lose the loot and the score.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/System_Battle.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/input/InputEvent.h"
#include "zun/scene/Object.h"

namespace game {

class Camera;
class Grid;

// What the screens of the interface do for the battle mode, filled by the base, which sees them.
struct BattleModeScreens {
    // The battle panel: hidden, and its squad buttons removed.
    std::function<void()> HideBattlePanel;
    std::function<void()> RemoveButtons;
    // ---- The end-of-battle screen ("UI/EndBattleScreen")
    // Made and attached under the container; nothing when it cannot be made.
    std::function<zun::ObjectPtr(zun::Object& container)> CreateEndBattleScreen;
    // Drops it in from above its place.
    std::function<void(zun::Object& screen)> Enter;
    std::function<void(zun::Object& screen, std::function<void()> on_return)> SetOnReturn;
    // "Victory!" or "Defeat!" with its colour, glow and sound.
    std::function<void(zun::Object& screen, bool victory)> ShowOutcome;
    std::function<void(zun::Object& screen, const zun::ObjectPtr& unit_image, int lost)> AddLoss;
    std::function<void(zun::Object& screen, const std::string& resource, double amount)> AddReward;
    std::function<void(zun::Object& screen, bool visible)> SetReturnButtonVisible;
    // The pulsing chest in place of the return button; its click brings the button back and runs `on_open`.
    std::function<void(zun::Object& screen, std::function<void()> on_open)> OfferChest;
    // The module-card chest of a victory, in a modal window, paid into the home base's holdings.
    std::function<void()> OpenChestRewardWindow;
};

// What the tutorials say and do for the battle mode.
struct BattleModeTutorials {
    // The first incomplete step of "GameStart".
    std::function<std::optional<std::string>()> GetNextGameStartStep;
    std::function<bool(const std::string& tutorial)> IsTutorialComplete;
    std::function<void(const std::string& tutorial)> StartTutorial;
};

// The player's side of a battle on the grid: the squad buttons, the landing of hovercraft, flares and the taps that
// abilities hear. The battle mode owns it and hands it the events it needs.
class IBattleDeployment {
public:
    virtual ~IBattleDeployment() = default;
    // Builds the squad buttons, one per hovercraft, in the order given.
    virtual void Setup(const std::vector<UnitObject>& hovercrafts) = 0;
    virtual void ProcessInputEvent(const zun::InputEvent& event) = 0;
    // Rebuilds a shown no-landing zone.
    virtual void TryUpdateSpecialArea() = 0;
};

class BattleMode : public std::enable_shared_from_this<BattleMode> {
public:
    static constexpr double kBattleStartCountdown = 40;
    static constexpr double kFlareCooldown = 15;
    static constexpr double kMaxDeltaBetweenMouseDownAndMouseUp = 10;
    static constexpr double kBattleDuration = 240;
    static constexpr int kDefensiveProductionLimit = 16;
    static constexpr int kGarageProductionLimit = 6;
    static constexpr int kDroneProductionLimit = 3;
    static constexpr double kRewardDivisor = 2;
    static constexpr int kChestCardKinds = 1;
    static constexpr int kChestMostCards = 20;
    static constexpr double kEndScreenStartY = -770;
    static constexpr double kRewardIconSize = 180;
    static constexpr double kPanTime = 1.5;
    static constexpr double kEndScreenDelay = 2;

    static constexpr const char* kFirstAttackTutorialStep = "AttackTutorialBase1";
    static constexpr const char* kLabConstructionTutorial = "LabConstruction";
    static constexpr const char* kCaptionModel = "Base/LevelTimeCaption";
    static constexpr const char* kEndScreenModel = "UI/EndBattleScreen";
    static constexpr const char* kStartCountdownComponent = "BattleStartCountdown";
    static constexpr const char* kTimerComponent = "BattleCountdown";
    static constexpr const char* kWinSound = "Sounds/battle_win.ogg";
    static constexpr const char* kLoseSound = "Sounds/battle_loose_or_retreat.ogg";

    struct Callbacks {
        // The battlefield's object: "BaseUI", "BattleControllers", "HomeControllers" are its children.
        std::function<zun::ObjectPtr()> GetEnemyBaseObject;
        std::function<System_Battle*()> GetBattleSystem;
        std::function<Camera*()> GetCamera;
        std::function<Grid*()> GetGrid;
        // A snapshot walk of the battlefield's units.
        std::function<void(const std::function<void(const UnitObject& unit)>& action)> ForEachUnit;
        // A detached unit made by the battlefield's factory (icons of the losses).
        std::function<UnitObject(const UnitScheme& scheme)> CreatePlatformWithModules;
        // Broadcasts "ClickedOnGrid" with a camera shake for the handler.
        std::function<void(zun::Vector target_position)> ClickedOnGrid;
        // Broadcasts "UnitsDeployed": the battle system forms the squad of that hovercraft (index from 1).
        std::function<void(std::vector<UnitObject> units, UnitObject hovercraft, int hovercraft_index,
                           std::function<void(int previous, int current)> on_quantity_change)>
            UnitsDeployed;
        // A landed unit of the player on the battlefield's grid at the cell, announced while it has no owner yet. Its
        // modules are of the levels that the player holds at home, not the defender's.
        std::function<UnitObject(const UnitScheme& scheme, zun::CellIndex cell)> CreateLandedUnitInCellIndex;
        // The base's exit hook, read when called.
        std::function<void()> OnBattleModeExit;
        // A real in [0, 1): the rewards' spread.
        std::function<double()> Random;
        BattleModeScreens screens;
        BattleModeTutorials tutorials;
    };

    // Runs the steps of its construction: the caption, the battle controls shown and the home ones hidden, the exit
    // button, and outside the first attack tutorial the countdown.
    static std::shared_ptr<BattleMode> Create(Callbacks callbacks);

    // The player's hovercraft (units of the home base), the n-th (from 1) becoming squad n; `on_battle_finish` is
    // called on a victory only.
    void Setup(std::vector<UnitObject> hovercrafts, std::function<void()> on_battle_finish);
    void SetDeployment(std::unique_ptr<IBattleDeployment> deployment) { deployment_ = std::move(deployment); }
    IBattleDeployment* GetDeployment() const { return deployment_.get(); }
    void SetChangeResourceAmountBy(std::function<void(const std::string& resource, double amount)> pay) {
        change_resource_amount_by_ = std::move(pay);
    }
    // The player's battle score after the defeat's charge: the loot is drawn from half of it.
    void SetRewardArray(double battle_score);
    // The score as the server writes it, a numeric text ("42", "-7.5"); a text that is no number sets nothing.
    void SetRewardArray(const std::string& battle_score);
    const std::optional<std::map<std::string, int>>& GetRewards() const { return rewards_; }
    void SetOnBattleWin(std::function<void()> on_battle_win) { on_battle_win_ = std::move(on_battle_win); }

    // Retreat: the sound, then the battle system's end.
    void ExitBattle();
    // Starts the battle: by the countdown, by the first landing, by the benchmark.
    void StartBattle();
    // The battle has never been started (a landing starts only such a one).
    bool IsBattleNeverStarted() const;
    void ProcessInputEvent(const zun::InputEvent& event);
    void TryUpdateSpecialArea();
    // The drone spawners of every unit start (limit 3); after each defender spawned and each attacker landed.
    void TryActivateDroneProductionForDroneSpawners();

    // The losses of one hovercraft (from 1): the squad's landed count less its current one; shown on the end screen.
    void SetLosses(int hovercraft_index, const UnitScheme& scheme, int lost);
    const std::vector<UnitObject>& GetHovercrafts() const { return hovercrafts_; }
    const std::optional<std::string>& GetNextStep() const { return next_step_; }
    bool IsFirstAttackTutorial() const;
    zun::ObjectPtr GetLevelTimeCaption() const { return level_time_caption_; }
    zun::ObjectPtr GetEndBattleScreen() const { return end_battle_screen_; }
    // What the deployment builds on.
    const Callbacks& GetCallbacks() const { return callbacks_; }
    bool HasEnded() const { return end_state_ != EndState::Running; }

private:
    enum class EndState { Running, Panning, Ending, Shown };

    explicit BattleMode(Callbacks callbacks) : callbacks_(std::move(callbacks)) {}
    void Construct();
    void WireExitButton();
    void StartCountdown();
    void StartTimer();
    void OnBattleFinished(const BattleEndData& end);
    void PanToLastKill(const BattleEndData& end);
    std::optional<zun::Vector> GetLastKillGlobalPosition(const BattleEndData& end) const;
    void ShowEndBattleScreen(bool is_victory);
    void DisplayLosses(zun::Object& screen);
    void ShowVictory(zun::Object& screen);
    void CalculateRewards(zun::Object* screen);
    zun::ObjectPtr CreateDesignedUnit(const UnitScheme& scheme) const;
    void LeaveBattle();
    zun::ObjectPtr GetBaseChild(const char* path) const;

    Callbacks callbacks_;
    zun::ObjectPtr level_time_caption_;
    zun::ObjectPtr exit_battle_button_;
    std::optional<std::string> next_step_;
    std::vector<UnitObject> hovercrafts_;
    std::function<void()> on_battle_finish_;
    std::function<void()> on_battle_win_;
    std::function<void(const std::string&, double)> change_resource_amount_by_;
    std::optional<std::map<std::string, int>> rewards_;
    zun::ObjectPtr end_battle_screen_;
    // Per hovercraft index, the scheme of its units and how many were lost.
    std::map<int, std::pair<UnitScheme, int>> dead_units_;
    std::unique_ptr<IBattleDeployment> deployment_;
    EndState end_state_ = EndState::Running;
    bool pan_is_victory_ = false;
    bool started_ = false;
    int countdown_ = static_cast<int>(kBattleStartCountdown);
};

}  // namespace game
