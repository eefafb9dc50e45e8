// A module: a weapon or utility component mounted on one of a platform's mount points. It is the script of its own
// scene object ("Units/_Components/Modules/" + name), named after that object, which is also the name that saved
// records store ("ModuleName") and the level tables are keyed by.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitCallbacks.h"

namespace game {

// What a shooting module hands its unit whenever a shot has become possible; the unit spaces the shots of several
// modules of one kind (Unit::SetupShootingManager).
struct ShotRequest {
    // true: test the shot conditions again and, if they still hold, shoot at once instead of queueing again.
    std::function<void(bool now)> check_and_shoot;
    std::function<void()> shoot;
    double delay = 0;  // seconds between two shots of one kind
    std::string component_name;
};
using ReadyToShoot = std::function<void(ShotRequest request)>;

class IModule : public IComponent {
public:
    using IComponent::IComponent;

    // Ties the module to its unit; called by the unit when the module is mounted, before it joins the unit's
    // components.
    virtual void Setup(const ModuleCallbacks& unit) = 0;
    virtual bool IsModule() const { return true; }

    // Set before mounting; absent until then.
    void SetLevel(int level) { level_ = level; }
    std::optional<int> GetLevel() const { return level_; }

    // Shooting modules offer it; the callback is empty on modules remounted by an upgrade.
    virtual void SetOnReadyToShoot(ReadyToShoot /*callback*/) {}

protected:
    IModule() = default;

private:
    std::optional<int> level_;
};

}  // namespace game
