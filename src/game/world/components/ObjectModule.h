// The module component: the script of every module scene object ("Units/_Components/Modules/<name>"), the base of
// every weapon and utility module. It ties the module to its unit through the callbacks handed over at Setup, reads
// the module's level record once, gives the module a "Rotation" service over its direction states, hands the tags of
// its model to the unit, and switches the module's own services on and off through SetEnabled, which the platform
// calls on mounting and unmounting. Concrete modules fill in Enable and Disable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/world/entity/IModule.h"
#include "game/world/entity/UnitCallbacks.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class Service_Rotation;

class ObjectModule : public ScriptComponent<IModule> {
public:
    static constexpr std::string_view kScriptName = "ObjectModule";
    // A direction state of the model: its angle, used as the model gives it, and its child's path ("States->0").
    using DirectionState = std::pair<double, std::string>;

    // The module is named after its object.
    void Init(zun::Object& object) override;
    // Stores what it needs of the unit, reads the level record, adds "Rotation" and gives the model's tags to the
    // unit. Concrete modules call this first.
    void Setup(const ModuleCallbacks& unit) override;

    bool IsEnabled() const { return enabled_; }
    // Every change calls exactly one of Enable and Disable.
    void SetEnabled(bool enabled);
    // Called on every change of the shown direction: twice, first with the old state still shown, then the new.
    void SetOnRotate(std::function<void()> callback) { on_rotate_ = std::move(callback); }
    std::vector<DirectionState> ReadStatesFromModel() const;
    Service_Rotation* GetRotation() const;

    // Seating on a platform's visual child.
    virtual void Attach(zun::Object& parent);
    // Back to (0, 0) and off the platform.
    virtual void Detach();
    virtual void SetPosition(zun::Vector position);

    // The level record, read at Setup.
    const zun::DataPtr& GetModuleLevelData() const { return level_data_; }

protected:
    // The module's own services, added and removed again.
    virtual void Enable() {}
    virtual void Disable() {}
    void AddRotationService(double speed, const std::vector<DirectionState>& states);

    zun::DataPtr GetModuleLevelData(const std::string& module, int level) const;
    Grid* GetGrid() const;
    zun::Vector GetUnitPosition() const;
    UnitObject GetUnit() const;

    void SetOnMouseDownImpl(std::function<void()> callback) override;
    void SetOnMouseUpImpl(std::function<void()> callback) override;

private:
    zun::WeakObject self_;
    bool enabled_ = false;
    ModuleCallbacks unit_;
    zun::DataPtr level_data_;
    std::function<void()> on_rotate_;
};

}  // namespace game
