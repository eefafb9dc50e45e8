// A unit's condition in battle beyond its hit points: a repair cycle ("HPRecovery"), a regenerating power shield that
// takes hits before the hull ("PowerShield"), timed stealth ("Stealth"), a movement speed factor ("MovementBoost") and
// the mine's enemy-detection switch ("EnemyDetecting"). Each is a small holder of state; the modules add them when
// they are switched on, and the systems run repair, stealth and movement around them. Hit points and the shutdown
// meter, which every platform carries, stand beside the platform (PlatformServices.h).
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "game/world/entity/Damage.h"
#include "game/world/entity/Entity.h"

namespace game {

// A repair of `recovery_per_cycle` hit points every `cycle_duration` seconds, which the repair system runs in battle.
class Service_HPRecovery : public IService {
public:
    static constexpr std::string_view kName = "HPRecovery";
    Service_HPRecovery(double cycle_duration, double recovery_per_cycle)
        : IService(std::string(kName)), cycle_duration_(cycle_duration), recovery_per_cycle_(recovery_per_cycle) {}

    void AddCycleTime(double time) { cycle_time_ += time; }
    bool RecoveryCycleIsComplete() const { return cycle_time_ >= cycle_duration_; }
    void ResetCycle() { cycle_time_ = 0; }
    double GetRecoveryPerCycle() const { return recovery_per_cycle_; }
    double GetCycleDuration() const { return cycle_duration_; }
    double GetCycleTime() const { return cycle_time_; }

private:
    double cycle_duration_;
    double recovery_per_cycle_;
    double cycle_time_ = 0;
};

// A shield that takes whole hits before the hull (DealDamage) and regains `regeneration_speed` points a second while
// it is up. Once brought down to 0 it stays down for as long as the service lives.
class Service_PowerShield : public IPowerShield {
public:
    // Runs the step once per interval (seconds) and answers the action that stops it.
    using SetupUpdate = std::function<std::function<void()>(double interval, std::function<void()> step)>;
    // (previous, new) shield points.
    using ChangeHandler = std::function<void(double previous, double hp)>;
    static constexpr double kRegenerationInterval = 1;

    Service_PowerShield(double hp, double max_hp, double regeneration_speed, const SetupUpdate& setup_update,
                        std::function<void(double amount)> show_floating_numbers, ChangeHandler on_hp_change);
    ~Service_PowerShield() override;

    double GetHP() const override { return hp_; }
    double GetMaxHP() const { return max_hp_; }
    double GetRegenerationSpeed() const { return regeneration_speed_; }
    // Stores `hp` (at least 0, asserted) capped at the maximum; at 0 the regeneration stops for good. The change
    // action hears every call, changed or not.
    void SetHP(double hp) override;
    // The points plus `delta` when that is above 0, else 0.
    void SetHPBy(double delta) override;

private:
    void Regenerate();

    double hp_;
    double max_hp_;
    double regeneration_speed_;
    std::function<void(double)> show_floating_numbers_;
    ChangeHandler on_hp_change_;
    std::function<void()> stop_update_;
    // The step handed out reaches the service only while this lives.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// What a stealth module is asked to do. Of the request the module uses `is_stealthed` alone.
struct StealthRequest {
    bool is_stealthed = false;
    std::optional<bool> instant;
    std::optional<double> alpha;  // 0 to 1
};

// Timed stealth; the behaviour is the stealth module's, given as five actions, and the stealth system drives it.
class Service_Stealth : public IService {
public:
    static constexpr std::string_view kName = "Stealth";
    struct Callbacks {
        std::function<bool()> IsStealthed;
        std::function<bool()> IsStealthedForDuration;
        // Seconds of frame time.
        std::function<void(double dt)> DecreaseStealthedDuration;
        std::function<bool()> CanLeaveStealth;
        std::function<void(const StealthRequest& request)> SetStealthed;
    };

    explicit Service_Stealth(Callbacks callbacks) : IService(std::string(kName)), callbacks_(std::move(callbacks)) {}

    bool IsStealthed() const { return callbacks_.IsStealthed && callbacks_.IsStealthed(); }
    bool IsStealthedForDuration() const {
        return callbacks_.IsStealthedForDuration && callbacks_.IsStealthedForDuration();
    }
    void DecreaseStealthedDuration(double dt) {
        if (callbacks_.DecreaseStealthedDuration) callbacks_.DecreaseStealthedDuration(dt);
    }
    bool CanLeaveStealth() const { return callbacks_.CanLeaveStealth && callbacks_.CanLeaveStealth(); }
    void SetStealthed(const StealthRequest& request) {
        if (auto set = callbacks_.SetStealthed) set(request);
    }

private:
    Callbacks callbacks_;
};

// The factor on a unit's movement speed, read by path moving at the start of each movement; its enabled flag is not
// consulted.
class Service_MovementBoost : public IService {
public:
    static constexpr std::string_view kName = "MovementBoost";
    explicit Service_MovementBoost(double speed_multiplier)
        : IService(std::string(kName)), speed_multiplier_(speed_multiplier) {}
    double GetSpeedBoostMulitplier() const { return speed_multiplier_; }

private:
    double speed_multiplier_;
};

// The mine's switch: it acts on enemies only while this is on. The battle-mode set-up of an enemy base switches it on.
class Service_EnemyDetecting : public IService {
public:
    static constexpr std::string_view kName = "EnemyDetecting";
    Service_EnemyDetecting() : IService(std::string(kName)) {}
};

}  // namespace game
