/*
 * Puts units on a base's grid, keeps an index of them by service name, and takes them off again by
 * plain removal or by destruction in battle. Creation and loading both end in AddUnit, which
 * places, indexes and announces a unit in that order, and both ways out drop it from the index.
 * Changing the index also clears the cache of joined queries, so an old answer is not served
 * again. Loading makes the units first and resumes their services in a second pass, with finish
 * callbacks that reach the systems only while this object lives. Placing and walking need a grid,
 * and GetGrid throws without one.
 */
#include "game/base/BaseUnits.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "game/base/SavedStateManager.h"
#include "game/base/UnitFactory.h"
#include "game/common/Camera.h"
#include "game/common/ReusablesMap.h"
#include "game/common/ReusablesPool.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/UnitAnimations.h"
#include "game/world/entity/UnitLifeEvents.h"
#include "game/world/entity/UnitSchemes.h"
#include "game/world/grid/Grid.h"
#include "zun/core/Log.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

constexpr std::string_view kAttackUnitProduction = "AttackUnitProduction";
constexpr const char* kProgressBar = "ProgressBar";
constexpr const char* kProgressBarPool = "Common/ProgressBar";

// Names the unit by its model path when the record has one, else by its platform name, the same
// choice that CreateUnitByData makes when it builds the unit.
void LogSkipped(const zun::DataStorage& record, const std::string& problem) {
    std::string what =
        record.Has(unit_data::kModelPath) ? record.Get(unit_data::kModelPath) : record.Get(unit_data::kPlatformName);
    zun::LogError("Base: a saved unit (" + what + ") is skipped: " + problem);
}

// An absent time stays absent, so listeners can tell a finish without a known time from one at
// time zero.
std::optional<TimeStamp> AsTimeStamp(std::optional<ProcessTime> time) {
    return time ? std::optional<TimeStamp>(static_cast<TimeStamp>(*time)) : std::nullopt;
}

}  // namespace

BaseUnits::BaseUnits(BaseSystems& systems, Callbacks callbacks) : systems_(systems), callbacks_(std::move(callbacks)) {}

// The grid is asked for at every call and not cached, so a base may get its grid after this object
// is made.
Grid& BaseUnits::GetGrid() const {
    Grid* grid = callbacks_.GetGrid();
    if (!grid) throw std::logic_error("the base has no grid");
    return *grid;
}

// ---- Placing

UnitObject BaseUnits::CreateUnitInCellIndex(const std::string& model_path, CellIndex cell) {
    UnitObject unit = callbacks_.GetUnitFactory()->Create(model_path);
    std::string layer(layers::kOnGroundBack);
    // The ground layer is only the default. Each component that names a layer overwrites the
    // choice, so with several of them the last one visited decides.
    GetUnit(unit)->GetComponents().ForEach([&layer](IComponent& component) {
        if (auto named = component.GetGridLayer()) layer = *named;
    });
    AddUnit(unit, cell, layer);
    return unit;
}

UnitObject BaseUnits::CreatePlatformWithModulesInCellIndex(
    const UnitScheme& scheme, CellIndex cell, const std::function<int(const std::string& module)>& module_levels) {
    UnitObject unit = callbacks_.GetUnitFactory()->CreatePlatformWithModules(scheme, module_levels);
    std::string layer(layers::kOnGroundBack);
    // Here the platform alone names the layer, unlike CreateUnitInCellIndex, which asks every
    // component.
    if (auto platform = GetUnit(unit)->GetPlatform()) {
        if (auto named = platform->GetGridLayer()) layer = *named;
    }
    AddUnit(unit, cell, layer);
    return unit;
}

// The order matters: handlers of UnitCreated may query the index and the grid, so the unit must
// stand in both before the broadcast. The callback given to the grid holds `unit` by reference and
// is valid only during this call.
void BaseUnits::AddUnit(const UnitObject& unit, CellIndex cell, std::string_view layer) {
    GetGrid().AddUnit(*GetUnit(unit), layer, cell, [this, &unit] { SetSpatialGridForElement(unit); });
    AddUnitIntoUnitsByServicesMap(unit);
    systems_.Broadcast(UnitCreated{.unit = unit});
}

// Units without a grid-element child, or whose child lacks the component, are left as they are.
void BaseUnits::SetSpatialGridForElement(const UnitObject& unit) {
    zun::ObjectPtr element_object = GetUnit(unit)->GetChildWithGridElementComponent();
    if (!element_object) return;
    if (auto* element = element_object->GetComponent<zun::SpatialGridElement>()) {
        element->SetGrid(&GetGrid().GetSpatialGridComponent());
    }
}

