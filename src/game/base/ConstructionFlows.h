// The base's way from a confirmed card of the build menu to a building under construction. The build menu has
// already charged the price when the flow starts; the flow may still end without a unit (the player closes the
// window that asks for the extra gems of a second running process, lacks those gems, or no deposit is free for an
// extractor). Every such end gives back exactly what was charged for the card, gems included.
//
// Where a platform must stand on a unit of a named kind (an extractor on its deposit), the candidates come from one
// search that both the menu's offer and the confirmation use, so that what the menu offers can be built.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/base/Economy.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/data/DataStorage.h"

namespace game {

// What the search needs to know of a unit on the base.
struct CandidateUnit {
    const void* id = nullptr;  // the unit's identity
    std::string display_name;
    int cell_i = 0;
    int cell_j = 0;
    bool is_island = false;
};

// The units whose display name is one of the names (once per equal name, in walk order) and that share their cell
// with no other unit but islands.
std::vector<CandidateUnit> FindSelectCandidates(const std::vector<CandidateUnit>& units,
                                                const std::vector<std::string>& names);

// The "UnitName" of every "SelectCandidates" record of a "ConstructionRequirement"; empty without requirement.
std::vector<std::string> ReadSelectCandidateNames(const zun::DataPtr& platform_data);

// How a confirmation reaches the base and its windows.
struct ConstructionFlowCallbacks {
    std::function<bool()> IsConstructionOrUpgradeRunning;
    // The gem window of a spend type: on_paid runs after the gems were spent; on_dismissed runs when the window
    // closes without payment or the gems were short. Exactly one of the two runs.
    std::function<void(const std::string& spend_type, const GemPrice& price, std::function<void()> on_paid,
                       std::function<void()> on_dismissed)>
        ShowGemWindow;
    // Creates the unit of the scheme and starts its construction.
    std::function<void(const UnitScheme& scheme)> CreateAndStart;
    // Gives back a cost list (no formula: all of it).
    std::function<void(const CostList& cost)> Refund;
};

// Runs the confirmation of one card whose price `charged` was spent already: a direct start, or the "ProcessRunning"
// window first; without a unit at its end, `charged` goes back.
void ConfirmConstruction(const ConstructionFlowCallbacks& callbacks, const UnitScheme& scheme, CostList charged);

// The decline of the requirements step ("NoPlace", or a choice without unit): the charged price goes back.
void DeclineConstruction(const ConstructionFlowCallbacks& callbacks, const CostList& charged);

}  // namespace game
