// The services that a bound platform gives its unit besides the common ones: hit points, the shutdown meter, the
// power it draws and the buttons of its context menu. Each is found by type on a component or a unit; what it needs of
// its platform it is given as callables at construction, and it holds no link back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/world/entity/Entity.h"
#include "zun/scene/Object.h"

namespace game {

// A unit's hit points, between 0 and the maximum.
class Service_HP : public IService {
public:
    static constexpr std::string_view kName = "HP";
    // (previous, new) after the value has changed.
    using ChangeHandler = std::function<void(double previous, double hp)>;

    Service_HP(double hp, double max_hp, ChangeHandler on_change);

    double GetHP() const { return hp_; }
    double GetMaxHP() const { return max_hp_; }
    void SetMaxHP(double max_hp) { max_hp_ = max_hp; }
    // Stores the smaller of `hp` and the maximum (at least 0, asserted); a change is told to the platform first and
    // then to every added handler, in the order added.
    void SetHP(double hp);
    // SetHP of the current value plus `delta`, but not below 0.
    void SetHPBy(double delta);
    void AddOnHPChangeHandler(ChangeHandler handler);

private:
    double hp_;
    double max_hp_;
    ChangeHandler on_change_;
    std::vector<ChangeHandler> handlers_;
};

// How far a microwave weapon has shut the unit down: a meter between 0 and the threshold that the shutdown system
// raises by effect strengths and lowers by the wear-off speed (units a second) times the frame time.
class Service_Shutdown : public IService {
public:
    static constexpr std::string_view kName = "Shutdown";

    Service_Shutdown(double threshold, double wearoff_speed)
        : IService(std::string(kName)), threshold_(threshold), wearoff_speed_(wearoff_speed) {}

    double GetThreshold() const { return threshold_; }
    double GetWearOffSpeed() const { return wearoff_speed_; }
    double GetValue() const { return value_; }
    // Kept between 0 and the threshold.
    void SetValue(double value);
    void ChangeValueBy(double delta) { SetValue(value_ + delta); }
    bool IsFull() const { return value_ >= threshold_; }

private:
    double threshold_;
    double wearoff_speed_;
    double value_ = 0;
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
    Service_SelectionByClick(std::function<void()> select, std::function<void()> deselect)
        : IService(std::string(kName)), select_(std::move(select)), deselect_(std::move(deselect)) {}

    void Select();
    void Deselect();

    void ResetContextMenu() { buttons_.clear(); }
    // A second button of a listed name is ignored.
    void AddInterfaceButton(std::string name, std::function<void()> on_mouse_up, bool enabled = true);
    const std::vector<Button>& GetButtons() const { return buttons_; }
    bool HasButton(std::string_view name) const;

private:
    std::function<void()> select_;
    std::function<void()> deselect_;
    std::vector<Button> buttons_;
};

}  // namespace game
