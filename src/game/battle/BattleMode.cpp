/*
 * Runs an attack on an enemy base, from the opening countdown to the end screen that leads home.
 * The countdown leads to StartBattle, which wires the battle system's finish callback, starts the
 * defenders' production and then shows the remaining time. That callback moves end_state_ from
 * Running through Panning and Ending to Shown, or straight to Shown when no kill is on record, so
 * a late or repeated call cannot open the end screen twice. Losses and rolled rewards are stored
 * beforehand and read when the end screen opens. Callbacks handed out hold the mode weakly and do
 * nothing once it is gone.
 */
#include "game/battle/BattleMode.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

#include "game/common/Camera.h"
#include "game/common/SceneUtilities.h"
#include "game/common/Sounds.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Helpers.h"
#include "toolbox/TextFunctions.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Log.h"
#include "zun/scene/Text.h"

namespace game {

namespace {

// Paths of children below the enemy base's object, looked up through GetBaseChild.
constexpr const char* kBaseUI = "BaseUI";
constexpr const char* kBattleControllers = "BattleControllers";
constexpr const char* kHomeControllers = "HomeControllers";
constexpr const char* kBattlePanel = "BaseUI->BattlePanel";
constexpr const char* kExitButton = "BattleControllers->ExitBattleButton";
constexpr const char* kCamera = "BaseCamera";
// Compared with a unit's display name in StartBattle to choose its production limit.
constexpr const char* kGarage = "Garage";
// Each of these gets its own roll in SetRewardArray, and the name is the key under which the
// amount is credited.
constexpr const char* kLiquids[] = {"RedLiquid", "GreenLiquid", "BlueLiquid"};
constexpr double kShakeDuration = 2;
constexpr int kShakeIntensity = 60;
constexpr int kShakeStrength = 40;

void SetText(zun::Object& object, const std::string& text) {
    if (auto* component = object.GetComponent<zun::Text>()) component->SetText(text);
}

}  // namespace

// Construction takes two steps because Construct hands out weak_from_this(), which stays empty
// until a shared_ptr owns the object. Wired from the constructor, the exit button and the
// countdown would hold dead pointers and do nothing.
std::shared_ptr<BattleMode> BattleMode::Create(Callbacks callbacks) {
    std::shared_ptr<BattleMode> mode(new BattleMode(std::move(callbacks)));
    mode->Construct();
    return mode;
}

// Asks for the base anew on each call instead of keeping it. The result is null when the getter is
// unset, the base is gone or the path finds nothing, so callers that use the child directly check
// it first.
zun::ObjectPtr BattleMode::GetBaseChild(const char* path) const {
    zun::ObjectPtr base = callbacks_.GetEnemyBaseObject ? callbacks_.GetEnemyBaseObject() : nullptr;
    return base ? base->GetChild(path) : nullptr;
}

void BattleMode::Construct() {
    if (zun::ObjectPtr ui = GetBaseChild(kBaseUI)) {
        level_time_caption_ = zun::CreateObject(kCaptionModel);
        if (level_time_caption_) level_time_caption_->AttachTo(*ui);
    }
    const zun::ObjectPtr shown[] = {GetBaseChild(kBattleControllers)};
    const zun::ObjectPtr hidden[] = {GetBaseChild(kHomeControllers)};
    const zun::ObjectPtr panel[] = {GetBaseChild(kBattlePanel)};
    SetVisible(shown, true);
    SetVisible(hidden, false);
    SetVisible(panel, true);
    exit_battle_button_ = GetBaseChild(kExitButton);
    // Read once here, so IsFirstAttackTutorial keeps giving the same answer through the end screen
    // even if the tutorial moves on during the battle.
    next_step_ = callbacks_.tutorials.GetNextGameStartStep ? callbacks_.tutorials.GetNextGameStartStep() : std::nullopt;
    if (IsFirstAttackTutorial()) {
        // No countdown: the first landing starts the battle, and there is no way out.
        if (exit_battle_button_) {
            exit_battle_button_->InputSwitch().Set(false);
            exit_battle_button_->RenderSwitch().Set(false);
        }
        return;
    }
    WireExitButton();
    StartCountdown();
}

bool BattleMode::IsFirstAttackTutorial() const {
    return next_step_ == std::optional<std::string>(kFirstAttackTutorialStep);
}

void BattleMode::WireExitButton() {
    if (!exit_battle_button_) return;
    std::weak_ptr<BattleMode> weak = weak_from_this();
    exit_battle_button_->SetOnMouseUp([weak](const zun::PointerEvent&) {
        std::shared_ptr<BattleMode> mode = weak.lock();
        // From the end on the button is blocked: leaving before the victory screen would lose the loot and score.
        if (!mode || mode->HasEnded()) return;
        if (mode->callbacks_.screens.HideBattlePanel) mode->callbacks_.screens.HideBattlePanel();
        if (mode->callbacks_.screens.RemoveButtons) mode->callbacks_.screens.RemoveButtons();
        // Finishes the battle before OnBattleModeExit below tells the owner to leave, while the
        // locked pointer still keeps the mode alive.
        mode->ExitBattle();
        if (mode->callbacks_.OnBattleModeExit) mode->callbacks_.OnBattleModeExit();
    });
}

// Has to run before StartBattle, which passes the number of stored hovercraft to the battle
// system; without it that count is zero.
void BattleMode::Setup(std::vector<UnitObject> hovercrafts, std::function<void()> on_battle_finish) {
    hovercrafts_ = std::move(hovercrafts);
    on_battle_finish_ = std::move(on_battle_finish);
    if (deployment_) deployment_->Setup(hovercrafts_);
}

// ---- The start

void BattleMode::StartCountdown() {
    if (!level_time_caption_) return;
    zun::Log("Start battle start countdown");
    countdown_ = static_cast<int>(kBattleStartCountdown);
    std::weak_ptr<BattleMode> weak = weak_from_this();
    auto update = level_time_caption_->AddComponent<zun::CustomUpdate>(kStartCountdownComponent);
    update->SetUpdatePeriod(1);
    update->Set([weak](double) {
        std::shared_ptr<BattleMode> mode = weak.lock();
        if (!mode || !mode->level_time_caption_) return;
        zun::Object& caption = *mode->level_time_caption_;
        // Zero is shown too, and the battle starts one tick later. From a start value of 3 the
        // ticks show 03s, 02s, 01s and 00s, and the fifth one starts the battle.
        if (mode->countdown_ >= 0) {
            const std::string seconds = (mode->countdown_ < 10 ? "0" : "") + std::to_string(mode->countdown_) + "s";
            SetText(caption, toolbox::L("BattleStarts") + seconds);
            --mode->countdown_;
            return;
        }
        SetText(caption, "");
        // StartBattle removes this component, but returns before doing so when the battle has
        // already ended. Disabling it here stops the ticks in that case as well.
        if (auto component = caption.GetComponent<zun::CustomUpdate>(kStartCountdownComponent))
            component->SetEnabled(false);
        mode->StartBattle();
    });
}

// A missing battle system counts as not started, so the mode can still run its own start. started_
// then blocks a second one.
bool BattleMode::IsBattleNeverStarted() const {
    System_Battle* battle = callbacks_.GetBattleSystem ? callbacks_.GetBattleSystem() : nullptr;
    return !started_ && (!battle || battle->GetState() == System_Battle::State::NotStarted);
}

void BattleMode::StartBattle() {
    // A battle ended before its start (a retreat in the countdown) never starts.
    if (!IsBattleNeverStarted()) return;
    started_ = true;
    zun::Log("Battle started");
    // Still present when the start comes before the countdown has run out; left in place, it would
    // go on writing over the caption each second.
    if (level_time_caption_ && level_time_caption_->GetComponent<zun::CustomUpdate>(kStartCountdownComponent)) {
        level_time_caption_->RemoveComponent(kStartCountdownComponent);
        SetText(*level_time_caption_, "");
    }
    System_Battle* battle = callbacks_.GetBattleSystem ? callbacks_.GetBattleSystem() : nullptr;
    if (battle) {
        std::weak_ptr<BattleMode> weak = weak_from_this();
        // Set before Start, so that an end reported from the first moment on finds its handler. A
        // retreat during the countdown comes before this line and so does not reach
        // OnBattleFinished through it.
        battle->SetOnBattleFinish([weak](const BattleEndData& end) {
            if (std::shared_ptr<BattleMode> mode = weak.lock()) mode->OnBattleFinished(end);
        });
        battle->Start(kBattleDuration, static_cast<int>(hovercrafts_.size()));
    }
    if (level_time_caption_) {
        std::weak_ptr<BattleMode> weak = weak_from_this();
        // The timer waits for the floating text's callback and only then takes over the caption,
        // which was emptied above.
        toolbox::ShowFloatingText(toolbox::L("BattleStarted"), *level_time_caption_, {0, 0}, {0, 300}, [weak] {
            if (std::shared_ptr<BattleMode> mode = weak.lock()) mode->StartTimer();
        });
    }
    if (callbacks_.ForEachUnit) {
        std::weak_ptr<BattleMode> weak = weak_from_this();
        callbacks_.ForEachUnit([weak](const UnitObject& unit) {
            Unit* held = GetUnit(unit);
            auto production = held ? held->GetService<Service_DefensiveUnitProduction>() : nullptr;
            if (!production) return;
            const int limit = held->GetNameToDisplay() == kGarage ? kGarageProductionLimit : kDefensiveProductionLimit;
            // The callback goes over the units again, so that drone spawners present by then are
            // started too, not just those that stood at the start.
            production->Start(limit, [weak] {
                if (std::shared_ptr<BattleMode> mode = weak.lock()) mode->TryActivateDroneProductionForDroneSpawners();
            });
        });
    }
    TryActivateDroneProductionForDroneSpawners();
}

// Called at the start and again from the defensive productions' callbacks, so one drone production
// can get Start several times with the same limit.
void BattleMode::TryActivateDroneProductionForDroneSpawners() {
    if (!callbacks_.ForEachUnit) return;
    callbacks_.ForEachUnit([](const UnitObject& unit) {
        Unit* held = GetUnit(unit);
        if (!held) return;
        for (const auto& production : held->GetServices<Service_DroneProduction>())
            production->Start(kDroneProductionLimit);
    });
}

void BattleMode::StartTimer() {
    // A second call leaves the running timer alone instead of adding another component under the
    // same name.
    if (!level_time_caption_ || level_time_caption_->GetComponent<zun::CustomUpdate>(kTimerComponent)) return;
    std::weak_ptr<BattleMode> weak = weak_from_this();
    auto show = [weak](double) {
        std::shared_ptr<BattleMode> mode = weak.lock();
        System_Battle* battle = mode && mode->callbacks_.GetBattleSystem ? mode->callbacks_.GetBattleSystem() : nullptr;
        if (!battle || !mode->level_time_caption_) return;
        const System_Battle::LevelTime time = battle->GetLevelTime();
        // Rounded down to whole seconds: with a total of 180 and 54.5 passed, 125.5 becomes 125
        // and shows as 2:05. A missing total counts as 0. Below zero the caption keeps its last
        // text.
        const double remaining = std::floor(time.total.value_or(0) - time.passed);
        if (remaining < 0) return;
        const int whole = static_cast<int>(remaining);
        const int seconds = whole % 60;
        SetText(*mode->level_time_caption_,
                std::to_string(whole / 60) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds));
    };
    auto update = level_time_caption_->AddComponent<zun::CustomUpdate>(kTimerComponent);
    update->SetUpdatePeriod(1);
    update->Set(show);
    // Shows the time at once; the component alone would leave the caption waiting for its first
    // tick.
    show(0);
}

