/*
 * Takes a confirmed build card from its paid price to a placed unit under construction.
 * ConfirmBuildMenuScheme looks for a unit to stand on where the platform data demands one, then
 * hands over to ConfirmConstruction, which starts at once or waits for the gem window;
 * CreateUnitFromBuildMenu and StartUnitConstruction do the work at the end. Windows and choices
 * may answer later, so the callbacks from MakeCallbacks hold the base weakly and look it up anew
 * at each call. A decline or a dismissed window sends the charged list back through Refund.
 */
#include "game/base/ConstructionFlows.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "game/base/Base.h"
#include "game/base/BaseMenus.h"
#include "game/base/BaseScenery.h"
#include "game/common/Camera.h"
#include "game/common/Sounds.h"
#include "game/common/WarningMessages.h"
#include "game/common/WorldMarkers.h"
#include "game/tutorial/TutorialManager.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "game/world/grid/Grid.h"
#include "game/world/grid/HovercraftPlacement.h"
#include "zun/core/Log.h"
#include "zun/data/Localization.h"
#include "zun/scene/Application.h"

namespace game {

namespace {
// Compared with a unit's display name, not with its platform.
constexpr const char* kEngineer = "Engineer";
constexpr const char* kLabTutorial = "LabConstruction";
constexpr const char* kLabBuiltStep = "LabBuilt";
constexpr const char* kHovercraft = "Hovercraft";
constexpr const char* kAttackUnitProduction = "AttackUnitProduction";
constexpr double kPanToNewUnitTime = 1.0;
}  // namespace

// Names form the outer loop, so the result is grouped by name and a name listed twice yields its
// units twice. With a named unit at (3, 4), an island at (3, 4) leaves it in the result, while any
// other unit at (3, 4) takes it out.
std::vector<CandidateUnit> FindSelectCandidates(const std::vector<CandidateUnit>& units,
                                                const std::vector<std::string>& names) {
    std::vector<CandidateUnit> candidates;
    for (const std::string& name : names) {
        for (const CandidateUnit& unit : units) {
            if (unit.display_name == name) candidates.push_back(unit);
        }
    }
    // The check runs over all units rather than over the candidates, because a unit of any name
    // can occupy the cell. The id keeps a candidate from blocking itself.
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

// Missing platform data, a missing requirement and an empty record list all give an empty list,
// which the callers read as "no requirement".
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

bool ConstructionRequirementsController::CheckIfConstructionRequirementsMet(const std::string& platform) const {
    const std::vector<std::string> names =
        ReadSelectCandidateNames(get_platform_data_ ? get_platform_data_(platform) : nullptr);
    return names.empty() || IsWorldSpaceObjectSelectRequirementMet(names);
}

// The walk is copied into a list first, since each candidate has to be compared with every other
// unit and not just with those already visited.
bool ConstructionRequirementsController::IsWorldSpaceObjectSelectRequirementMet(
    const std::vector<std::string>& candidate_names) const {
    std::vector<CandidateUnit> units;
    if (for_each_unit_) for_each_unit_([&units](const CandidateUnit& unit) { units.push_back(unit); });
    return !FindSelectCandidates(units, candidate_names).empty();
}

// An idle base, or one without a gem window callback, goes straight to CreateAndStart. Otherwise
// nothing is created until the window reports payment, and the charge waits inside the dismissal
// step.
void ConfirmConstruction(const ConstructionFlowCallbacks& callbacks, const UnitScheme& scheme, CostList charged) {
    const bool busy = callbacks.IsConstructionOrUpgradeRunning && callbacks.IsConstructionOrUpgradeRunning();
    if (!busy || !callbacks.ShowGemWindow) {
        if (callbacks.CreateAndStart) callbacks.CreateAndStart(scheme);
        return;
    }
    // Both steps may come later and from another window; they share the charge and give it back at most once.
    auto open = std::make_shared<bool>(true);
    // The callbacks are copied out of the struct because it is only borrowed for this call, while
    // the window may answer after it has ended.
    auto create = callbacks.CreateAndStart;
    auto refund = callbacks.Refund;
    callbacks.ShowGemWindow(
        "ProcessRunning", CostManager::GetGemCostOfAdditionalConstruction(),
        ui::GemPurchase{.item = scheme.platform.value_or("")},
        [open, create, scheme] {
            // The first step to run reads true and leaves false behind. If payment is followed by
            // a dismissal, the second exchange reads false, so a unit that was paid for is not
            // refunded as well.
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

namespace construction {
namespace {

constexpr CellIndex kSearchStart{50, 50};
// The warning when every place the building needs is taken.
constexpr const char* kNoPlaceKey = "NoPlace";

// Both lists grow together, one entry per object that has a Unit; others are skipped in both. The
// objects let a caller turn a candidate's id back into the unit it came from.
std::vector<CandidateUnit> DescribeUnits(Base& base, std::vector<UnitObject>& objects) {
    std::vector<CandidateUnit> units;
    base.GetUnits().ForEachUnit([&](const UnitObject& object) {
        Unit* unit = GetUnit(object);
        if (!unit) return;
        const CellIndex cell = unit->GetCellIndex();
        units.push_back(
            {object.get(), unit->GetNameToDisplay(), cell.i, cell.j, unit->GetCategory() == UnitCategory::Island});
        objects.push_back(object);
    });
    return units;
}

}  // namespace

// The search works on plain descriptions, so its results are matched back to objects by id,
// keeping the order of FindSelectCandidates.
std::vector<UnitObject> GetSelectCandidates(Base& base, const std::string& platform) {
    std::vector<UnitObject> objects;
    const std::vector<CandidateUnit> units = DescribeUnits(base, objects);
    std::vector<UnitObject> found;
    for (const CandidateUnit& candidate :
         FindSelectCandidates(units, ReadSelectCandidateNames(base.GetPlatformData(platform)))) {
        for (const UnitObject& object : objects) {
            if (object.get() == candidate.id) found.push_back(object);
        }
    }
    return found;
}

// The requirement is read before the controller is asked, so platforms without one are answered at
// once and leave no log line. The controller borrows the base by reference and must not outlive
// this call.
bool CheckIfConstructionRequirementsMet(Base& base, const std::string& platform) {
    const ConstructionRequirementsController controller(
        [&base](const std::function<void(const CandidateUnit& unit)>& action) {
            std::vector<UnitObject> objects;
            for (const CandidateUnit& unit : DescribeUnits(base, objects)) action(unit);
        },
        [&base](const std::string& name) { return base.GetPlatformData(name); });
    if (ReadSelectCandidateNames(base.GetPlatformData(platform)).empty()) return true;
    const bool met = controller.CheckIfConstructionRequirementsMet(platform);
    zun::Log(std::string(met ? "true" : "false") + " CheckIfConstructionRequirementsMet");
    return met;
}

// The walk visits every unit even after a hit; `running` is only ever turned on, so a later idle
// unit cannot clear it. Units without a platform count as idle.
bool IsConstructionOrUpgradeRunning(Base& base) {
    bool running = false;
    base.GetUnits().ForEachUnit([&](const UnitObject& object) {
        Unit* unit = GetUnit(object);
        std::shared_ptr<IPlatform> platform = unit ? unit->GetPlatform() : nullptr;
        if (!platform) return;
        auto* construction = platform->GetService<Service_Construction>();
        auto* upgrading = platform->GetService<Service_Upgrading>();
        running = running || (construction && construction->IsInProgress()) || (upgrading && upgrading->IsInProgress());
    });
    return running;
}

namespace {

// The camera flies to the unit just placed, at the scale it has, and takes input again once there.
void PanToNewUnit(Base& base, const UnitObject& unit) {
    Camera* camera = base.GetCamera();
    Unit* placed = GetUnit(unit);
    // A camera held by a pan or a screen (a unit screen's zoom, begun while the gem window of this building opened)
    // keeps its course: a pan that took over would drop that one's end, and its screen would never open.
    if (!camera || !placed || !camera->GetEnabled()) return;
    zun::Object& camera_object = *camera->GetObject();
    const zun::Scale scale = camera_object.GetScale();
    // The offset from camera to unit is divided by the camera's scale: 200 apart at scale 2 gives
    // 100. Only scale.x is used for both axes, so the scale has to be uniform.
    const zun::Vector target = (placed->GetGlobalPosition() - camera_object.GetPosition()) / scale.x;
    camera->PanTo(target, scale, kPanToNewUnitTime, Camera::PanEasing::Linear, Camera::PanAcceleration::In,
                  [weak = zun::WeakObject(camera_object.GetPtr())] {
                      // The pan may end after the camera's object has gone, hence the weak handle.
                      zun::ObjectPtr held = weak.lock();
                      if (auto* held_camera = held ? held->GetScript<Camera>() : nullptr) held_camera->SetEnabled(true);
                  });
}

// How much of a new building's picture a building in front may cover before the place counts as hidden.
constexpr double kHiddenShare = 0.5;

// For {0, 0, 4, 4} and {2, 1, 4, 4} the shared part is 2 wide and 3 high, so 6. Both sides must be
// positive on their own: rectangles apart on both axes would otherwise multiply two negatives into
// an area.
double OverlapArea(const zun::Rect& a, const zun::Rect& b) {
    const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// Whether a building of `size` with its centre at `centre` would stand mostly hidden behind the pictures of buildings
// nearer the camera (lower on the screen). Its own picture is taken as its footprint's width, rising from the
// footprint's front edge as high as the footprint is wide.
bool IsHiddenBehindBuilding(const Grid& grid, CellIndex centre, CellIndex size) {
    const zun::Object& grid_object = *grid.GetObject();
    // Integer division puts the spare cell of an even size on the higher side. Around centre 10,
    // size 3 covers 9 to 11 and size 2 covers 10 to 11.
    const CellIndex start{centre.i - (size.i + 1) / 2 + 1, centre.j - (size.j + 1) / 2 + 1};
    const CellIndex finish{centre.i + size.i / 2, centre.j + size.j / 2};
    // Starts empty instead of as a zero rectangle, which would pull the origin into the union.
    std::optional<zun::Rect> footprint;
    for (CellIndex corner : {start, finish, CellIndex{start.i, finish.j}, CellIndex{finish.i, start.j}}) {
        // A footprint that leaves the grid is answered as not hidden; this function judges only
        // visibility, not whether the place is usable.
        if (!grid.IsCellExists(1, corner)) return false;
        const zun::Vector at = grid_object.LocalToGlobal(grid.GetPositionByCellIndex(1, corner));
        const zun::Rect point{at.x, at.y, 0, 0};
        footprint = footprint ? footprint->United(point) : point;
    }
    if (!footprint || footprint->w <= 0) return false;
    // The square stands on the footprint's lower edge. A footprint at (100, 50), 80 wide and 40
    // high, ends at y 90, so the picture runs from y 10 to 90.
    const zun::Rect picture{footprint->x, footprint->y + footprint->h - footprint->w, footprint->w, footprint->w};
    const double depth = grid_object.LocalToGlobal(grid.GetPositionByCellIndex(1, centre)).y;
    double covered = 0;
    for (Unit* unit : grid.GetAllUnitsInGrid()) {
        // Y grows downwards, so a unit at the same height as the centre or above it cannot stand
        // in front and is skipped.
        if (unit->GetCategory() != UnitCategory::Building || unit->GetGlobalPosition().y <= depth) continue;
        std::shared_ptr<IPlatform> platform = unit->GetPlatform();
        zun::Object* shown = platform ? platform->GetObject() : nullptr;
        if (!shown || !shown->IsShown()) continue;
        // The "Visual->States" child gives the bounds when present; otherwise the whole platform
        // object does.
        zun::ObjectPtr states = shown->GetChild("Visual->States");
        const std::optional<zun::Rect> box = GetScreenBounds(states ? *states : *shown);
        if (box) covered += OverlapArea(picture, *box);
    }
    // Shares of several buildings add up. An 80 by 80 picture has 6400, so it counts as hidden
    // from 3200, which two buildings covering 1800 each reach together.
    return covered >= kHiddenShare * picture.w * picture.h;
}

}  // namespace

// Returns null when the grid or the platform's size is missing, no cell is found or the creation
// fails; the saved record, the pan button and the camera pan come only after a successful
// creation. A cell already in the scheme is used as it is, without any search.
UnitObject CreateUnitFromBuildMenu(Base& base, UnitScheme& scheme) {
    zun::Assert(scheme.platform.has_value(), "a build menu scheme names its platform");
    const std::string path = "Units/_Components/Platforms/" + *scheme.platform + "/" + std::to_string(scheme.level);
    zun::Log("Add unit via build menu " + path);
    // Has to be answered before the new unit exists, since afterwards the unit itself could be
    // among those found. It stays false when the scheme came with a cell.
    bool first_hovercraft = false;
    if (!scheme.cell_index && *scheme.platform == kHovercraft) {
        // A hovercraft parks beside the islands, in the next free slot of the parking.
        first_hovercraft = base.GetUnits().GetUnitsByService(kAttackUnitProduction).empty();
        // Without a parking system the cell stays unset and the grid search below takes over.
        if (auto* parking = base.GetSystems().Find<System_HovercraftPlacement>()) {
            scheme.cell_index = parking->GetPlacementCellIndex();
        }
    }
    if (!scheme.cell_index) {
        Grid* grid = base.GetGridScript();
        const std::optional<GridSize> size = GetUnitSize(path);
        if (!grid || !size) return nullptr;
        const CellIndex cells{size->i, size->j};
        // The lambda lets the search ask about a centre cell with the building's size already
        // bound; the grid pointer is only borrowed.
        scheme.cell_index = grid->GetFreeCellIndexForObjectWithSize(
            cells, kSearchStart, {}, true,
            [grid, cells](CellIndex centre) { return IsHiddenBehindBuilding(*grid, centre, cells); });
        if (!scheme.cell_index) return nullptr;
    }
    UnitObject unit = base.GetUnits().CreatePlatformWithModulesInCellIndex(scheme, *scheme.cell_index);
    if (!unit) return nullptr;
    if (SavedStateManager* saved = base.GetSavedStateManager()) saved->AddUnit(unit, CreateUnitDataByScheme(scheme));
    if (first_hovercraft) base.GetScenery().ActivateHovercraftPanButton();
    PanToNewUnit(base, unit);
    return unit;
}

// The sound and the started event come for any unit given, while the finish handler and the start
// itself need a platform with a construction service.
void StartUnitConstruction(Base& base, const UnitObject& unit) {
    PlayAudio("Sounds/construction_started.ogg");
    Unit* held = GetUnit(unit);
    std::shared_ptr<IPlatform> platform = held ? held->GetPlatform() : nullptr;
    const std::string name = held ? held->GetNameToDisplay() : std::string();
    // The finish handler can run long after this call, so it holds base and unit weakly and does
    // nothing once either has gone. The name is copied for its log line.
    zun::WeakObject weak_base = base.GetObject()->GetPtr();
    zun::WeakObject weak_unit = unit;
    if (auto* construction = platform ? platform->GetService<Service_Construction>() : nullptr) {
        // Set before Start, so that a construction finishing at once still reaches the handler.
        construction->SetOnFinish([weak_base, weak_unit, name](std::optional<ProcessTime> finish_time) {
            zun::ObjectPtr base_object = weak_base.lock();
            Base* found = base_object ? Base::Of(*base_object) : nullptr;
            zun::ObjectPtr unit_object = weak_unit.lock();
            if (!found || !unit_object) return;
            std::shared_ptr<IPlatform> finished = GetUnit(unit_object) ? GetUnit(unit_object)->GetPlatform() : nullptr;
            // The platform's event goes out before the unit's own. A missing finish time is passed
            // on as missing rather than as zero.
            if (finished) {
                found->GetSystems().Broadcast(ComponentConstructionComplete{
                    finished,
                    finish_time ? std::optional<TimeStamp>(static_cast<TimeStamp>(*finish_time)) : std::nullopt});
            }
            found->GetSystems().Broadcast(UnitConstructionFinished{unit_object});
            zun::Log("Unit construction finished " + name);
        });
        construction->Start();
    }
    base.GetSystems().Broadcast(UnitConstructionStarted{unit});
    zun::Log("Unit construction started " + name);
    // The lab built by the player's own choice counts as the lab tutorial's last step done.
    if (name == kEngineer) {
        tutorial::TutorialManager* tutorials = tutorial::GetTutorialManager();
        if (tutorials && tutorials->HasStep(kLabTutorial, kLabBuiltStep))
            tutorials->SetStep(kLabTutorial, kLabBuiltStep, true);
    }
}

// The callbacks may be copied and kept beyond the base's life. Each locks its weak handle when
// called; with the base gone they do nothing, and the running question answers false.
ConstructionFlowCallbacks MakeCallbacks(Base& base) {
    zun::WeakObject weak = base.GetObject()->GetPtr();
    // Wraps an action on the base into a callback that drops any result. That is why the running
    // question, which must return a value, is written out separately.
    auto with_base = [weak](auto action) {
        return [weak, action](auto&&... args) {
            zun::ObjectPtr object = weak.lock();
            if (Base* found = object ? Base::Of(*object) : nullptr) action(*found, args...);
        };
    };
    ConstructionFlowCallbacks callbacks;
    callbacks.IsConstructionOrUpgradeRunning = [weak] {
        zun::ObjectPtr object = weak.lock();
        Base* found = object ? Base::Of(*object) : nullptr;
        return found && IsConstructionOrUpgradeRunning(*found);
    };
    callbacks.ShowGemWindow =
        with_base([](Base& found, const std::string& type, const GemPrice& price, const ui::GemPurchase& purchase,
                     std::function<void()> on_paid, std::function<void()> on_dismissed) {
            auto menus = std::make_shared<BaseMenus>(found);
            menus->ShowConfirmGemSpendWindow(type, price, std::move(on_paid), std::move(on_dismissed), {}, purchase);
        });
    callbacks.CreateAndStart = with_base([](Base& found, const UnitScheme& scheme) {
        // CreateUnitFromBuildMenu writes the found cell into its scheme, so it works on a copy and
        // the caller's scheme stays as confirmed.
        UnitScheme placed = scheme;
        if (UnitObject unit = CreateUnitFromBuildMenu(found, placed)) StartUnitConstruction(found, unit);
    });
    // The identity formula gives back the full value of every record. Without a resource manager
    // nothing is done.
    callbacks.Refund = with_base([](Base& found, const CostList& cost) {
        if (found.GetResourceManager())
            found.GetResourceManager()->RollbackResourceSpend(cost, [](double v) { return v; });
    });
    return callbacks;
}

// A platform without a requirement goes straight to ConfirmConstruction. With one, the flow pauses
// at `choose`, and the charge travels in its answer until a unit is picked or the choice is
// declined.
void ConfirmBuildMenuScheme(Base& base, UnitScheme scheme, CostList charged, const CandidateChooser& choose) {
    ConstructionFlowCallbacks callbacks = MakeCallbacks(base);
    zun::Assert(scheme.platform.has_value(), "a build menu scheme names its platform");
    if (ReadSelectCandidateNames(base.GetPlatformData(*scheme.platform)).empty()) {
        ConfirmConstruction(callbacks, scheme, std::move(charged));
        return;
    }
    // Searched again at confirmation, because the base may have changed since the menu made its
    // offer.
    std::vector<UnitObject> candidates = GetSelectCandidates(base, *scheme.platform);
    if (candidates.empty() || !choose) {
        zun::Log("NoPlace for " + *scheme.platform);
        // The warning is shown only when no unit is free; a missing chooser is logged and refunded
        // without it.
        if (candidates.empty())
            if (zun::ObjectPtr screen = base.GetObject()->GetChild(Base::kBaseUI))
                AddWarningMessageAndShiftToTop(zun::GetApplication().GetLocalization().GetWord(kNoPlaceKey), *screen);
        DeclineConstruction(callbacks, charged);
        return;
    }
    // Captures copies because the choice may come after this call. The lambda is mutable since it
    // writes the cell into its own scheme and moves the charge on.
    choose(candidates, [callbacks, scheme, charged](UnitObject chosen) mutable {
        Unit* unit = chosen ? GetUnit(chosen) : nullptr;
        if (!unit) {
            DeclineConstruction(callbacks, charged);
            return;
        }
        // With the cell set, CreateUnitFromBuildMenu skips both parking and grid search and places
        // the building on the chosen unit's cell.
        scheme.cell_index = unit->GetCellIndex();
        ConfirmConstruction(callbacks, scheme, std::move(charged));
    });
}

}  // namespace construction
}  // namespace game
