#include "game/base/ConstructionFlows.h"

#include <memory>
#include <utility>

namespace game {

std::vector<CandidateUnit> FindSelectCandidates(const std::vector<CandidateUnit>& units,
                                                const std::vector<std::string>& names) {
    std::vector<CandidateUnit> candidates;
    for (const std::string& name : names) {
        for (const CandidateUnit& unit : units) {
            if (unit.display_name == name) candidates.push_back(unit);
        }
    }
    std::erase_if(candidates, [&units](const CandidateUnit& candidate) {
        for (const CandidateUnit& other : units) {
            // An island lies under everything built on it; only another unit takes the place.
            if (other.id == candidate.id || other.is_island) continue;
            if (other.cell_i == candidate.cell_i && other.cell_j == candidate.cell_j) return true;
        }
        return false;
    });
    return candidates;
}

std::vector<std::string> ReadSelectCandidateNames(const zun::DataPtr& platform_data) {
    std::vector<std::string> names;
    if (!platform_data) return names;
    zun::DataPtr requirement = platform_data->GetData("ConstructionRequirement");
    if (!requirement) return names;
    for (const zun::DataPtr& record : requirement->GetDataArray("SelectCandidates")) {
        if (record) names.push_back(record->Get("UnitName"));
    }
    return names;
}

void ConfirmConstruction(const ConstructionFlowCallbacks& callbacks, const UnitScheme& scheme, CostList charged) {
    const bool busy = callbacks.IsConstructionOrUpgradeRunning && callbacks.IsConstructionOrUpgradeRunning();
    if (!busy || !callbacks.ShowGemWindow) {
        if (callbacks.CreateAndStart) callbacks.CreateAndStart(scheme);
        return;
    }
    // Both steps may come later and from another window; they share the charge and give it back at most once.
    auto open = std::make_shared<bool>(true);
    auto create = callbacks.CreateAndStart;
    auto refund = callbacks.Refund;
    callbacks.ShowGemWindow(
        "ProcessRunning", CostManager::GetGemCostOfAdditionalConstruction(),
        [open, create, scheme] {
            if (!std::exchange(*open, false)) return;
            if (create) create(scheme);
        },
        [open, refund, charged = std::move(charged)] {
            if (!std::exchange(*open, false)) return;
            if (refund && !charged.empty()) refund(charged);
        });
}

void DeclineConstruction(const ConstructionFlowCallbacks& callbacks, const CostList& charged) {
    if (callbacks.Refund && !charged.empty()) callbacks.Refund(charged);
}

}  // namespace game
