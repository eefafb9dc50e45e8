/*
 * Keeps the points of a power shield. When a set-up action is given, a step run once a second adds
 * the regeneration speed, and SetHP caps the result, ends the step at 0 and reports the change.
 */
#include "game/units/services/combat/StatusServices.h"

#include <algorithm>

#include "zun/core/Debug.h"

namespace game {

Service_PowerShield::Service_PowerShield(double hp, double max_hp, double regeneration_speed,
                                         const SetupUpdate& setup_update,
                                         std::function<void(double)> show_floating_numbers, ChangeHandler on_hp_change)
    : hp_(hp),
      max_hp_(max_hp),
      regeneration_speed_(regeneration_speed),
      show_floating_numbers_(std::move(show_floating_numbers)),
      on_hp_change_(std::move(on_hp_change)) {
    // With no set-up action the points change only through calls from outside.
    if (!setup_update) return;
    std::weak_ptr<bool> alive = alive_;
    stop_update_ = setup_update(kRegenerationInterval, [this, alive] {
        if (alive.lock()) Regenerate();
    });
}

Service_PowerShield::~Service_PowerShield() = default;

void Service_PowerShield::Regenerate() {
    if (hp_ >= max_hp_) return;
    SetHPBy(regeneration_speed_);
    if (auto show = show_floating_numbers_) show(regeneration_speed_);
}

void Service_PowerShield::SetHP(double hp) {
    zun::Assert(hp >= 0, "shield points below 0");
    const double previous = hp_;
    hp_ = std::min(hp, max_hp_);
    if (hp_ <= 0 && stop_update_) {
        // For good: a shield brought down never comes back.
        std::function<void()> stop = std::move(stop_update_);
        // A moved-from function may still hold something; cleared, it cannot be called again by a
        // later hit at 0.
        stop_update_ = nullptr;
        stop();
    }
    if (auto on_change = on_hp_change_) on_change(previous, hp_);
}

void Service_PowerShield::SetHPBy(double delta) {
    // A hit of -50 on 30 points passes 0 on, as SetHP asserts against negative values.
    const double sum = hp_ + delta;
    SetHP(sum > 0 ? sum : 0);
}

}  // namespace game