void BaseUnits::EnableLand(const Unit& unit) {
    // A unit for which the grid gives no range changes nothing.
    if (std::optional<CellsRange> range = GetGrid().GetUnitRange(unit)) GetGrid().SetRangeEnabled(*range, true);
}

// ---- The services index

void BaseUnits::AddUnitIntoUnitsByServicesMap(const UnitObject& unit) {
    // Any joined answer may depend on the lists changed below, so all are dropped. Lists already
    // handed out live on through their shared pointers.
    joined_.clear();
    GetUnit(unit)->GetComponents().ForEach([&](IComponent& component) {
        component.GetServices().ForEach([&](IService& service) {
            // Creates the list on the first unit with this service. The search below keeps a unit
            // listed once, even when two of its components carry the same service or it is added
            // again.
            std::vector<UnitObject>& list = index_[service.GetName()];
            if (std::find(list.begin(), list.end(), unit) == list.end()) list.push_back(unit);
        });
    });
}

// Searches every list instead of asking the unit for its services, since those may have changed
// since it was indexed. The broadcast waits until the loop is over, so handlers see an index
// without the unit, and a unit that stood in no list causes no event.
void BaseUnits::RemoveUnitFromUnitsByServicesMap(const UnitObject& unit) {
    joined_.clear();
    bool removed = false;
    for (auto& [name, list] : index_) {
        auto found = std::find(list.begin(), list.end(), unit);
        if (found == list.end()) continue;
        // One erase per list is enough, because adding never lists a unit twice. Emptied lists
        // stay in the index under their names.
        list.erase(found);
        removed = true;
    }
    if (removed) systems_.Broadcast(UnitRemovedFromServicesMap{.unit = unit});
}

const std::vector<UnitObject>& BaseUnits::GetUnitsByService(std::string_view service) const {
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::vector<UnitObject> kNone;
    auto found = index_.find(service);
    return found == index_.end() ? kNone : found->second;
}

bool BaseUnits::IsListedUnder(std::string_view service, const UnitObject& unit) const {
    auto found = index_.find(service);
    return found != index_.end() && std::find(found->second.begin(), found->second.end(), unit) != found->second.end();
}

std::vector<UnitObject> BaseUnits::GetUnitsByServices(const std::vector<std::string>& services) const {
    // No name or a single name needs no join and bypasses the cache; the caller gets a copy either
    // way.
    if (services.size() <= 1) return services.empty() ? std::vector<UnitObject>{} : GetUnitsByService(services.front());
    return *GetSharedUnitsByServices(services);
}

// Starts from the first name's list and strikes out whatever is missing from each further one,
// which keeps the first list's order. With lists [a, b, c] and [c, a] the answer is [a, c].
std::shared_ptr<const std::vector<UnitObject>> BaseUnits::GetSharedUnitsByServices(
    const std::vector<std::string>& services) const {
    // The key is the names in the order given, so the same names in another order make a separate
    // entry, whose result may be ordered differently.
    if (auto cached = joined_.find(services); cached != joined_.end()) return cached->second;
    std::vector<UnitObject> result = services.empty() ? std::vector<UnitObject>{} : GetUnitsByService(services.front());
    for (std::size_t k = 1; k < services.size(); ++k) {
        // Each further list once into a set: every target search asks this, and a search per list entry made it
        // cost the square of the units.
        auto found = index_.find(services[k]);
        // Stays empty for a service that nobody carries, and the erase below then leaves no units
        // at all.
        std::unordered_set<const zun::Object*> listed;
        if (found != index_.end()) {
            for (const UnitObject& unit : found->second) listed.insert(unit.get());
        }
        std::erase_if(result, [&listed](const UnitObject& unit) { return !listed.contains(unit.get()); });
    }
    auto shared = std::make_shared<const std::vector<UnitObject>>(std::move(result));
    joined_.emplace(services, shared);
    return shared;
}

// Walks the whole grid at each call, as categories are not indexed. A unit without a category
// matches none.
std::vector<UnitObject> BaseUnits::GetUnitsByCategory(UnitCategory category) const {
    std::vector<UnitObject> result;
    ForEachUnit([&](const UnitObject& unit) {
        if (GetUnit(unit)->GetCategory() == category) result.push_back(unit);
    });
    return result;
}

