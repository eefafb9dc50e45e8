// Everything that stands on a base is a unit: buildings, troops, hovercraft, islands, bridges, obstacles and resource
// deposits. `Unit` is the script of a unit's scene object, made either from "Units/EmptyUnit", which the unit factory
// fills with a platform and modules, or from a prebuilt unit model whose child carries its component.
//
// A unit holds its components (its platform, the modules mounted on it, terrain and storage components) and finds
// services across them. It never calls its owner directly: the owner binds a set of callbacks, and the unit hands
// narrower sets bound to itself to its components. When its platform is upgraded it rebuilds itself around a new
// platform object and lets the new components take over the state of the old ones.
//
// The unit's object has three children, "BottomLayer", "MiddleLayer" (which holds the platform's object) and
// "TopLayer". Its footprint on the grid is the grid element that one of its descendants carries, normally the
// platform's object.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/Hardnamed.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/entity/UnitCallbacks.h"
#include "game/world/entity/UnitCategory.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

// A footprint in cells along i and j.
struct GridSize {
    int i = 0;
    int j = 0;
    bool operator==(const GridSize&) const = default;
};

class Unit : public zun::Script, public Hardnamed {
public:
    static constexpr std::string_view kName = "Unit";
    // The script name of the unit models.
    static constexpr std::string_view kScriptName = "Unit";

    Unit();
    ~Unit() override;
    void Init(zun::Object& object) override;

    // ---- Wiring
    // Before the unit has a platform; a prebuilt unit may already hold its own component.
    void Bind(UnitOwnerCallbacks owner);
    // The owner's callbacks that others read from the unit (the damage pop-up, the shutdown effect).
    const UnitOwnerCallbacks& GetOwnerCallbacks() const { return owner_; }
    // Called at the end of every AddPlatform.
    void SetOnPlatformMountFinish(std::function<void()> callback) { on_platform_mount_finish_ = std::move(callback); }
    // Assembles the unit around a platform: binds it, adds it, shifts the layers by its model's offsets, reports the
    // mount finish and measures the footprint. The platform's object is already under "MiddleLayer".
    void AddPlatform(std::shared_ptr<IPlatform> platform);
    // Makes the platform "Units/_Components/Platforms/<name>/<level>", puts it under "MiddleLayer", gives it its level
    // and assembles the unit around it. Nothing (and nothing changed) when that model makes no platform.
    std::shared_ptr<IPlatform> AddPlatformOfLevel(const std::string& name, int level);
    // Binds a component that is neither platform nor module (the component of a prebuilt unit's grid-element child).
    void SetupComponent(const std::shared_ptr<IComponent>& component);
    // Replaces the platform by the next level's and mounts the modules again at the owner's module levels. Safe
    // from inside the old platform's own callbacks: the old platform, its services and its object live until the
    // call stack unwinds.
    void UpgradePlatformLevel(int level);

    // ---- Components and services. Walks follow the components map's fixed order, and where one service is asked
    // for, the last one met wins.
    HardnamedMultiMap<IComponent>& GetComponents() { return components_; }
    const HardnamedMultiMap<IComponent>& GetComponents() const { return components_; }
    std::shared_ptr<IPlatform> GetPlatform() const;
    // The components that hold every listed service; all of them for an empty list.
    std::vector<std::shared_ptr<IComponent>> GetComponentsWithServices(const std::vector<std::string>& names) const;
    std::shared_ptr<IService> GetService(std::string_view name) const;
    // One per component that holds one.
    std::vector<std::shared_ptr<IService>> GetServices(std::string_view name) const;
    template <class S>
    std::shared_ptr<S> GetService() const {
        return CastService<S>(GetService(S::kName, &S::kName));
    }
    template <class S>
    std::vector<std::shared_ptr<S>> GetServices() const {
        std::vector<std::shared_ptr<S>> typed;
        for (auto& service : GetServices(S::kName, &S::kName))
            if (auto cast = CastService<S>(std::move(service))) typed.push_back(std::move(cast));
        return typed;
    }

    // ---- Identity and state
    UnitObject GetUnitObject() const;
    // "Player" or "Enemy"; absent on the units of the player's own home base. An "Enemy" building or troop is drawn
    // in the opposing side's colours, so that a battle's two sides tell apart at a glance.
    void SetOwner(std::optional<std::string> owner);
    const std::optional<std::string>& GetOwner() const { return owner_name_; }
    // Marks the unit destroyed, then asks the owner to destroy it.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    // The base saves a unit's state only while this is on.
    void SetSavingEnabled(bool enabled) { saving_enabled_ = enabled; }
    bool IsSavingEnabled() const { return saving_enabled_; }
    void SetCategory(UnitCategory category) { category_ = category; }
    std::optional<UnitCategory> GetCategory() const { return category_; }
    // The zone around the base's units where enemy troops may not land; the indent widens it around this unit, in
    // cells. Every call must change the state; switching off keeps the last indent.
    void SetSpecialAreaEnabled(bool enabled, std::optional<int> indent = std::nullopt);
    bool IsSpecialAreaEnabled() const { return special_area_enabled_; }
    int GetSpecialAreaIndent() const { return special_area_indent_; }
    // Counted tags: a tag added twice needs two removals.
    void AddTag(const std::string& tag);
    void RemoveTag(const std::string& tag);
    bool HasTag(const std::string& tag) const;
    // The platform's name, else the object's.
    std::string GetNameToDisplay() const;
    // While set, the battle system neither moves the unit towards a target nor gives it targets. Each call must
    // change the value; absent until first set.
    void SetHasForcedBattleTask(bool value);
    std::optional<bool> HasForcedBattleTask() const { return has_forced_battle_task_; }
    // Kept for the movement and battle systems, which write and read them.
    std::optional<zun::Vector> GetPreviousPosition() const { return previous_position_; }
    void SetPreviousPosition(zun::Vector position) { previous_position_ = position; }
    std::optional<bool> IsPushed() const { return pushed_; }
    void SetPushed(bool pushed) { pushed_ = pushed; }

