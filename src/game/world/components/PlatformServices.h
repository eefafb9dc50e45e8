// The services that a bound platform gives its unit besides the common ones: hit points, the shutdown meter, the
// power it draws and the buttons of its context menu. Each is found by type on a component or a unit; what it needs of
// its platform it is given as callables at construction, and it holds no link back.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/world/entity/Entity.h"
#include "zun/scene/Object.h"

namespace game {

// A unit's hit points, between 0 and the maximum. Besides the platform's own change action it keeps a table of extra
// change handlers by id ("Suicide", "TowerShake"); each registration under an id replaces the one before.
class Service_HP : public IService {
public:
    static constexpr std::string_view kName = "HP";
    // (previous, new), after the value has been stored.
    using ChangeHandler = std::function<void(double previous, double hp)>;

    Service_HP(double hp, double max_hp, ChangeHandler on_change);

    double GetHP() const { return hp_; }
    double GetMaxHP() const { return max_hp_; }
    // The current value stays as it is and nobody is told.
    void SetMaxHP(double max_hp) { max_hp_ = max_hp; }
    // Stores the smaller of `hp` and the maximum (`hp` at least 0, asserted). When the requested value differs from
    // the value before the call, the platform's action and then every handler hear (previous, stored), so a request
    // above a full maximum is still told. The platform's action may destroy the unit; the handlers still run.
    void SetHP(double hp);
    // SetHP of the current value plus `delta`, but not below 0.
    void SetHPBy(double delta);
    void AddOnHPChangeHandler(const std::string& id, ChangeHandler handler);
    // Nothing when no handler has that id.
    void RemoveOnHPChangeHandler(std::string_view id);

private:
    double hp_;
    double max_hp_;
    ChangeHandler on_change_;
    std::map<std::string, ChangeHandler, std::less<>> handlers_;
};

// The shutdown meter: microwave hits raise it, the shutdown system wears it off in battle, and at the threshold the
// unit is stunned. Besides the stun (`active`) a unit can be held shut down from outside (`toggled`: the power system,
// when a consumer goes without power). Meter units; the wear-off speed is meter units a second.
class Service_Shutdown : public IService {
public:
    static constexpr std::string_view kName = "Shutdown";

    Service_Shutdown(double shutdown_threshold, double wearoff_speed)
        : IService(std::string(kName)), threshold_(shutdown_threshold), wearoff_speed_(wearoff_speed) {}

    double GetThreshold() const { return threshold_; }
    double GetWearOffSpeed() const { return wearoff_speed_; }
    double GetCurrent() const { return current_; }
    // Kept between 0 and the threshold.
    void ChangeShutdownMeterBy(double delta);
    void Wearoff(double dt) { ChangeShutdownMeterBy(-wearoff_speed_ * dt); }
    bool ShutdownThresholdReached() const { return current_ == threshold_; }
    bool WearoffThresholdReached() const { return current_ == 0; }
    bool IsShutdownActive() const { return is_active_; }
    void SetShutdownActive(bool active);
    bool IsShutdownToggledOn() const { return is_toggled_on_; }
    void ToggleShutdownState(bool is_active);
    // Meter to 0, both flags off.
    void Reset();
    // Grows whenever any unit's meter or flags change: the wear-off compares it to skip a pass with nothing to do.
    static std::uint64_t GetChangeCount() { return change_count_; }

private:
    static inline std::uint64_t change_count_ = 0;

    double threshold_;
    double wearoff_speed_;
    double current_ = 0;
    bool is_active_ = false;
    bool is_toggled_on_ = false;
};

// The power a building draws from the base's plants. The base's power system switches it off when power is short
// (the unit then stands under the shutdown effect) and on again when there is room.
class Service_PowerConsumption : public IService {
public:
    static constexpr std::string_view kName = "PowerConsumption";

    Service_PowerConsumption(std::function<double()> get_amount, zun::WeakObject unit)
        : IService(std::string(kName)), get_amount_(std::move(get_amount)), unit_(std::move(unit)) {}

    // The amount times the input rate, rounded up to a whole number.
    double GetConsumedPowerAmount() const;
    // Its own on/off flag, with no change callback. Switching to the state it already has breaks the power
    // system's contract (asserted).
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return on_; }
    // From 0 to 1 (asserted).
    void SetInputRate(double rate);
    double GetInputRate() const { return input_rate_; }
    zun::ObjectPtr GetUnit() const { return unit_.lock(); }

private:
    std::function<double()> get_amount_;
    zun::WeakObject unit_;
    double input_rate_ = 1;
    bool on_ = true;
};

// The buttons of a clickable unit's context menu, in the order added; the menu is built from them when the unit is
// selected.
class Service_SelectionByClick : public IService {
public:
    static constexpr std::string_view kName = "SelectionByClick";
    struct Button {
        std::string name;
        std::function<void()> on_mouse_up;
        bool enabled = true;
    };

    Service_SelectionByClick() : IService(std::string(kName)) {}
    // With what selecting and deselecting the unit shows (a building's scale pulse, and nothing).
    Service_SelectionByClick(std::function<void()> select_impl, std::function<void()> deselect_impl)
        : IService(std::string(kName)),
          select_impl_(std::move(select_impl)),
          deselect_impl_(std::move(deselect_impl)) {}

    void Select();
    void Deselect();

    void ResetContextMenu() { buttons_.clear(); }
    // A second button of a listed name is ignored.
    void AddInterfaceButton(std::string name, std::function<void()> on_mouse_up, bool enabled = true);
    // Each does nothing when no button has that name; a menu built afterwards shows the change.
    void RemoveInterfaceButton(std::string_view name);
    void SetInterfaceButtonEnabled(std::string_view name, bool enabled);
    // The list itself, not a copy: it changes as the menu does, so a walk that may change it walks a copy.
    const std::vector<Button>& GetInterfaceButton() const { return buttons_; }
    bool HasButton(std::string_view name) const;

private:
    std::function<void()> select_impl_;
    std::function<void()> deselect_impl_;
    std::vector<Button> buttons_;
};

}  // namespace game