void BattleMode::ProcessInputEvent(const zun::InputEvent& event) {
    if (deployment_) deployment_->ProcessInputEvent(event);
}

void BattleMode::TryUpdateSpecialArea() {
    if (deployment_) deployment_->TryUpdateSpecialArea();
}

// Takes the hovercraft's whole loss so far, not an increase: a later call replaces the entry, and
// zero or less removes it, so the end screen lists no empty losses.
void BattleMode::SetLosses(int hovercraft_index, const UnitScheme& scheme, int lost) {
    // By hovercraft: two hovercraft with equal schemes are two entries.
    if (lost > 0) {
        dead_units_[hovercraft_index] = {scheme, lost};
    } else {
        dead_units_.erase(hovercraft_index);
    }
}

// ---- The end

void BattleMode::ExitBattle() {
    PlayAudio(kLoseSound);
    if (System_Battle* battle = callbacks_.GetBattleSystem ? callbacks_.GetBattleSystem() : nullptr) battle->Finish();
}

void BattleMode::OnBattleFinished(const BattleEndData& end) {
    // The record is shared and rewritten by every later destruction: the outcome is read now.
    const bool is_victory = end.is_victory;
    // The battle system may report an end more than once. The first report starts the ending; a
    // later one counts only if it turns a defeat that is still panning into a victory.
    switch (end_state_) {
        case EndState::Running:
            break;
        case EndState::Panning:
            // The headquarters fell before the defeat's pan ended: the victory takes the pan over.
            if (is_victory && !pan_is_victory_) PanToLastKill(end);
            return;
        case EndState::Ending:
        case EndState::Shown:
            return;
    }
    // From the end on the exit is closed: only the end screen leads home.
    if (exit_battle_button_) {
        exit_battle_button_->InputSwitch().Set(false);
        exit_battle_button_->RenderSwitch().Set(false);
    }
    // Without a recorded kill there is nothing to pan to: the defeat screen opens at once, with no
    // shake or delay.
    if (end.last_killed_unit.expired() && !end.last_killed_position) {
        ShowEndBattleScreen(false);
        return;
    }
    PanToLastKill(end);
}

