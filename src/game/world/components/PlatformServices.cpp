/*
 * Keeps the state behind a platform's hit points, shutdown meter, power draw and menu buttons, and
 * calls back into the platform through the callables given at construction. A hit point change is
 * stored first and then told, to the platform and after it to the handlers by id. Changes to the
 * shutdown meter and its flags raise one counter shared by all units, which lets a reader see
 * cheaply that nothing moved. Power and menu changes call nobody; their readers ask when they need
 * them.
 */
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
    // The request is compared, not the stored value: a heal asked above a full maximum is still told.
    if (hp == previous) return;
    // Read before the calls, as the members may be gone once the platform's action has run.
    const double now = hp_;
    // Copies: the platform's action may destroy the unit, and a handler may add or remove handlers.
    ChangeHandler on_change = on_change_;
    // Gathered before the platform's action, so a handler that the action removes still hears this
    // change, and one that it adds does not.
    std::vector<ChangeHandler> handlers;
    handlers.reserve(handlers_.size());
    for (const auto& [id, handler] : handlers_) handlers.push_back(handler);
    if (on_change) on_change(previous, now);
    for (const ChangeHandler& handler : handlers)
        if (handler) handler(previous, now);
}

void Service_HP::SetHPBy(double delta) {
    // SetHP asserts against negative values, hence the floor. At 95 of 100 a delta of 10 asks for
    // 105 and stores 100; damage at 0 asks for 0 again and tells nobody.
    SetHP(std::max(0.0, hp_ + delta));
}

void Service_HP::AddOnHPChangeHandler(const std::string& id, ChangeHandler handler) {
    handlers_[id] = std::move(handler);
}

void Service_HP::RemoveOnHPChangeHandler(std::string_view id) {
    auto it = handlers_.find(id);
    if (it != handlers_.end()) handlers_.erase(it);
}

void Service_Shutdown::ChangeShutdownMeterBy(double delta) {
    // The clamp lands exactly on 0 or the threshold, which the equality tests of the two "reached"
    // queries rely on.
    const double changed = std::clamp(current_ + delta, 0.0, threshold_);
    // A meter already at its bound leaves the counter alone, so an idle wear-off does not look
    // like a change.
    if (changed == current_) return;
    current_ = changed;
    ++change_count_;
}

void Service_Shutdown::SetShutdownActive(bool active) {
    is_active_ = active;
    // Counted even when the flag keeps its value, unlike the meter.
    ++change_count_;
}

void Service_Shutdown::ToggleShutdownState(bool is_active) {
    is_toggled_on_ = is_active;
    ++change_count_;
}

void Service_Shutdown::Reset() {
    current_ = 0;
    is_active_ = false;
    is_toggled_on_ = false;
    ++change_count_;
}

double Service_PowerConsumption::GetConsumedPowerAmount() const {
    // The amount is asked anew at each call. An amount of 10 at rate 0.25 gives 2.5, drawn as 3.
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
    // Runs a copy, so the callable survives a service dropped during the call.
    if (auto select = select_impl_) select();
}

void Service_SelectionByClick::Deselect() {
    if (auto deselect = deselect_impl_) deselect();
}

void Service_SelectionByClick::AddInterfaceButton(std::string name, std::function<void()> on_mouse_up, bool enabled) {
    // The first button of a name keeps its action and enabled flag; to replace it, remove it
    // first.
    if (HasButton(name)) return;
    buttons_.push_back(Button{.name = std::move(name), .on_mouse_up = std::move(on_mouse_up), .enabled = enabled});
}

void Service_SelectionByClick::RemoveInterfaceButton(std::string_view name) {
    std::erase_if(buttons_, [&](const Button& button) { return button.name == name; });
}

void Service_SelectionByClick::SetInterfaceButtonEnabled(std::string_view name, bool enabled) {
    for (Button& button : buttons_)
        if (button.name == name) button.enabled = enabled;
}

bool Service_SelectionByClick::HasButton(std::string_view name) const {
    return std::any_of(buttons_.begin(), buttons_.end(), [&](const Button& button) { return button.name == name; });
}

}  // namespace game
