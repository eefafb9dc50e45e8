// What a weapon test stands on: the battlefield of the combat tests (the game's object pools on a real grid), and armed
// units on real platforms placed on it at chosen cells with chosen owners, their shot queues set up as the unit
// factory sets them up. The owner records every shutdown hit that a unit reports.
#pragma once

#include <string>
#include <vector>

#include "game/common/ReusablesMap.h"
#include "game/units/combat/CombatFixture.h"
#include "game/units/modules/WeaponModule.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Rotation.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"

namespace game::testing {

class WeaponTest : public BattlefieldTest {
protected:
    struct ShutdownHit {
        UnitObject target;
        double strength = 0;
    };

    // A unit of the platform at level 1 with its modules at level 1, standing at the cell and owned as given.
    UnitObject Armed(const std::string& platform, const MountedNames& modules, std::optional<std::string> owner,
                     CellIndex cell) {
        UnitObject object = zun::CreateObject("Units/EmptyUnit");
        object->AttachTo(Root());
        Unit* unit = GetUnit(object);
        UnitOwnerCallbacks callbacks = MakeOwner();
        callbacks.OnApplyShutdownEffect = [this](const UnitObject& target, double strength) {
            shutdown_hits.push_back({target, strength});
        };
        unit->Bind(std::move(callbacks));
        auto platform_component = unit->AddPlatformOfLevel(platform, 1);
        auto* mounting = platform_component->GetService<Service_ModuleMounting>();
        for (const auto& [index, name] : modules) {
            zun::ObjectPtr module_object = zun::CreateObject("Units/_Components/Modules/" + name);
            auto module = GetScriptComponent<IModule>(*module_object);
            module->SetLevel(1);
            mounting->Mount(index, module);
        }
        grid->AddUnit(*unit, platform_component->GetGridLayer().value_or(std::string(layers::kOnGroundBack)), cell);
        unit->SetOwner(std::move(owner));
        unit->SetupShootingManager();
        return object;
    }
    UnitObject Target(CellIndex cell, const std::string& owner = "Enemy", const std::string& platform = "Tracked") {
        return Armed(platform, {}, owner, cell);
    }

    static std::shared_ptr<WeaponModule> Weapon(const UnitObject& unit, MountIndex index = 1) {
        return std::dynamic_pointer_cast<WeaponModule>(ModuleOf(unit, index));
    }
    static double Health(const UnitObject& unit) { return HP(unit)->GetHP(); }
    static double MaxHP(const UnitObject& unit) { return HP(unit)->GetMaxHP(); }
    double Level(const std::string& module, const std::string& key) {
        return LevelRecord("ModuleLevels", module, 1)->GetFloat(key);
    }
    // Turns the weapon onto the target and sets it, which fires at once; then takes the target away again, so
    // that this is the only shot. What is in flight flies on.
    void FireOnce(const UnitObject& shooter, const UnitObject& target, MountIndex index = 1) {
        auto weapon = Weapon(shooter, index);
        const zun::Vector direction = GetUnit(target)->GetPosition() - GetUnit(shooter)->GetPosition();
        weapon->GetRotation()->SetAngle(direction.Angle());
        Service_Shooting* shooting = weapon->GetService<Service_Shooting>();
        shooting->SetTargetUnit(target);
        shooting->SetTargetUnit(nullptr);
    }
    std::size_t Idle(std::string_view pool) { return FindReusablesPool(pool)->GetCount(); }
    // The shots on the top layer: bullets, bolts, beams, bursts.
    std::size_t InFlight() { return grid_object->GetChild(layers::kAirFront)->GetChildCount(); }

    std::vector<ShutdownHit> shutdown_hits;
};

}  // namespace game::testing
