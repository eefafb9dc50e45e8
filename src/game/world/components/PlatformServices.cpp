#include "game/world/components/PlatformServices.h"

#include <algorithm>
#include <cmath>

#include "zun/core/Debug.h"

namespace game {

Service_HP::Service_HP(double hp, double max_hp, ChangeHandler on_change)
    : IService(std::string(kName)), hp_(hp), max_hp_(max_hp), on_change_(std::move(on_change)) {}

void Service_HP::SetHP(double hp) {
    zun::Assert(hp >= 0, "hit points below 0");
    const double previous = hp_;
    hp_ = std::min(hp, max_hp_);
    if (hp_ == previous) return;
    const double now = hp_;
    // Copies: a handler may destroy the unit, and with it this service's owner.
    if (ChangeHandler on_change = on_change_) on_change(previous, now);
    std::vector<ChangeHandler> handlers = handlers_;
    for (const ChangeHandler& handler : handlers) handler(previous, now);
}

void Service_HP::SetHPBy(double delta) {
    SetHP(std::max(0.0, hp_ + delta));
}

void Service_HP::AddOnHPChangeHandler(ChangeHandler handler) {
    handlers_.push_back(std::move(handler));
}

void Service_Shutdown::SetValue(double value) {
    value_ = std::clamp(value, 0.0, threshold_);
}

double Service_PowerConsumption::GetConsumedPowerAmount() const {
    return std::ceil(get_amount_() * input_rate_);
}

void Service_PowerConsumption::SetEnabled(bool enabled) {
    zun::Assert(enabled != on_, "a power consumer switched to the state it has");
    on_ = enabled;
}

void Service_PowerConsumption::SetInputRate(double rate) {
    zun::Assert(rate >= 0 && rate <= 1, "an input rate outside 0 to 1");
    input_rate_ = rate;
}

void Service_SelectionByClick::Select() {
    if (auto select = select_) select();
}

void Service_SelectionByClick::Deselect() {
    if (auto deselect = deselect_) deselect();
}

void Service_SelectionByClick::AddInterfaceButton(std::string name, std::function<void()> on_mouse_up, bool enabled) {
    if (HasButton(name)) return;
    buttons_.push_back(Button{.name = std::move(name), .on_mouse_up = std::move(on_mouse_up), .enabled = enabled});
}

bool Service_SelectionByClick::HasButton(std::string_view name) const {
    return std::any_of(buttons_.begin(), buttons_.end(), [&](const Button& button) { return button.name == name; });
}

}  // namespace game
