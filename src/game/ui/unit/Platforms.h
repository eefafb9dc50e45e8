// The platform carousel of the unit design screen (its child "Platforms"): the unit being designed, drawn with its
// large pictures. A horizontal swipe steps through the platforms offered; tapping a mount icon mounts the selected
// module, dragging a card from the modules grid drops it on the mount points near the pointer, and a removal stub
// takes a module off. Every change is reported, so that the screen prices the design again. Everything here is a
// preview: modules are mounted at level 1 and switched off, the unit takes no input, and nothing reaches the base
// until the screen's confirm.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/ui/unit/WorldSpaceUI.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {
class ScrollSpatial;
}

namespace game::ui {

inline constexpr const char* kGarageInterface = "Garage";
inline constexpr const char* kWorldSpaceInterface = "WorldSpace";

struct PlatformsCallbacks {
    std::function<std::string()> GetInterfaceType;
    // Where the unit stands in the slide container.
    std::function<zun::Vector()> GetUnitCenterOffset;
    // Moves where the unit stands; kept for the screen's own use.
    std::function<void(zun::Vector offset)> SetUnitOffset;
    std::function<std::vector<UnitScheme>()> GetPlatformShemes;
    std::function<zun::ObjectPtr(const UnitScheme& scheme)> CreatePlatformWithModules;
    // The design changed.
    std::function<void()> OnPlatformSchemeChanged;
    std::function<void(const zun::Object& unit)> ApplyHiResToUnit;
    std::function<void(IModule& module)> ApplyHiResToModule;
    std::function<void(IModule& module, double platform_picture_ratio)> AdjustModuleAnchorAndScale;
    std::function<WorldSpaceUI::UnitScales(const zun::Object& unit, std::optional<double> scale)>
        AdjustUnitAnchorAndScale;
    // The hovercraft's capacity, when the design is for one.
    std::function<std::function<double()>()> GetHovercraftCapacityGetter;
    // "UnitSize" of the designed platform's level.
    std::function<int()> GetUnitSize;
};

class Platforms : public zun::Script {
public:
    static constexpr double kDropSize = 100;
    // The garage shows the platform's large picture at this scale (its "_" pictures are baked for it, 249 on their
    // larger side).
    static constexpr double kGarageScale = 2;
    static constexpr double kDotStep = 40;
    static constexpr zun::Vector kMountIconLift{0, -50};
    static constexpr double kTapAreaSize = 200;
    // Where the removal stub's picture draws its cross, from the mount point.
    static constexpr zun::Vector kRemoveStubCross{72, -72};
    static constexpr double kSwipeThreshold = 10;
    static constexpr double kMountFromSkyHeight = 800;
    static constexpr double kMountTime = 0.3;
    static constexpr double kUnmountTime = 0.25;
    static constexpr double kDragStartTime = 0.5;
    static constexpr double kDragAlpha = 0.7;
    // The platform of the hidden unit on which a dragged module takes its mounted look.
    static constexpr const char* kCarrierPlatform = "Minion";
    static constexpr double kIconAppearTime = 0.4;
    static constexpr const char* kDragUpdate = "ModuleDragAndDropUpdate";
    static constexpr const char* kSwipeUpdate = "ScrollCustomUpdate";

    void Init(zun::Object& object) override;
    void Setup(PlatformsCallbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Builds the carousel for an opening: on the first predefined scheme, with dots and a swipe area when several
    // are offered.
    void SetupUI();
    // At the screen's close: the capacity indicator goes.
    void Reset();

    // Platform, level and mounted modules of the unit on show.
    UnitScheme GetDesignedScheme() const;
    UnitScheme GetCurrentScheme() const;
    void SetSelectedModuleName(const std::string& module) { selected_module_name_ = module; }
    const std::optional<std::string>& GetSelectedModuleName() const { return selected_module_name_; }
    void StartModuleDragging();
    void StopModuleDragging();
    bool IsDragging() const;
    // How many units of the platform on show fit: 1 without a capacity getter.
    int GetPlatformQuantityToFreeSpace() const;
    void DisplayHovercraftCapacityForPlatform();
    zun::ObjectPtr GetScrollSpatial() const { return scroll_spatial_; }
    // The swipe area's script, or nothing.
    ScrollSpatial* GetScrollSpatialHandler() const;
    zun::ObjectPtr GetActiveUnit() const { return active_unit_; }
    int GetPlatformIndex() const { return platform_index_; }

    bool OnInputEvent(const zun::InputEvent& event) override;
    void SetParent(const zun::ObjectPtr& parent) { parent_ = parent; }
    zun::ObjectPtr GetParent() const { return parent_.lock(); }

    // The global drop point of a mount point of the unit on show.
    zun::Vector GetDropPoint(MountIndex index) const;

private:
    zun::ObjectPtr Child(const char* path) const { return object_->GetChild(path); }
    void AddSlideDots();
    void HighlightActiveDot();
    void AddCapacityIndicator();
    void AddSwipeArea();
    void OnSwipePress(zun::Vector press);
    void CreateUnit();
    void CreateUnitView();
    void PrepareModule(IModule& module, MountIndex index);
    void HighlightAvailableMountPoints();
    void SetupModulesRemoval();
    void RemoveModule(MountIndex index, const zun::WeakObject& module_object);
    enum class MountAnimation { FromSky, DragAndDrop };
    void MountModule(MountIndex index, MountAnimation animation);
    std::shared_ptr<IPlatform> ActivePlatform() const;
    // The module of that name in its mounted look, in the drag container and on no platform.
    zun::ObjectPtr MakeDraggedModule(const std::string& name);

    PlatformsCallbacks callbacks_;
    std::optional<std::string> selected_module_name_;
    int platform_index_ = 1;
    zun::ObjectPtr active_unit_;
    WorldSpaceUI::UnitScales scales_;
    zun::ObjectPtr scroll_spatial_;
    zun::ObjectPtr capacity_indicator_;
    zun::ObjectPtr draggable_module_;
    zun::WeakObject parent_;
};

}  // namespace game::ui