    zun::ObjectPtr GetBottomLayer() const;
    zun::ObjectPtr GetMiddleLayer() const;
    zun::ObjectPtr GetTopLayer() const;
    Grid* GetGrid() const;
    // The cell (cell size 1) under the unit's position.
    zun::CellIndex GetCellIndex() const;

    // ---- Position and size
    // The local position of the unit's object.
    zun::Vector GetPosition() const;
    // Moves the unit; its grid element follows.
    void SetPosition(zun::Vector position);
    void SetPositionBy(zun::Vector offset);
    // Of the grid-element child.
    zun::Vector GetGlobalPosition() const;
    // The unit's object or the first descendant (depth first) that carries the grid element; found once and kept
    // until an upgrade.
    zun::ObjectPtr GetChildWithGridElementComponent() const;
    // The grid element's size over the cell size, rounded up on each side.
    GridSize GetSizeInGridCells(int cell_size = 1) const;
    // The larger side of the footprint in cells; absent on units that never had a platform.
    std::optional<int> GetGridResolution() const { return grid_resolution_; }

    // ---- Shots. Modules of one kind on this unit fire one after another, spaced by their delay; kinds fire
    // independently. Set up once, after the unit has its modules.
    void SetupShootingManager();

private:
    struct ShotQueue;

    PlatformCallbacks MakePlatformCallbacks();
    ModuleCallbacks MakeModuleCallbacks();
    ComponentCallbacks MakeComponentCallbacks();
    // The callbacks reach the unit through its object, weakly: components may outlive their place in the unit.
    std::function<Unit*()> SelfGetter() const;
    void MountModuleOnUnit(MountIndex index, const std::shared_ptr<IModule>& module);
    void UnmountModuleFromUnit(const std::shared_ptr<IModule>& module);
    void SetLayersPosition(const zun::Object& platform_object);
    void UpdateGridResolution();
    void UpdateShotQueues(double dt);

    UnitOwnerCallbacks owner_;
    bool bound_ = false;
    std::function<void()> on_platform_mount_finish_;
    HardnamedMultiMap<IComponent> components_;
    std::map<std::string, int, std::less<>> tags_;
    bool destroyed_ = false;
    bool saving_enabled_ = true;
    std::optional<std::string> owner_name_;
    std::optional<UnitCategory> category_;
    bool special_area_enabled_ = false;
    int special_area_indent_ = 0;
    std::optional<bool> has_forced_battle_task_;
    std::optional<zun::Vector> previous_position_;
    std::optional<bool> pushed_;

    mutable zun::WeakObject grid_element_child_;
    std::optional<int> grid_resolution_;
    // The layer offsets that the current platform applied, taken back before the next platform's are applied.
    std::optional<std::array<zun::Vector, 3>> applied_layer_offsets_;
    std::map<std::string, std::shared_ptr<ShotQueue>, std::less<>> shot_queues_;

    // The service as an S, or nothing. Target searches ask every unit for its services: the exact type is a quick
    // test, a cast the general one.
    template <class S>
    static std::shared_ptr<S> CastService(std::shared_ptr<IService> service) {
        if (!service) return nullptr;
        IService& held = *service;
        if (typeid(held) == typeid(S)) return std::static_pointer_cast<S>(std::move(service));
        return std::dynamic_pointer_cast<S>(std::move(service));
    }

    // Service lookups answered since the last change to any unit's components or any component's services: the
    // battle asks every unit for the same few services many times a frame.
    struct FoundServices {
        std::string name;
        std::vector<std::weak_ptr<IService>> services;
        // The address of the service class's name constant once a typed lookup has asked for it: the next typed
        // lookup compares that, not the name.
        const void* key = nullptr;
    };
    // `key`, when given, is the address of the service class's name constant.
    const FoundServices& FindServices(std::string_view name, const void* key = nullptr) const;
    std::shared_ptr<IService> GetService(std::string_view name, const void* key) const;
    std::vector<std::shared_ptr<IService>> GetServices(std::string_view name, const void* key) const;
    mutable std::vector<FoundServices> found_services_;
    mutable std::uint64_t found_services_epoch_ = 0;
};

// The unit whose script the object carries, or nothing.
Unit* GetUnit(const zun::Object& object);
Unit* GetUnit(const UnitObject& object);

}  // namespace game
