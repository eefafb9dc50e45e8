/*
 * Keeps a unit's platform, modules and other components in one list and stands between them and
 * the unit's owner. The owner's callbacks come in through Bind, AddPlatform hands the platform a
 * set of callbacks that lead back to the unit, and a module mounted on the platform returns
 * through them into the same list. Service lookups, upgrades and the shot queues all work from
 * that list. The callbacks hold the unit's object weakly and answer an empty value once it is
 * gone.
 */
#include "game/world/entity/Unit.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "game/world/entity/CommonServices.h"
#include "game/world/entity/ModuleMounting.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Profiler.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Debug.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/scene/Rectangle.h"

namespace game {

ZUN_SCRIPT(Unit)

namespace {

constexpr std::string_view kPlatformsPath = "Units/_Components/Platforms/";
// The order is shared: the layer getters use indexes 0, 1 and 2, and SetLayersPosition pairs the
// same indexes with its offsets. The names are also the keys of the offsets in the platform's
// data.
constexpr std::array<std::string_view, 3> kLayerNames{"BottomLayer", "MiddleLayer", "TopLayer"};

// Runs `action` with the unit of a weakly held object, keeping the object alive for the call; `fallback` when the
// unit has gone.
template <class R, class F>
R WithUnit(const zun::WeakObject& weak, R fallback, F&& action) {
    zun::ObjectPtr object = weak.lock();
    Unit* unit = object ? GetUnit(*object) : nullptr;
    if (unit == nullptr) return fallback;
    return action(*unit);
}

template <class F>
void WithUnit(const zun::WeakObject& weak, F&& action) {
    zun::ObjectPtr object = weak.lock();
    if (Unit* unit = object ? GetUnit(*object) : nullptr) action(*unit);
}

template <class F, class... Args>
auto CallHeld(const F& function, Args&&... args) {
    auto held = function;  // the call may replace or drop the stored callback
    return held(std::forward<Args>(args)...);
}

}  // namespace

// A shot queue of one component name: shots wait their turn, `delay` apart.
struct Unit::ShotQueue {
    // The front shot is the next to run; new ones join at the back.
    std::vector<std::function<void()>> shots;
    double delay = 0;
    // Time left until the next shot. It runs down only while a shot is waiting.
    double counter = 0;
};

Unit::Unit() : Hardnamed(std::string(kName)) {}

Unit::~Unit() = default;

void Unit::Init(zun::Object& object) {
    zun::Script::Init(object);
}

void Unit::SetOwner(std::optional<std::string> owner) {
    // The defender's owner name, as the battle gives it.
    constexpr std::string_view kOpposingOwner = "Enemy";
    // The name is kept even without an object, but colours are then left alone. They follow the
    // category as it is at this call, and a unit without an owner name never counts as opposing.
    owner_name_ = std::move(owner);
    if (!object_) return;
    // Only what fights takes a side's colours: the islands, bridges, scenery and deposits of the base stay its own.
    bool fights = category_ == UnitCategory::Building || category_ == UnitCategory::Troops;
    bool opposing = fights && owner_name_ == kOpposingOwner;
    auto* colours = object_->GetComponent<zun::TeamColours>();
    // The component is created the first time it is needed. When the unit stops being opposing it
    // is disabled and not removed, so a later change back reuses it.
    if (opposing && !colours) colours = object_->AddComponent<zun::TeamColours>("").get();
    if (colours) colours->SetEnabled(opposing);
}

UnitObject Unit::GetUnitObject() const {
    return object_ ? object_->GetPtr() : nullptr;
}

Unit* GetUnit(const zun::Object& object) {
    // Every target search asks this of every unit: the exact type is a quick test, a cast the general one.
    zun::Script* script = object.GetScript();
    if (!script) return nullptr;
    // An exact type match makes the static cast valid; a class derived from Unit fails this test
    // and goes on to the dynamic cast.
    if (typeid(*script) == typeid(Unit)) return static_cast<Unit*>(script);
    return dynamic_cast<Unit*>(script);
}

Unit* GetUnit(const UnitObject& object) {
    return object ? GetUnit(*object) : nullptr;
}

// ---- Wiring

void Unit::Bind(UnitOwnerCallbacks owner) {
    // Keeps the order of setup: first the owner's callbacks, then AddPlatform, whose platform can
    // reach the owner only through them.
    zun::Assert(GetPlatform() == nullptr, "a unit is bound before it takes a platform");
    owner_ = std::move(owner);
    bound_ = true;
}

// The lambdas hold the unit's object weakly, because the unit owns the components that receive
// them and a strong pointer would let the unit keep itself alive. They read owner_ when called,
// not when made. The object must exist by now: otherwise the weak pointer stays empty and each
// callback gives its fallback.
PlatformCallbacks Unit::MakePlatformCallbacks() {
    zun::WeakObject self = GetUnitObject();
    return PlatformCallbacks{
        .MountModule =
            [self](MountIndex index, const std::shared_ptr<IModule>& module) {
                WithUnit(self, [&](Unit& unit) { unit.MountModuleOnUnit(index, module); });
            },
        .UnmountModule =
            [self](MountIndex /*index*/, const std::shared_ptr<IModule>& module) {
                // The mount index is not needed, because the component list removes by name.
                WithUnit(self, [&](Unit& unit) { unit.UnmountModuleFromUnit(module); });
            },
        .CreatePlatformWithModules =
            [self](const UnitScheme& scheme) {
                return WithUnit(self, UnitObject{}, [&](Unit& unit) {
                    // The same pattern holds for the other questions to the owner: a callback that
                    // was not supplied gives the same empty answer as a unit that is gone, so the
                    // platform cannot tell the two apart.
                    return unit.owner_.CreatePlatformWithModules
                               ? CallHeld(unit.owner_.CreatePlatformWithModules, scheme)
                               : UnitObject{};
                });
            },
        .AttachUnitToGrid =
            [self](const UnitObject& target, zun::Vector position) {
                WithUnit(self, [&](Unit& unit) {
                    if (unit.owner_.AttachUnitToGrid) CallHeld(unit.owner_.AttachUnitToGrid, target, position);
                });
            },
        .DestroyUnit = [self] { WithUnit(self, [](Unit& unit) { unit.Destroy(); }); },
        .GetUnitPosition =
            [self] { return WithUnit(self, zun::Vector{}, [](Unit& unit) { return unit.GetPosition(); }); },
        .GetGrid =
            [self] { return WithUnit(self, static_cast<Grid*>(nullptr), [](Unit& unit) { return unit.GetGrid(); }); },
        .GetPathTo =
            [self](zun::CellIndex target) {
                return WithUnit(self, zun::GridPath{}, [&](Unit& unit) {
                    return unit.owner_.GetPathToImpl ? CallHeld(unit.owner_.GetPathToImpl, unit.GetUnitObject(), target)
                                                     : zun::GridPath{};
                });
            },
        .GetUnit = [self] { return self.lock(); },
        .OnUnitChangeState =
            [self] {
                WithUnit(self, [](Unit& unit) {
                    if (unit.owner_.OnUnitChangeState) CallHeld(unit.owner_.OnUnitChangeState, unit.GetUnitObject());
                });
            },
        .GetPlatformLevelData =
            [self](const std::string& platform, int level) {
                return WithUnit(self, zun::DataPtr{}, [&](Unit& unit) {
                    return unit.owner_.GetPlatformLevelData
                               ? CallHeld(unit.owner_.GetPlatformLevelData, platform, level)
                               : zun::DataPtr{};
                });
            },
        .UpgradePlatformLevel =
            [self](int level) { WithUnit(self, [&](Unit& unit) { unit.UpgradePlatformLevel(level); }); },
        .SetSpecialAreaEnabled =
            [self](bool enabled, std::optional<int> indent) {
                WithUnit(self, [&](Unit& unit) { unit.SetSpecialAreaEnabled(enabled, indent); });
            },
        .GetUnitMenuButtonsHandlers =
            [self] {
                return WithUnit(self, UnitMenuHandlers{}, [](Unit& unit) {
                    return unit.owner_.GetUnitMenuButtonsHandlers ? CallHeld(unit.owner_.GetUnitMenuButtonsHandlers)
                                                                  : UnitMenuHandlers{};
                });
            },
        .GetPlayerAttackPlatforms =
            [self] {
                return WithUnit(self, static_cast<PlayerAttackPlatform*>(nullptr), [](Unit& unit) {
                    return unit.owner_.GetPlayerAttackPlatforms ? CallHeld(unit.owner_.GetPlayerAttackPlatforms)
                                                                : nullptr;
                });
            },
        .StartUnitMovement =
            [self](const UnitObject& target, UnitMovementPoints points, MovementEnd ends) {
                WithUnit(self, [&](Unit& unit) {
                    if (unit.owner_.StartUnitMovement)
                        CallHeld(unit.owner_.StartUnitMovement, target, std::move(points), std::move(ends));
                });
            },
        .SetCategory =
            [self](UnitCategory category) { WithUnit(self, [&](Unit& unit) { unit.SetCategory(category); }); },
        .GetSchemeConstructionDuration =
            [self](const UnitScheme& scheme, int quantity) {
                return WithUnit(self, 0.0, [&](Unit& unit) {
                    return unit.owner_.GetSchemeConstructionDuration
                               ? CallHeld(unit.owner_.GetSchemeConstructionDuration, scheme, quantity)
                               : 0.0;
                });
            },
        .AddComponent =
            [self](std::shared_ptr<IComponent> component) {
                WithUnit(self, [&](Unit& unit) { unit.components_.Add(std::move(component)); });
            },
    };
}

ModuleCallbacks Unit::MakeModuleCallbacks() {
    zun::WeakObject self = GetUnitObject();
    // A fresh set made just for this call, so its members can be moved out below without touching
    // the callbacks a platform already holds.
    PlatformCallbacks shared = MakePlatformCallbacks();
    return ModuleCallbacks{
        .GetModuleLevelData =
            [self](const std::string& module, int level) {
                return WithUnit(self, zun::DataPtr{}, [&](Unit& unit) {
                    return unit.owner_.GetModuleLevelData ? CallHeld(unit.owner_.GetModuleLevelData, module, level)
                                                          : zun::DataPtr{};
                });
            },
        .GetGrid = std::move(shared.GetGrid),
        .GetUnitPosition = std::move(shared.GetUnitPosition),
        .GetUnit = std::move(shared.GetUnit),
        .OnUnitChangeState = std::move(shared.OnUnitChangeState),
        .CreatePlatformWithModules = std::move(shared.CreatePlatformWithModules),
        .AttachUnitToGrid = std::move(shared.AttachUnitToGrid),
        .GetPlatformLevelData = std::move(shared.GetPlatformLevelData),
    };
}

ComponentCallbacks Unit::MakeComponentCallbacks() {
    PlatformCallbacks shared = MakePlatformCallbacks();
    return ComponentCallbacks{
        .OnUnitChangeState = std::move(shared.OnUnitChangeState),
        .SetSpecialAreaEnabled = std::move(shared.SetSpecialAreaEnabled),
        .SetCategory = std::move(shared.SetCategory),
        .GetUnit = std::move(shared.GetUnit),
        .GetUnitMenuButtonsHandlers = std::move(shared.GetUnitMenuButtonsHandlers),
    };
}

void Unit::MountModuleOnUnit(MountIndex /*index*/, const std::shared_ptr<IModule>& module) {
    // Set up before it joins the list, so that a module found through the unit already has its
    // callbacks.
    module->Setup(MakeModuleCallbacks());
    components_.Add(module);
}

void Unit::UnmountModuleFromUnit(const std::shared_ptr<IModule>& module) {
    // The last entry of the name leaves, whichever of two equal modules was taken off.
    components_.Remove(module->GetName());
}

void Unit::AddPlatform(std::shared_ptr<IPlatform> platform) {
    zun::Assert(platform != nullptr, "a platform is required");
    if (!platform) return;
    // The platform is bound before it can be found in the list. Layers, the finish callback and
    // the grid resolution come after that, so the finish handler already meets the platform
    // through GetPlatform and the layers in their final places.
    platform->Bind(MakePlatformCallbacks());
    components_.Add(platform);
    if (zun::Object* platform_object = platform->GetObject()) SetLayersPosition(*platform_object);
    if (on_platform_mount_finish_) CallHeld(on_platform_mount_finish_);
    UpdateGridResolution();
}

void Unit::SetupComponent(const std::shared_ptr<IComponent>& component) {
    if (component) component->Bind(MakeComponentCallbacks());
}

std::shared_ptr<IPlatform> Unit::AddPlatformOfLevel(const std::string& name, int level) {
    // The level is part of the model path: name "Base" at level 2 loads
    // "Units/_Components/Platforms/Base/2". Each level therefore needs its own model, and null is
    // returned when there is none.
    zun::ObjectPtr object = zun::CreateObject(std::string(kPlatformsPath) + name + "/" + std::to_string(level));
    std::shared_ptr<IPlatform> platform = object ? GetScriptComponent<IPlatform>(*object) : nullptr;
    if (!platform) return nullptr;
    // Attached before AddPlatform, whose last step searches the tree under the unit's object for
    // the grid element. A platform outside that tree would not be found.
    if (zun::ObjectPtr middle = GetMiddleLayer()) object->AttachTo(*middle);
    // Set before binding and mounting, so handlers that run inside AddPlatform see the right
    // level.
    platform->SetLevel(level);
    AddPlatform(platform);
    return platform;
}

// Replaces the platform by a new object instead of changing the old one. It notes the module names
// by mount point, takes the old platform and all components out, builds the next level, mounts new
// modules of the same names, and lets the new components take over from the old services. The
// owner hears of it last, when the unit is whole again.
void Unit::UpgradePlatformLevel(int level) {
    // Everything the old platform's running callbacks may still touch is held here until the call unwinds: the unit's
    // object, the old components (with their services) and the old platform's object.
    UnitObject held_unit = GetUnitObject();
    std::shared_ptr<IPlatform> old_platform = GetPlatform();
    zun::Assert(old_platform != nullptr, "an upgrade needs a platform");
    if (!old_platform) return;
    // Exactly one step: a platform at level 2 can go to 3, but neither to 4 nor to 2 again.
    zun::Assert(level > old_platform->GetLevel() && level == old_platform->GetLevel() + 1,
                "a platform is upgraded one level at a time");

    const std::string platform_name = old_platform->GetName();
    // Names are enough, because the new platform gets newly created modules and not the old ones
    // moved over.
    MountedNames modules;
    old_platform->ForEachMountPoint([&](MountIndex index, MountPoint& point) {
        if (point.GetModule()) modules[index] = point.GetModule()->GetName();
    });
    // The cached child may belong to the old platform, whose object stays alive until this call
    // ends. The weak pointer would still lock, and the new platform's size would be read from the
    // old element.
    grid_element_child_.reset();

    std::vector<std::shared_ptr<IComponent>> old_components;
    // Component name, then position among components of that name, then the services. Two modules
    // named "Gun" give two entries under "Gun", so each new one can be matched with its own
    // predecessor.
    std::map<std::string, std::vector<std::vector<std::shared_ptr<IService>>>, std::less<>> old_services;
    components_.ForEach([&](IComponent& component) {
        old_components.push_back(component.shared_from_this());
        std::vector<std::shared_ptr<IService>> services;
        component.GetServices().ForEach(
            [&](IService& service) { services.push_back(component.GetServices().GetPtr(service.GetName())); });
        old_services[component.GetName()].push_back(std::move(services));
    });

    zun::ObjectPtr old_object = old_platform->GetObject() ? old_platform->GetObject()->GetPtr() : nullptr;
    // Taken out of the tree before the new platform arrives, so that the grid element search
    // cannot come upon the old one.
    if (old_object) old_object->Detach();
    components_.Clear();
    // Switched off between the platforms, because SetSpecialAreaEnabled asserts that the state
    // changes. If it stayed on, a new platform that switches it on would fail that check.
    if (special_area_enabled_) SetSpecialAreaEnabled(false);

    std::shared_ptr<IPlatform> new_platform = AddPlatformOfLevel(platform_name, level);
    zun::Assert(new_platform != nullptr, "no platform model for the next level");
    if (!new_platform) return;

    MountModulesOnUnit(*this, modules, [this](const std::string& module) {
        // The level comes from the owner, not from the old module; without that callback the new
        // module gets level 1.
        return owner_.GetModuleLevel ? CallHeld(owner_.GetModuleLevel, module) : 1;
    });

    // Runs after all modules are mounted, so the counterparts exist. Old services are paired by
    // name and position, and those whose component has no counterpart on the new platform are left
    // out.
    for (const auto& [name, positions] : old_services) {
        const auto* list = components_.Get(name);
        if (list == nullptr) continue;
        for (std::size_t position = 0; position < positions.size() && position < list->size(); ++position) {
            // Copied out of the list, so the component stays alive for the whole call.
            std::shared_ptr<IComponent> component = (*list)[position];
            component->ReinitializeServicesOnUpgradeComplete(positions[position]);
        }
    }

    if (owner_.SetUnitSpatialGridElement) CallHeld(owner_.SetUnitSpatialGridElement, held_unit);
    if (owner_.OnUnitChangeState) CallHeld(owner_.OnUnitChangeState, held_unit);
}

// ---- Components and services

std::shared_ptr<IPlatform> Unit::GetPlatform() const {
    std::shared_ptr<IPlatform> found;
    components_.ForEach([&](IComponent& component) {
        // The cheap question comes first, so only platforms pay for the cast. The walk does not
        // stop at the first hit: if there were two platforms, the last one would be returned.
        if (component.IsPlatform())
            if (auto platform = std::dynamic_pointer_cast<IPlatform>(component.shared_from_this())) found = platform;
    });
    return found;
}

std::vector<std::shared_ptr<IComponent>> Unit::GetComponentsWithServices(const std::vector<std::string>& names) const {
    std::vector<std::shared_ptr<IComponent>> found;
    components_.ForEach([&](IComponent& component) {
        // Every name must be present. An empty list of names is met by every component, so it
        // returns them all.
        const bool has_all = std::all_of(names.begin(), names.end(),
                                         [&](const std::string& name) { return component.GetServices().Has(name); });
        if (has_all) found.push_back(component.shared_from_this());
    });
    return found;
}

// Looks a name up once and remembers the result until some service or component list changes. The
// counts are not kept per unit, so a change in one unit also makes the others search again. The
// returned reference must be used at once: the next lookup may clear or extend the stored results.
const Unit::FoundServices& Unit::FindServices(std::string_view name, const void* key) const {
    // Both counts only grow, so their sum changes with either.
    const std::uint64_t epoch =
        HardnamedMap<IService>::GetChangeCount() + HardnamedMultiMap<IComponent>::GetChangeCount() + 1;
    if (found_services_epoch_ != epoch) {
        found_services_.clear();
        found_services_epoch_ = epoch;
    }
    if (key) {
        // A key is compared by address alone, which spares the string comparison. The name is not
        // checked on a hit, so one key must always be used with the same name.
        for (const FoundServices& found : found_services_)
            if (found.key == key) return found;
    }
    for (FoundServices& found : found_services_) {
        if (found.name != name) continue;
        // An entry remembers a single key, the latest. A caller with another key for the same name
        // still finds the entry by name and then replaces the key.
        if (key) found.key = key;
        return found;
    }
    // The entry is stored even if no component has the service, so asking again for a missing one
    // does not walk the components each time.
    FoundServices& found =
        found_services_.emplace_back(FoundServices{.name = std::string(name), .services = {}, .key = key});
    components_.ForEachWithoutChange([&](IComponent& component) {
        if (auto service = component.GetServices().GetPtr(name)) found.services.push_back(service);
    });
    return found;
}

std::shared_ptr<IService> Unit::GetService(std::string_view name) const {
    return GetService(name, nullptr);
}

std::shared_ptr<IService> Unit::GetService(std::string_view name, const void* key) const {
    // Where several components hold one, the last one met wins.
    const FoundServices& found = FindServices(name, key);
    // The stored results are weak, so remembering a lookup does not keep a removed service alive.
    return found.services.empty() ? nullptr : found.services.back().lock();
}

std::vector<std::shared_ptr<IService>> Unit::GetServices(std::string_view name) const {
    return GetServices(name, nullptr);
}

std::vector<std::shared_ptr<IService>> Unit::GetServices(std::string_view name, const void* key) const {
    const FoundServices& found = FindServices(name, key);
    // The caller gets its own list of strong pointers, so it can go on through them even if using
    // one service changes the components and empties the stored results.
    std::vector<std::shared_ptr<IService>> services;
    services.reserve(found.services.size());
    for (const auto& service : found.services)
        if (auto held = service.lock()) services.push_back(std::move(held));
    return services;
}

// ---- Identity and state

void Unit::Destroy() {
    // Keeps the object alive while the owner's handler removes the unit; otherwise this method
    // could be running on a deleted unit.
    UnitObject held = GetUnitObject();
    // Set before the owner is called, so that code reached from its handler already sees the unit
    // as destroyed.
    destroyed_ = true;
    if (owner_.DestroyUnit) CallHeld(owner_.DestroyUnit, held);
}

void Unit::SetSpecialAreaEnabled(bool enabled, std::optional<int> indent) {
    zun::Assert(enabled != special_area_enabled_, "the special area is switched on while off, or off while on");
    special_area_enabled_ = enabled;
    // A missing indent counts as 0. Switching off leaves the last indent in place.
    if (enabled) special_area_indent_ = indent.value_or(0);
}

void Unit::AddTag(const std::string& tag) {
    // Tags are counted, so several sources can set the same one. Added twice and removed once, it
    // is still there; the second removal erases it.
    ++tags_[tag];
}

void Unit::RemoveTag(const std::string& tag) {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    if (--it->second <= 0) tags_.erase(it);
}

bool Unit::HasTag(const std::string& tag) const {
    // Being in the map is enough, because RemoveTag erases an entry as soon as its count reaches
    // 0.
    return tags_.find(tag) != tags_.end();
}

std::string Unit::GetNameToDisplay() const {
    if (auto platform = GetPlatform()) return platform->GetName();
    return object_ ? object_->GetName() : std::string();
}

void Unit::SetHasForcedBattleTask(bool value) {
    // The first call may set either value, as nothing is stored yet; after that each call has to
    // change it.
    zun::Assert(!has_forced_battle_task_ || *has_forced_battle_task_ != value, "the forced battle task must change");
    has_forced_battle_task_ = value;
}

zun::ObjectPtr Unit::GetBottomLayer() const {
    return object_ ? object_->GetChild(kLayerNames[0]) : nullptr;
}
zun::ObjectPtr Unit::GetMiddleLayer() const {
    return object_ ? object_->GetChild(kLayerNames[1]) : nullptr;
}
zun::ObjectPtr Unit::GetTopLayer() const {
    return object_ ? object_->GetChild(kLayerNames[2]) : nullptr;
}

Grid* Unit::GetGrid() const {
    return owner_.GetGrid ? CallHeld(owner_.GetGrid) : nullptr;
}

zun::CellIndex Unit::GetCellIndex() const {
    Grid* grid = GetGrid();
    zun::Assert(grid != nullptr, "the unit's owner gives no grid");
    return grid ? grid->GetCellIndexByPosition(1, GetPosition()) : zun::CellIndex{};
}

// ---- Position and size

zun::Vector Unit::GetPosition() const {
    return object_ ? object_->GetPosition() : zun::Vector{};
}

namespace {

zun::ObjectPtr FindGridElementChild(zun::Object& object) {
    // The object itself is tested first, then each child's whole subtree in order, and the first
    // element met is the one used.
    if (object.HasComponent<zun::SpatialGridElement>()) return object.GetPtr();
    for (const zun::ObjectPtr& child : object.ChildrenRef())
        if (zun::ObjectPtr found = FindGridElementChild(*child)) return found;
    return nullptr;
}

}  // namespace

// The engine's grid elements follow their object's moves through all parents at once, so moving the unit's object
// is all it takes for the footprint to follow.
void Unit::SetPosition(zun::Vector position) {
    toolbox::ProfileBlock block("Unit:SetPosition");
    if (object_) object_->SetPosition(position);
}

void Unit::SetPositionBy(zun::Vector offset) {
    if (object_) object_->SetPosition(object_->GetPosition() + offset);
}

zun::Vector Unit::GetGlobalPosition() const {
    // The position of the child that carries the grid element, which can differ from that of the
    // unit's own object.
    zun::ObjectPtr child = GetChildWithGridElementComponent();
    zun::Assert(child != nullptr, "the unit carries no grid element");
    return child ? child->GetGlobalPosition() : zun::Vector{};
}

zun::ObjectPtr Unit::GetChildWithGridElementComponent() const {
    toolbox::ProfileBlock block("Unit:GetChildWithGridElementComponent");
    // A destroyed child makes the lock fail and the search run again. A child that is still alive
    // is returned without checking that it is still under this unit, so whoever swaps the platform
    // has to reset the cache first. A failed search is not remembered.
    if (zun::ObjectPtr cached = grid_element_child_.lock()) return cached;
    if (!object_) return nullptr;
    zun::ObjectPtr found = FindGridElementChild(*object_);
    grid_element_child_ = found;
    return found;
}

GridSize Unit::GetSizeInGridCells(int cell_size) const {
    zun::ObjectPtr child = GetChildWithGridElementComponent();
    auto* element = child ? child->GetComponent<zun::SpatialGridElement>() : nullptr;
    zun::Assert(element != nullptr, "the unit carries no grid element");
    if (!element || cell_size <= 0) return {};
    const auto size = element->GetSize();
    // Rounds up, so a partly covered cell counts as a whole one: 5 cells at size 2 give (5 + 1) /
    // 2 = 3, and 4 give 5 / 2 = 2. The check above keeps the divisor positive.
    auto up = [cell_size](int cells) { return (cells + cell_size - 1) / cell_size; };
    return GridSize{up(size.i), up(size.j)};
}

void Unit::UpdateGridResolution() {
    // A unit without a grid element keeps its former resolution and does not run into the
    // assertion in GetSizeInGridCells.
    if (!GetChildWithGridElementComponent()) return;
    const GridSize size = GetSizeInGridCells(1);
    // The longer side counts: a 2 by 3 footprint gives 3.
    grid_resolution_ = std::max(size.i, size.j);
}

void Unit::SetLayersPosition(const zun::Object& platform_object) {
    // The offsets belong to the platform that applied them: take the previous platform's back first, so that an
    // upgrade or a reload leaves the layers where this platform wants them.
    std::array<zun::ObjectPtr, 3> layers{GetBottomLayer(), GetMiddleLayer(), GetTopLayer()};
    if (applied_layer_offsets_) {
        for (std::size_t k = 0; k < layers.size(); ++k)
            if (layers[k]) layers[k]->SetPosition(layers[k]->GetPosition() - (*applied_layer_offsets_)[k]);
        // Cleared at once, because the new platform may have no offsets and return below. The old
        // ones would otherwise be subtracted a second time at the next platform.
        applied_layer_offsets_.reset();
    }
    zun::ModelPtr model = platform_object.GetModel();
    zun::DataPtr data = model ? model->GetData() : nullptr;
    zun::DataPtr offsets = data ? data->GetData("LayersPositions") : nullptr;
    if (!offsets) return;
    // Starts at zero, so a layer without a record is neither moved now nor moved when the offsets
    // are taken back.
    std::array<zun::Vector, 3> applied{};
    for (std::size_t k = 0; k < layers.size(); ++k) {
        zun::DataPtr record = offsets->GetData(kLayerNames[k]);
        if (!record) continue;
        applied[k] = zun::Vector{static_cast<double>(record->GetInt("X")), static_cast<double>(record->GetInt("Y"))};
        if (layers[k]) layers[k]->SetPosition(layers[k]->GetPosition() + applied[k]);
    }
    applied_layer_offsets_ = applied;
}

// ---- Shots

void Unit::SetupShootingManager() {
    if (!object_) return;
    // The update is a component of the unit's own object, so it cannot outlive the unit.
    object_->AddComponent<zun::CustomUpdate>("ShootingUpdate", [this](double dt) { UpdateShotQueues(dt); });

    // One count table shared by all the handlers set below. It describes the components present at
    // this call, so the modules have to be mounted before it; later changes do not reach it.
    auto counts = std::make_shared<std::map<std::string, int, std::less<>>>();
    zun::WeakObject self = GetUnitObject();
    components_.ForEach([&](IComponent& component) {
        ++(*counts)[component.GetName()];
        auto* module = dynamic_cast<IModule*>(&component);
        if (module == nullptr || !component.GetServices().Has("Shooting")) return;
        // The counts are read when a shot comes, after the walk has counted every component.
        module->SetOnReadyToShoot([self, counts](ShotRequest request) {
            WithUnit(self, [&](Unit& unit) {
                auto count = counts->find(request.component_name);
                // A module that is alone under its name shoots at once. From two of a name on,
                // their shots go through one common queue, so they fire one after another and not
                // together.
                if (count == counts->end() || count->second <= 1) {
                    if (request.shoot) CallHeld(request.shoot);
                    return;
                }
                std::shared_ptr<ShotQueue>& queue = unit.shot_queues_[request.component_name];
                if (!queue) {
                    // The first shot fixes the queue's delay for good.
                    queue = std::make_shared<ShotQueue>();
                    queue->delay = request.delay;
                    // Starting at the full delay makes the very first shot wait as well.
                    queue->counter = request.delay;
                }
                queue->shots.push_back([check = std::move(request.check_and_shoot)] {
                    if (check) check(true);
                });
            });
        });
    });
}

void Unit::UpdateShotQueues(double dt) {
    // Most frames no queue holds a shot: then nothing is copied.
    if (std::ranges::none_of(shot_queues_, [](const auto& entry) { return !entry.second->shots.empty(); })) return;
    // A shot may lead to a new queue in shot_queues_, which must not happen while walking that
    // map. The copied pointers also keep each queue alive until the loop is done.
    std::vector<std::shared_ptr<ShotQueue>> queues;
    queues.reserve(shot_queues_.size());
    for (const auto& [name, queue] : shot_queues_) queues.push_back(queue);
    for (const std::shared_ptr<ShotQueue>& queue : queues) {
        if (queue->shots.empty()) continue;
        queue->counter -= dt;
        // With a delay of 0.5 and frames of 0.2 the counter goes 0.3, 0.1, -0.1, and the shot runs
        // in the third frame.
        if (queue->counter >= 0) continue;
        // Out of the list before it runs: a shot may queue the next one.
        std::function<void()> shot = std::move(queue->shots.front());
        queue->shots.erase(queue->shots.begin());
        // Reset to the full delay, without carrying over the time below zero, so a long frame
        // releases at most one shot from each queue. It happens before the shot runs, so the queue
        // is already in order if the shot adds to it.
        queue->counter = queue->delay;
        if (shot) shot();
    }
}

}  // namespace game