// Prefers the unit itself while it is still attached, then the recorded grid position. An empty
// result makes PanToLastKill skip the camera movement but not the rest of the ending.
std::optional<zun::Vector> BattleMode::GetLastKillGlobalPosition(const BattleEndData& end) const {
    UnitObject unit = end.last_killed_unit.lock();
    Unit* held = unit ? GetUnit(unit) : nullptr;
    if (held && unit->GetParent()) return held->GetGlobalPosition();
    // Detached 0.5 s after its death: from where it stood on the grid.
    Grid* grid = callbacks_.GetGrid ? callbacks_.GetGrid() : nullptr;
    if (!grid || !grid->GetObject() || !end.last_killed_position) return std::nullopt;
    return grid->GetObject()->LocalToGlobal(*end.last_killed_position);
}

void BattleMode::PanToLastKill(const BattleEndData& end) {
    // Both fields are set before the pan because after_pan compares itself with them, and without
    // a camera or position it runs at once, inside this call.
    end_state_ = EndState::Panning;
    pan_is_victory_ = end.is_victory;
    // Copied for the callbacks, which run later, when the shared record may already say something
    // else.
    const bool is_victory = end.is_victory;
    Camera* camera = callbacks_.GetCamera ? callbacks_.GetCamera() : nullptr;
    zun::ObjectPtr camera_object = GetBaseChild(kCamera);
    std::optional<zun::Vector> position = GetLastKillGlobalPosition(end);
    std::weak_ptr<BattleMode> weak = weak_from_this();
    auto after_pan = [weak, is_victory] {
        std::shared_ptr<BattleMode> mode = weak.lock();
        // A victory's pan that took over calls back for the defeat's pan too: only the current one goes on.
        if (!mode || mode->end_state_ != EndState::Panning || mode->pan_is_victory_ != is_victory) return;
        mode->end_state_ = EndState::Ending;
        if (Camera* held = mode->callbacks_.GetCamera ? mode->callbacks_.GetCamera() : nullptr)
            held->Shake(kShakeIntensity, kShakeStrength, kShakeDuration);
        zun::ObjectPtr base = mode->callbacks_.GetEnemyBaseObject ? mode->callbacks_.GetEnemyBaseObject() : nullptr;
        if (!base) return;
        // The delay runs as an action on the base object, and the mode is locked again when it
        // fires, as it may be gone by then.
        base->AddAction(kEndScreenDelay, [weak, is_victory] {
            if (std::shared_ptr<BattleMode> held_mode = weak.lock()) held_mode->ShowEndBattleScreen(is_victory);
        });
    };
    if (!camera || !camera_object || !position) {
        after_pan();
        return;
    }
    // The camera object's offset and scale are taken out of the global position. With the kill at
    // (900, 400), the object at (100, 0) and a scale of 2, the target is (400, 200). A scale of 0
    // is replaced by 1 to avoid dividing by zero.
    const double scale = camera_object->GetScale().x != 0 ? camera_object->GetScale().x : 1;
    const zun::Vector target = (*position - camera_object->GetPosition()) / scale;
    camera->PanTo(target, {1, 1}, kPanTime, Camera::PanEasing::Linear, Camera::PanAcceleration::In, after_pan);
}

