#include "game/systems/System_SelectionByClick.h"

#include "game/common/InputGate.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/InputEvents.h"
#include "game/world/entity/Unit.h"

namespace game {
namespace {

bool IsProcessRunning(const Unit& unit, std::string_view service) {
    auto process = std::dynamic_pointer_cast<Service_TimeDependent>(unit.GetService(service));
    return process && process->IsInProgress();
}

}  // namespace

System_SelectionByClick::System_SelectionByClick(Callbacks callbacks, MiningAccess mining)
    : ISystem(std::string(kName)), callbacks_(std::move(callbacks)), mining_(std::move(mining)) {
    zun::Assert(callbacks_.MarkUnitSelection && callbacks_.IsExistStoragesWithFreeAmount,
                "the selection needs its marking and the storages");
    zun::Assert(mining_.GetResourceName && mining_.Collect, "the selection needs the extractors' mining");
    On<OnUnitClick>([this](const OnUnitClick& event) { OnClick(event.service, event.unit); });
    On<OnEmptyClick>([this](const OnEmptyClick&) {
        if (GetSelectedUnit()) UnitDeselect();
    });
}

void System_SelectionByClick::UnitDeselect() {
    // Taken out first: the remover may reach the selection again.
    std::function<void()> remove = std::move(remove_marking_);
    remove_marking_ = nullptr;
    selected_unit_.reset();
    selected_service_.reset();
    if (remove) remove();
}

bool System_SelectionByClick::IsCollectingTap(const UnitObject& object) const {
    Unit* unit = GetUnit(object);
    std::shared_ptr<IService> mining = unit->GetService("Mining");
    // In this order, and no further than the first that fails: the collection probe has side effects.
    return mining && mining->IsEnabled() && !IsProcessRunning(*unit, Service_Construction::kName) &&
           !IsProcessRunning(*unit, Service_Upgrading::kName) && mining_.Collect(*mining) > 0 &&
           callbacks_.IsExistStoragesWithFreeAmount(mining_.GetResourceName(*mining));
}

void System_SelectionByClick::OnClick(IService* service, const UnitObject& unit) {
    if (!service || !unit || !GetUnit(unit)) return;
    // A click reported for the mining service never selects, so only the selection service's click, which the
    // release reports first, probes the extractor; the decision is taken on the amount before it is collected.
    if (service->GetName() != Service_SelectionByClick::kName) return;
    if (IsCollectingTap(unit)) return;
    if (!AllowsInput(unit.get())) return;
    UnitSelect(*service, unit);
}

void System_SelectionByClick::UnitSelect(IService& service, const UnitObject& unit) {
    if (GetSelectedUnit() && remove_marking_) {
        std::function<void()> remove = std::move(remove_marking_);
        remove_marking_ = nullptr;
        remove();
    }
    // Held by the unit's component; the click hands it over for the length of the broadcast.
    Unit* script = GetUnit(unit);
    std::shared_ptr<IService> held;
    for (const auto& candidate : script->GetServices(service.GetName()))
        if (candidate.get() == &service) held = candidate;
    selected_service_ = held;
    if (auto* selection = dynamic_cast<Service_SelectionByClick*>(&service)) selection->Select();
    selected_unit_ = unit;
    remove_marking_ = callbacks_.MarkUnitSelection(unit);
}

}  // namespace game
