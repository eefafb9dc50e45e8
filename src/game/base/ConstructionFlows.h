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
#include <utility>
#include <vector>

#include "game/base/Economy.h"
#include "game/ui/kit/PriceList.h"
#include "game/world/entity/UnitObject.h"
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

// Whether a platform may be offered: always without a requirement; with one, while a unit of a named kind stands free
// to be built on. Made afresh for each question, over the base's units as they are then.
class ConstructionRequirementsController {
public:
    using UnitWalk = std::function<void(const std::function<void(const CandidateUnit& unit)>& action)>;
    using PlatformDataLookup = std::function<zun::DataPtr(const std::string& platform)>;

    ConstructionRequirementsController(UnitWalk for_each_unit, PlatformDataLookup get_platform_data)
        : for_each_unit_(std::move(for_each_unit)), get_platform_data_(std::move(get_platform_data)) {}

    bool CheckIfConstructionRequirementsMet(const std::string& platform) const;

private:
    bool IsWorldSpaceObjectSelectRequirementMet(const std::vector<std::string>& candidate_names) const;

    UnitWalk for_each_unit_;
    PlatformDataLookup get_platform_data_;
};

// How a confirmation reaches the base and its windows.
struct ConstructionFlowCallbacks {
    std::function<bool()> IsConstructionOrUpgradeRunning;
    // The gem window of a spend type: on_paid runs after the gems were spent; on_dismissed runs when the window
    // closes without payment or the gems were short. Exactly one of the two runs. `purchase` names what the gems buy.
    std::function<void(const std::string& spend_type, const GemPrice& price, const ui::GemPurchase& purchase,
                       std::function<void()> on_paid, std::function<void()> on_dismissed)>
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

// ---- The same flows on a base.
class Base;

namespace construction {

// Whether the platform can be offered: no requirement, or a free unit of a named kind to stand on.
bool CheckIfConstructionRequirementsMet(Base& base, const std::string& platform);
// The free units of the platform's requirement, by the one search above.
std::vector<UnitObject> GetSelectCandidates(Base& base, const std::string& platform);
// Whether a construction or an upgrade runs on any unit of the base.
bool IsConstructionOrUpgradeRunning(Base& base);
// Places the unit of the scheme: at its cell when given; a hovercraft in the parking's next slot (the first one also
// brings the pan button); else at the first free cell searched from (50, 50) near the last placed unit, written into
// the scheme. Its first record joins the saved state (no save). Nothing when the grid has no room.
UnitObject CreateUnitFromBuildMenu(Base& base, UnitScheme& scheme);
// Starts the construction of a new unit: its sound, the service's start (saved, notified) and the base's events.
void StartUnitConstruction(Base& base, const UnitObject& unit);
// The callbacks of a confirmation on this base, with the base's gem window.
ConstructionFlowCallbacks MakeCallbacks(Base& base);
// The whole confirmation of a card charged `charged`: the requirement (a unit to stand on: `choose` picks one of the
// candidates, or none), then the surcharge of a second process, then the unit; every end without one refunds.
using CandidateChooser =
    std::function<void(const std::vector<UnitObject>& candidates, std::function<void(UnitObject chosen)> on_choice)>;
void ConfirmBuildMenuScheme(Base& base, UnitScheme scheme, CostList charged, const CandidateChooser& choose);

}  // namespace construction

}  // namespace game