// ---- Walking and picking

void BaseUnits::ForEachUnit(const std::function<void(const UnitObject& unit)>& action) const {
    // Holds the unit objects and not bare Unit pointers, so a unit that an earlier action takes
    // off the grid is still alive when its turn comes.
    std::vector<UnitObject> snapshot;
    for (Unit* unit : GetGrid().GetAllUnitsInGrid()) snapshot.push_back(unit->GetUnitObject());
    for (const UnitObject& unit : snapshot) action(unit);
}

bool BaseUnits::IsUnit(const zun::Object& object) {
    return GetUnit(object) != nullptr;
}

UnitObject BaseUnits::GetUnitUnderMouse() const {
    zun::ObjectPtr object = zun::GetApplication().GetInputSystem().GetObjectUnderPointer(0);
    zun::Object* grid_object = GetGrid().GetObject();
    // Climbs from the hit object towards the root and stops at the first unit, so the innermost
    // one wins. The climb also ends once the current object is no longer below the grid, which
    // leaves out units elsewhere in the scene.
    for (zun::Object* current = object.get(); current && grid_object && grid_object->IsAncestorOf(*current);
         current = current->GetParent()) {
        if (IsUnit(*current)) return current->GetPtr();
    }
    return nullptr;
}

std::vector<UnitObject> BaseUnits::GetHovercrafts() const {
    std::vector<UnitObject> result;
    for (const UnitObject& unit : GetUnitsByService(kAttackUnitProduction)) {
        // Without the callback no hovercraft counts as loaded and the result is empty.
        if (callbacks_.IsHovercraftLoaded && callbacks_.IsHovercraftLoaded(unit)) result.push_back(unit);
    }
    return result;
}

// ---- Leaving

void BaseUnits::RemoveUnitsFromBase(const std::vector<UnitObject>& units) {
    zun::Assert(!units.empty(), "nothing to remove");
    std::vector<UnitObject> held;
    SavedStateManager* saved = callbacks_.GetSavedStateManager ? callbacks_.GetSavedStateManager() : nullptr;
    for (const UnitObject& unit : units) {
        RemoveUnitFromUnitsByServicesMap(unit);
        // The grid-element child may be the unit object itself; the comparison leaves that case to
        // the detach below.
        if (zun::ObjectPtr element = GetUnit(unit)->GetChildWithGridElementComponent(); element && element != unit) {
            element->Detach();
        }
        unit->Detach();
        // Units that the manager does not hold are left out of its removal. The rest are gathered,
        // so a batch of five makes one RemoveUnits call, and a batch with none makes no call.
        if (saved && saved->HasUnit(unit)) held.push_back(unit);
    }
    if (!held.empty()) saved->RemoveUnits(held);
}

void BaseUnits::DestroyUnit(const UnitObject& unit) {
    // Sent while the unit is still indexed and on the grid, so handlers can still find it there.
    systems_.Broadcast(UnitDestroyed{.unit = unit});
    RemoveUnitFromUnitsByServicesMap(unit);
    if (callbacks_.DisableUnitAsTarget) callbacks_.DisableUnitAsTarget(unit);
    // Done before the destroy animation starts, so that the shared bars do not leave with the
    // unit.
    ReturnProgressBars(*GetUnit(unit));
    auto platform = GetUnit(unit)->GetPlatform();
    if (Camera* camera = callbacks_.GetCamera ? callbacks_.GetCamera() : nullptr) {
        // A platform named "HQ" gives the shake 60, 40, 2.0; any other unit, also one without a
        // platform, gives 20, 40, 1.1.
        const Shake& shake = platform && platform->GetName() == kHeadquarters ? kHeadquartersShake : kUnitShake;
        camera->Shake(shake.intensity, shake.strength, shake.duration);
    }
    Grid& grid = GetGrid();
    // The animation runs on after this call, and by its end the unit or the grid may be gone. Its
    // callbacks therefore hold both weakly and do nothing once the object they need has died.
    zun::WeakObject weak_unit = unit;
    zun::WeakObject weak_grid = grid.GetObject() ? grid.GetObject()->GetPtr() : nullptr;
    // Makes one attach callback per layer. The layer is kept as a view, so the name passed in must
    // outlive the animation.
    auto attach_to = [weak_grid](std::string_view layer) {
        return [weak_grid, layer](const zun::ObjectPtr& object) {
            zun::ObjectPtr grid_object = weak_grid.lock();
            if (!grid_object) return;
            if (auto* held_grid = grid_object->GetScript<Grid>()) held_grid->AttachToLayer(*object, layer);
        };
    };
    StartDestroyAnimation(unit, DestroyAnimationCallbacks{
                                    .AttachDestroyAnimation = attach_to(layers::kAirBack),
                                    .AttachWreckage = attach_to(layers::kGroundFront),
                                    .OnFinish =
                                        [weak_unit] {
                                            if (zun::ObjectPtr held = weak_unit.lock()) held->Detach();
                                        },
                                });
}

