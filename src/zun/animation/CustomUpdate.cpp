#include "zun/animation/CustomUpdate.h"

#include <cmath>

#include "zun/data/DataStorage.h"

namespace zun {

ZUN_COMPONENT(CustomUpdate, CustomUpdate::kTypeName)

CustomUpdate::CustomUpdate(Function function) : function_(std::move(function)) {}

void CustomUpdate::Set(Function function) {
    ++version_;
    function_ = std::move(function);
}

void CustomUpdate::Clear() {
    ++version_;
    function_ = nullptr;
}

void CustomUpdate::SetFPS(double rate) {
    SetUpdatePeriod(rate > 0 ? 1 / rate : 0);
}

void CustomUpdate::SetUpdatePeriod(double period) {
    if (period > 0)
        period_ = period;
    else
        period_.reset();
}

void CustomUpdate::Update(double dt) {
    double scaled = dt * speed_;
    total_ += scaled;
    since_call_ += scaled;
    if (period_) {
        carried_ += scaled;
        if (carried_ < *period_) return;
        // One call a frame; the part of a period left over counts towards the next one.
        carried_ = std::fmod(carried_, *period_);
    }
    double since_call = since_call_;
    since_call_ = 0;
    if (!function_) return;
    // The function may replace or clear itself, or remove this component (which is kept until the frame ends): it
    // is moved out for the call, not copied, since a copy allocates for most captures, and put back unless it was
    // replaced or cleared meanwhile. The component is held for the call, which may let go of its last holder.
    const std::shared_ptr<Component> keep = shared_from_this();
    const std::uint64_t version = version_;
    Function function = std::move(function_);
    function_ = nullptr;
    function(since_call);
    if (version_ == version) function_ = std::move(function);
}

std::shared_ptr<CustomUpdate> CustomUpdate::FromData(Object& /*object*/, const DataStorage& data) {
    auto update = std::make_shared<CustomUpdate>();
    if (auto rate = data.FindFloat("FPS")) update->SetFPS(*rate);
    if (auto period = data.FindFloat("Period")) update->SetUpdatePeriod(*period);
    if (data.HasValue("Enabled")) update->SetEnabled(data.GetBool("Enabled", true));
    return update;
}

}  // namespace zun