void BattleMode::ShowEndBattleScreen(bool is_victory) {
    if (end_state_ == EndState::Shown) return;
    end_state_ = EndState::Shown;
    BattleModeScreens& screens = callbacks_.screens;
    zun::ObjectPtr ui = GetBaseChild(kBaseUI);
    end_battle_screen_ = ui && screens.CreateEndBattleScreen ? screens.CreateEndBattleScreen(*ui) : nullptr;
    zun::Object* screen = end_battle_screen_.get();
    // A victory must still pay out when the screen cannot be made: rewards are credited without
    // being displayed, and both victory callbacks run as they do in ShowVictory.
    if (!screen) {
        zun::LogError(std::string("BattleMode: no end screen ") + kEndScreenModel);
        PlayAudio(is_victory ? kWinSound : kLoseSound);
        if (is_victory) {
            CalculateRewards(nullptr);
            if (on_battle_finish_) on_battle_finish_();
            if (on_battle_win_) on_battle_win_();
        }
        return;
    }
    if (screens.Enter) screens.Enter(*screen);
    std::weak_ptr<BattleMode> weak = weak_from_this();
    if (screens.SetOnReturn) {
        screens.SetOnReturn(*screen, [weak] {
            if (std::shared_ptr<BattleMode> mode = weak.lock()) mode->LeaveBattle();
        });
    }
    DisplayLosses(*screen);
    if (screens.ShowOutcome) screens.ShowOutcome(*screen, is_victory);
    if (is_victory) ShowVictory(*screen);
}