void BaseUnits::ReturnProgressBars(Unit& unit) {
    ReusablesPool* pool = FindReusablesPool(kProgressBarPool);
    unit.GetComponents().ForEach([pool](IComponent& component) {
        zun::Object* object = component.GetObject();
        zun::ObjectPtr bar = object ? object->GetChild(kProgressBar) : nullptr;
        if (!bar) return;
        bar->Detach();
        // Without a pool the bar is still detached, just not kept for reuse.
        if (pool) pool->Reuse(bar);
    });
}

// ---- Loading

UnitObject BaseUnits::CreateUnitByData(const zun::DataPtr& record, std::optional<CellIndex> cell) {
    if (!record) return nullptr;
    // Must come before the reads below, which take the record's fields as present and valid.
    if (std::optional<std::string> problem = FindRecordProblem(*record, callbacks_.GetLevelTables())) {
        LogSkipped(*record, *problem);
        return nullptr;
    }
    CellIndex at = cell.value_or(*ReadRecordCell(*record));
    Grid& grid = GetGrid();
    UnitObject unit;
    try {
        UnitFactory& factory = *callbacks_.GetUnitFactory();
        // A record with a model path becomes a ready-made model; one without is assembled from its
        // scheme, levels included.
        unit = record->Has(unit_data::kModelPath)
                   ? factory.Create(record->Get(unit_data::kModelPath))
                   : factory.CreatePlatformWithModules(ReadSchemeRecord(*record, /*with_level=*/true));
    } catch (const std::exception& error) {
        // One record that the factory cannot build costs only its own unit, and the loading goes
        // on with the next.
        LogSkipped(*record, error.what());
        return nullptr;
    }
    // Tested before AddUnit, so a rejected unit has touched neither the grid nor the index and
    // simply goes away with its pointer.
    if (!grid.CheckIfPossibleToSetUnitToCell(*GetUnit(unit), at).exists) {
        LogSkipped(*record,
                   "its footprint at [" + std::to_string(at.i) + "," + std::to_string(at.j) + "] leaves the grid");
        return nullptr;
    }
    std::string layer(layers::kOnGroundBack);
    GetUnit(unit)->GetComponents().ForEach([&layer](IComponent& component) {
        if (auto named = component.GetGridLayer()) layer = *named;
    });
    AddUnit(unit, at, layer);
    std::optional<UnitCategory> category = GetUnit(unit)->GetCategory();
    // Comes after AddUnit because the range to open is looked up in the grid by the unit.
    if (category == UnitCategory::Island || category == UnitCategory::Bridge) EnableLand(*GetUnit(unit));
    return unit;
}

void BaseUnits::CreateUnitsByDataArray(const std::vector<zun::DataPtr>& records, bool saving_enabled) {
    SavedStateManager* saved = callbacks_.GetSavedStateManager ? callbacks_.GetSavedStateManager() : nullptr;
    // The units made in the first pass, each with its record, for the second. Nothing is resumed
    // until this list is complete.
    std::vector<std::pair<UnitObject, zun::DataPtr>> kept;
    for (const zun::DataPtr& record : records) {
        UnitObject unit = CreateUnitByData(record);
        if (!unit) {
            // A null record has nothing to keep.
            if (saving_enabled && saved && record) saved->KeepRecord(record);
            continue;
        }
        if (saving_enabled && saved) {
            saved->AddUnit(unit, record);
            kept.emplace_back(unit, record);
        } else {
            // Also taken when saving is asked for but there is no manager. Saving goes off before
            // the design is restored, since restoring must not cause a save.
            GetUnit(unit)->SetSavingEnabled(false);
            RestoreFactoryDesign(unit, *record);
        }
    }
    for (const auto& [unit, record] : kept) {
        // Held back while its services resume and released after the catch, so a std::exception
        // from one unit neither leaves it held nor stops the units after it.
        saved->HoldBack(unit);
        try {
            if (callbacks_.InitUnitComponentsServices) callbacks_.InitUnitComponentsServices(unit, *record);
            ResumeTimedProcesses(unit, *record);
        } catch (const std::exception& error) {
            zun::LogError(std::string("Base: a saved unit's processes did not resume: ") + error.what());
        }
        saved->Release(unit);
    }
}

