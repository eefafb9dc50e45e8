// The modules grid of the unit design screen (its child "ModulesGrid"): every module of the screen's list as a card
// in a vertically scrolling grid of three columns. Locked modules are dark; unlocked ones show the player's level.
// The name, build cost and build time of the selected module stand beside the grid. Pressing an unlocked card selects
// it; pulling the press towards the platform starts dragging the module onto the carousel, which owns the drag from
// then on. Every pointer release ends the watch for that pull.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/unit/UnitScreenRecords.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {
class Scrolling;
}

namespace game::ui {

struct ModulesGridCallbacks {
    // The module names, in order.
    std::function<std::vector<std::string>()> GetModulesList;
    std::function<int(const std::string& module)> GetModuleLevel;
    std::function<CostRows(const std::string& module)> GetModuleCostData;
    std::function<double(const std::string& module)> GetModuleConstructionDuration;
    std::function<ResourceTest(const CostRows& cost)> CheckIfEnoughResources;
    std::function<bool(const std::string& module)> IsModuleUnlocked;
    std::function<void(const std::string& module)> SetSelectedModuleName;
    std::function<void()> StartModuleDragging;
    std::function<void()> StopModuleDragging;
    std::function<zun::ObjectPtr()> GetParent;
};

class ModulesGrid : public zun::Script {
public:
    static constexpr double kCardCell = 210;
    static constexpr int kColumns = 3;
    static constexpr double kIconSize = 185;
    static constexpr double kDragStartDistance = 50;
    static constexpr double kInertiaMultiplier = 0.4;
    static constexpr double kInertiaDuration = 1;
    static constexpr double kRowGap = 20;
    static constexpr zun::Vector kListPosition{150, 20};
    static constexpr const char* kDragWatch = "DragAndDrop";
    static constexpr zun::Vector kScreenCentre{1024, 768};
    static constexpr const char* kCardModel = "UI/UnitDesign/ModulesGrid/ModuleCard";
    static constexpr const char* kScrollContainerModel = "UI/UnitDesign/ModulesGrid/ScrollContainer";

    void Setup(ModulesGridCallbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Rebuilds the cards for an opening and selects the first unlocked module.
    void DisplayModules();

    void OnChildMouseDown(zun::Object& target, const zun::PointerEvent& event) override;
    void OnChildMouseUp(zun::Object& target, const zun::PointerEvent& event) override;
    bool OnInputEvent(const zun::InputEvent& event) override;

    // Whether the press vector from `press` to `now` starts a drag: further than 50 towards the platform (+x).
    static bool IsDragStartGesture(zun::Vector press, zun::Vector now);
    bool IsWatchingForDrag() const;
    std::shared_ptr<Scrolling> GetScrolling() const { return scrolling_; }

private:
    zun::ObjectPtr CreateCard(const std::string& module, int index);
    // Shown only to the developers (ShowsDeveloperEditButtons); a release opens the module's parameters sheet.
    void SetUpEditButton(zun::Object& edit, const std::string& module);
    void OnCardPressed(const std::string& module);
    void SelectModule(const std::string& module);
    void HighlightCard(const std::string& module);
    zun::ObjectPtr ModulesContainer() const;

    ModulesGridCallbacks callbacks_;
    std::shared_ptr<Scrolling> scrolling_;
};

}  // namespace game::ui