// Runs from the return button with the mode locked by the caller, so the screen can still be
// detached here even if OnBattleModeExit drops the owner's reference.
void BattleMode::LeaveBattle() {
    if (callbacks_.screens.HideBattlePanel) callbacks_.screens.HideBattlePanel();
    if (callbacks_.screens.RemoveButtons) callbacks_.screens.RemoveButtons();
    if (callbacks_.OnBattleModeExit) callbacks_.OnBattleModeExit();
    if (end_battle_screen_) end_battle_screen_->Detach();
}

// Builds a lost unit again from its scheme, purely for display: input is switched off on the
// platform's children and updates on the unit, so it neither reacts to taps nor acts on the end
// screen. Null if it cannot be built; DisplayLosses then still passes on the count.
zun::ObjectPtr BattleMode::CreateDesignedUnit(const UnitScheme& scheme) const {
    UnitObject unit = callbacks_.CreatePlatformWithModules ? callbacks_.CreatePlatformWithModules(scheme) : nullptr;
    if (!unit) return nullptr;
    if (Unit* held = GetUnit(unit)) {
        if (auto platform = held->GetPlatform()) {
            if (zun::Object* object = platform->GetObject()) {
                for (const zun::ObjectPtr& child : object->GetChildren()) child->InputSwitch().Set(false);
            }
        }
    }
    unit->UpdateSwitch().Set(false);
    unit->SetScale({1, 1});
    return unit;
}

