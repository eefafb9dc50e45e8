// The systems of one base and the synchronous broadcast through which the rest of the game talks to them. Systems are
// kept by their registered names; adding a taken name replaces the earlier system, which hears nothing more. A
// broadcast takes the names first and looks up each system, and its reaction, only on reaching it, so a handler may
// add or remove reactions and systems, and broadcast again, while it runs. Names are walked in sorted order, which puts
// "Resource" before "UpgradeNotification": the upgrade marks see the resource change of the same event.
//
// Ability systems receive trigger maps: one invocator per requested event that broadcasts it on this base.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/world/entity/Entity.h"

namespace game {

class Base;
struct AbilityPanel;
class Grid;
class System_PathMoving;
class System_TargetAcquiring;

class BaseSystems {
public:
    static constexpr const char* kUpdateComponent = "SystemsUpdate";

    void Add(std::shared_ptr<ISystem> system) { systems_.Add(std::move(system)); }
    void Remove(std::string_view name) { systems_.Remove(name); }
    ISystem* Get(std::string_view name) const { return systems_.Get(name); }
    bool Has(std::string_view name) const { return systems_.Has(name); }
    template <class S>
    S* Find() const {
        return systems_.template Find<S>();
    }
    HardnamedMap<ISystem>& GetMap() { return systems_; }
    void Clear() { systems_.Clear(); }

    template <class E>
    void Broadcast(const E& event) const {
        game::Broadcast(systems_, event);
    }

    // Adds "SystemsUpdate" to the base object: every frame it broadcasts "Update" with the frame time.
    void AddUpdateComponent(zun::Object& base_object);

private:
    HardnamedMap<ISystem> systems_;
};

// The systems that every base has beside the home ones: "Shutdown", "Stealth" and "HPRecovery".
void AddUnitConditionSystems(Base& base);
// The systems that battle mode adds to an enemy base: a fresh "HPRecovery", "AbilityManager" and "AbilityUI", whose
// buttons go to the panel that `get_panel` gives.
void AddBattleAbilitySystems(Base& base, std::function<AbilityPanel()> get_panel);
// Registers, under its fixed name, the path mover that every base has; `get_grid` answers the base's grid.
System_PathMoving& AddPathMovingSystem(BaseSystems& systems, std::function<Grid*()> get_grid);
// Registers, under its fixed name, the target acquiring of a base set into battle mode, over the base's index of
// units by service and its grid; battle mode's set-up calls it before it adds the battle system.
System_TargetAcquiring& AddTargetAcquiringSystem(Base& base);

}  // namespace game
