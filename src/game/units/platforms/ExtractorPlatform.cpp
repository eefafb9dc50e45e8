/*
 * Works out an extractor's yield from two stored times instead of counting units as they are
 * mined. The mining service reaches the platform through the callbacks given to it in
 * AddBuildingServices, which start, stop and collect. Starting also schedules a periodic refresh
 * that shows or hides the collect icon. On an upgrade the times, the resource name and a disabled
 * state are carried over from the old service to the new one.
 */
#include "game/units/platforms/ExtractorPlatform.h"

#include <cmath>

#include "game/common/WorldMarkers.h"
#include "game/world/entity/CommonServices.h"
#include "toolbox/TextFunctions.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Debug.h"

namespace game {

ZUN_SCRIPT(Component_ExtractorPlatform)

namespace {

// Also the key by which SetStartMiningTime finds an update that is already running.
constexpr const char* kIconUpdateName = "CollectionIconUpdate";
constexpr double kIconRefreshDelay = 0.1;
constexpr double kIconRefreshPeriod = 1;

}  // namespace

void Component_ExtractorPlatform::Init(zun::Object& object) {
    BuildingPlatform::Init(object);
    collect_icon_ = zun::CreateObject(kCollectIconModel);
    if (!collect_icon_) collect_icon_ = zun::Object::Create("CollectIcon");
    collect_icon_->SetName("CollectIcon");
    collect_icon_->AttachTo(object);
    MarkAsWorldMarker(*collect_icon_);
    SetCollectIconShown(false);
}

void Component_ExtractorPlatform::Bind(const PlatformCallbacks& unit) {
    BuildingPlatform::Bind(unit);
    // The base class skipped this step because TakesPartInSpecialArea is false here; the extractor
    // joins with indent 0 instead of the 3 cells of other buildings.
    if (unit.SetSpecialAreaEnabled) unit.SetSpecialAreaEnabled(true, 0);
    const zun::DataPtr& model = GetObject()->GetModel()->GetData();
    if (auto* mining = GetService<Service_Mining>()) mining->SetResourceName(model->Get("ResourceName"));
    if (auto* drag = GetService<Service_DragAndDrop>()) drag->SetEnabled(false);
}

std::vector<std::string_view> Component_ExtractorPlatform::GetMenuButtons() const {
    using namespace menu_buttons;
    return {kInfoButton, kUnitRemove, kUpgradeUnitUI};
}

void Component_ExtractorPlatform::AddBuildingServices() {
    const zun::DataPtr& record = GetLevelData();
    const std::optional<double> capacity = record ? record->FindFloat("Capacity") : std::nullopt;
    // A double: a float 0.7 mines 69 units in 100 s.
    const std::optional<double> speed = record ? record->FindFloat("MiningSpeed") : std::nullopt;
    // When a value is absent, the member keeps its default: a capacity of 1000 or a speed of 0.1.
    zun::Assert(capacity.has_value() && speed.has_value(),
                "an extractor level without \"Capacity\" or \"MiningSpeed\"");
    // Rounded rather than cut, so that a stored 499.9999 counts as 500.
    if (capacity) capacity_ = static_cast<int>(std::lround(*capacity));
    if (speed) mining_speed_ = *speed;
    AddService(std::make_shared<Service_Mining>(Service_Mining::Extractor{
        .Start = [this](double time) { StartMining(time); },
        .Stop = [this](double time) { StopMining(time); },
        .GetStartMiningTime = [this] { return start_mining_time_; },
        .GetFinishMiningTime = [this] { return finish_mining_time_; },
        .Collect = [this] { return Collect(); },
        .SetResourceName = [this](const std::string& name) { SetResourceName(name); },
        .GetResourceName = [this] { return resource_name_; },
        .GetMiningSpeed = [this] { return mining_speed_; },
        .GetCapacity = [this] { return capacity_; },
    }));
}

// ---- The clock

double Component_ExtractorPlatform::GetMinedAmount() const {
    // Not begun: nothing is mined, and no subtraction is made from an absent start.
    if (!start_mining_time_) return 0;
    // With a start at 1000, a stop at 1100 and a speed of 0.5 the result is 50 however late it is
    // asked for. Without a stop time it grows with the clock up to the capacity.
    const double until = finish_mining_time_ ? *finish_mining_time_ : static_cast<double>(toolbox::GetTimeInSeconds());
    const double amount = std::floor((until - *start_mining_time_) * mining_speed_);
    return std::min(amount, static_cast<double>(capacity_));
}

// Resuming moves the start forward by the length of the pause. Started at 100, stopped at 160 and
// resumed at 500, the new start is 440, so the 60 s already mined still count. A call while mining
// is running takes the given time as it is, and the count begins again from there.
void Component_ExtractorPlatform::StartMining(double time) {
    // The stopped period does not count; what was mined before the stop stays.
    const double start =
        (start_mining_time_ && finish_mining_time_) ? time - (*finish_mining_time_ - *start_mining_time_) : time;
    SetStartMiningTime(start);
    // Must come after the start time: this call reports the state change, and by then both times
    // have to be the new ones.
    SetFinishMiningTime(std::nullopt);
}

void Component_ExtractorPlatform::StopMining(double time) {
    // A second stop keeps the first stop time, so the idle period in between adds nothing.
    if (!finish_mining_time_) SetFinishMiningTime(time);
}

void Component_ExtractorPlatform::SetStartMiningTime(std::optional<double> time) {
    zun::Assert(!time || *time > 0, "a mining start at or before 0");
    start_mining_time_ = time;
    if (!time) return;
    zun::Object* object = GetObject();
    if (!object) return;
    // An early refresh after 0.1 s, so the icon does not wait for the first 1 s period. The delay
    // also lets the caller set the finish time first.
    object->AddAction(kIconRefreshDelay, [this] { RefreshCollectIcon(); });
    // Repeated starts reuse the running update instead of adding another.
    if (!object->GetComponentByName(kIconUpdateName)) {
        auto update =
            object->AddComponent<zun::CustomUpdate>(kIconUpdateName, [this](double) { RefreshCollectIcon(); });
        update->SetUpdatePeriod(kIconRefreshPeriod);
    }
}

void Component_ExtractorPlatform::SetFinishMiningTime(std::optional<double> time) {
    finish_mining_time_ = time;
    if (auto changed = GetUnitCallbacks().OnUnitChangeState) changed();
}

// Reports the amount and hides the icon but leaves both times alone. Emptying the extractor is up
// to the caller, who moves the start time.
MinedAmount Component_ExtractorPlatform::Collect() {
    const double amount = GetMinedAmount();
    SetCollectIconShown(false);
    return MinedAmount{.amount = amount, .resource = resource_name_};
}

// ---- The icon

void Component_ExtractorPlatform::SetResourceName(const std::string& name) {
    resource_name_ = name;
    if (!collect_icon_) return;
    // The icon model holds one picture per resource, named after it. The others are detached for
    // good, so a later call with a different name would find its picture gone.
    const std::string kept = name + "CollectIcon";
    for (const zun::ObjectPtr& child : collect_icon_->GetChildren())
        if (child->GetName() != kept) child->Detach();
}

void Component_ExtractorPlatform::SetCollectIconShown(bool shown) {
    if (!collect_icon_) return;
    collect_icon_->RenderSwitch().Set(shown);
    // Input follows visibility, so a hidden icon takes no taps.
    collect_icon_->InputSwitch().Set(shown);
}

void Component_ExtractorPlatform::RefreshCollectIcon() {
    auto* mining = GetService<Service_Mining>();
    if (!mining || !mining->IsEnabled()) return;
    if (auto* construction = GetService<Service_Construction>(); construction && construction->IsInProgress()) return;
    SetCollectIconShown(GetMinedAmount() > 0);
}

// ---- Upgrade

void Component_ExtractorPlatform::ReinitializeServicesOnUpgradeComplete(
    const std::vector<std::shared_ptr<IService>>& old) {
    for (const std::shared_ptr<IService>& service : old) {
        auto* previous = dynamic_cast<Service_Mining*>(service.get());
        if (!previous) continue;
        const std::optional<double> start = previous->GetStartMiningTime();
        const std::optional<double> finish = previous->GetFinishMiningTime();
        const std::string name = previous->GetResourceName();
        const bool enabled = previous->IsEnabled();
        auto* mining = GetService<Service_Mining>();
        if (!mining) return;
        if (!name.empty()) mining->SetResourceName(name);
        // The times are set directly, not through StartMining, which would shift the start of a
        // stopped extractor. The start goes first because setting the finish reports the change.
        SetStartMiningTime(start);
        SetFinishMiningTime(finish);
        if (!enabled) mining->SetEnabled(false);
    }
}

}  // namespace game