void BattleMode::DisplayLosses(zun::Object& screen) {
    if (!callbacks_.screens.AddLoss) return;
    for (const auto& [index, loss] : dead_units_) {
        const auto& [scheme, count] = loss;
        callbacks_.screens.AddLoss(screen, CreateDesignedUnit(scheme), count);
    }
}

void BattleMode::ShowVictory(zun::Object& screen) {
    // Rewards are credited before the two callbacks, so whatever these do already sees the new
    // amounts.
    CalculateRewards(&screen);
    if (on_battle_finish_) on_battle_finish_();
    if (on_battle_win_) on_battle_win_();
    BattleModeScreens& screens = callbacks_.screens;
    // The first attack skips the chest and the lab tutorial; the return button is made visible
    // directly instead.
    if (IsFirstAttackTutorial()) {
        if (screens.SetReturnButtonVisible) screens.SetReturnButtonVisible(screen, true);
        return;
    }
    if (screens.OfferChest) {
        std::weak_ptr<BattleMode> weak = weak_from_this();
        screens.OfferChest(screen, [weak] {
            std::shared_ptr<BattleMode> mode = weak.lock();
            if (mode && mode->callbacks_.screens.OpenChestRewardWindow)
                mode->callbacks_.screens.OpenChestRewardWindow();
        });
    }
    // With the victory screen, not on the chest's tap.
    const BattleModeTutorials& tutorials = callbacks_.tutorials;
    if (tutorials.IsTutorialComplete && tutorials.StartTutorial &&
        !tutorials.IsTutorialComplete(kLabConstructionTutorial))
        tutorials.StartTutorial(kLabConstructionTutorial);
}

// ---- Rewards

void BattleMode::SetRewardArray(double battle_score) {
    const double v = battle_score / kRewardDivisor;
    std::map<std::string, int> rewards;
    for (const char* resource : kLiquids) {
        const double r1 = callbacks_.Random ? callbacks_.Random() : 0.5;
        const double r2 = callbacks_.Random ? callbacks_.Random() : 0.5;
        rewards[resource] = static_cast<int>(std::ceil(v + v * r1 - v * r2));
    }
    rewards_ = std::move(rewards);
}

// std::from_chars accepts neither leading spaces nor a plus sign, so both are skipped by hand, and
// only spaces may follow the number. " +250 " is read as 250, while "250pts" or an empty text is
// logged and leaves the stored rewards as they were.
void BattleMode::SetRewardArray(const std::string& battle_score) {
    double score = 0;
    const char* end = battle_score.data() + battle_score.size();
    const char* begin = battle_score.data();
    while (begin != end && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    if (begin != end && *begin == '+') ++begin;
    const auto [stop, error] = std::from_chars(begin, end, score);
    if (begin == end || error != std::errc{} ||
        std::any_of(stop, end, [](char c) { return !std::isspace(static_cast<unsigned char>(c)); })) {
        zun::LogError("The battle score is no number: " + battle_score);
        return;
    }
    SetRewardArray(score);
}

void BattleMode::CalculateRewards(zun::Object* screen) {
    if (!rewards_) return;
    // Taken out and cleared before anything is paid, so a second call finds nothing and cannot
    // credit the same rewards twice.
    std::map<std::string, int> rewards = std::move(*rewards_);
    rewards_.reset();
    for (const auto& [resource, amount] : rewards) {
        // Crediting does not depend on the screen; a null screen only drops the display.
        if (change_resource_amount_by_) change_resource_amount_by_(resource, amount);
        if (screen && callbacks_.screens.AddReward) callbacks_.screens.AddReward(*screen, resource, amount);
    }
}

}  // namespace game