// An attacked base resumes nothing, but its factories build the design their owner gave them, not a random one.
// Restoring it saves nothing.
void BaseUnits::RestoreFactoryDesign(const UnitObject& unit, const zun::DataStorage& record) {
    auto factory = GetUnit(unit)->GetService<Service_DefensiveUnitProduction>();
    // Without a production service or a saved design the factory stays as the platform made it.
    if (!factory || !record.HasData(unit_data::kDefensiveUnitSheme)) return;
    std::shared_ptr<IPlatform> platform = GetUnit(unit)->GetPlatform();
    InitDefensiveUnitProductionService(*factory, record, platform ? platform->GetLevel() : 1);
}

void BaseUnits::ResumeTimedProcesses(const UnitObject& unit, const zun::DataStorage& record) {
    Unit* held_unit = GetUnit(unit);
    // Constructions and upgrades belong to platforms, so a unit without one has nothing to resume
    // here.
    if (!held_unit || !held_unit->GetPlatform()) return;
    // The finish callbacks are given to the unit's own services. A strong pointer in them would
    // let the unit keep itself alive, so they hold it weakly.
    zun::WeakObject weak_unit = unit;
    BaseSystems* systems = &systems_;
    // Expires together with this object, the sole owner of the flag. Each finish callback tests it
    // before using the plain `systems` pointer.
    std::weak_ptr<bool> base_alive = alive_;
    // As a fresh construction does: an extractor starts mining when its construction ended, even while the game was
    // closed (the finish time is there when the construction was over at the resume).
    TryResumeComponentsConstruction(
        *held_unit, record,
        ConstructionResume{
            .ResumeComponentConstruction =
                [weak_unit, systems, base_alive](IPlatform& platform, ProcessTime start) {
                    auto* construction = platform.GetService<Service_Construction>();
                    if (!construction) return;
                    construction->SetOnFinish([weak_unit, systems, base_alive](std::optional<ProcessTime> finish_time) {
                        zun::ObjectPtr held = weak_unit.lock();
                        if (!held || base_alive.expired()) return;
                        // The component's event goes out before the unit's. If the platform is
                        // gone by then, only the unit's event is sent.
                        if (std::shared_ptr<IPlatform> finished = GetUnit(held)->GetPlatform()) {
                            systems->Broadcast(ComponentConstructionComplete{finished, AsTimeStamp(finish_time)});
                        }
                        systems->Broadcast(UnitConstructionFinished{.unit = held});
                    });
                    // The callback is set before the start, so it is in place when the
                    // construction turns out to be over already.
                    construction->Start(start);
                },
            .InitConstructionPreviousScheme =
                [](IPlatform& platform, const UnitScheme& previous) {
                    if (auto* construction = platform.GetService<Service_Construction>())
                        construction->SetPreviousScheme(previous);
                },
            .UnitConstructionResumed = [this, unit] { systems_.Broadcast(UnitConstructionStarted{.unit = unit}); },
        });
    // As a fresh upgrade does: the systems hear its start (with the saved time) and its finish, so an extractor stops
    // mining while it goes up and the new level's power and islands limit are taken into account.
    TryResumeComponentsUpgrading(
        *held_unit, record, [this, unit, weak_unit, systems, base_alive](IPlatform& platform, ProcessTime start) {
            auto* upgrading = platform.GetService<Service_Upgrading>();
            if (!upgrading) return;
            upgrading->SetOnFinish([weak_unit, systems, base_alive](std::optional<ProcessTime> finish_time) {
                zun::ObjectPtr held = weak_unit.lock();
                if (held && !base_alive.expired())
                    systems->Broadcast(UnitUpgradeFinished{held, AsTimeStamp(finish_time)});
            });
            // Broadcast before Start, so the systems hear of the start ahead of the finish even
            // when the saved upgrade time has already run out.
            systems_.Broadcast(UnitUpgradeStarted{unit, static_cast<TimeStamp>(start)});
            upgrading->Start(start);
        });
}

}  // namespace game
