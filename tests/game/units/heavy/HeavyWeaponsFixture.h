// What the heavy weapons' tests stand on: the combat tests' application and real units, a real grid under the root
// (the base's own model) on which units stand at chosen cells with chosen owners, the game's named pools, and an
// owner that also makes units and puts them on the grid, as the base does for drones.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/common/ReusablesMap.h"
#include "game/units/combat/CombatFixture.h"
#include "game/units/modules/WeaponModule.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Rotation.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"

namespace game::testing {

class HeavyWeaponsTest : public CombatTest {
protected:
    static constexpr double kFrameTime = 1.0 / 60;

    void SetUp() override {
        CombatTest::SetUp();
        CreateReusablePools();
        grid_object_ = zun::CreateObject(Grid::kModelPath);
        grid_object_->AttachTo(Root());
        grid = grid_object_->GetScript<Grid>();
    }
    void TearDown() override {
        ReleaseReusablePools();
        grid = nullptr;
        grid_object_.reset();
        CombatTest::TearDown();
    }

    // A unit of that platform and modules on its platform's layer at the cell, bound as the base binds it.
    UnitObject Place(const std::string& platform, zun::CellIndex cell, std::optional<std::string> owner,
                     const MountedNames& modules = {}) {
        UnitObject object = MakeUnit(platform, 1, modules);
        Attach(object, cell);
        GetUnit(object)->SetOwner(std::move(owner));
        return object;
    }
    void Attach(const UnitObject& object, zun::CellIndex cell) {
        Unit* unit = GetUnit(object);
        const std::string layer = PlatformOf(object)->GetGridLayer().value_or(std::string(layers::kOnGroundBack));
        grid->AddUnit(*unit, layer, cell, [this, object] { MakeOwner().SetUnitSpatialGridElement(object); });
    }
    // The module at mount point 1, as its weapon class.
    template <class W>
    static std::shared_ptr<W> Weapon(const UnitObject& unit) {
        return std::dynamic_pointer_cast<W>(ModuleOf(unit, 1));
    }
    // Turns the weapon onto the target at once and sets it: the shot is checked at once.
    static void AimAndShoot(const UnitObject& shooter, const UnitObject& target) {
        auto weapon = std::dynamic_pointer_cast<WeaponModule>(ModuleOf(shooter, 1));
        ASSERT_TRUE(weapon && weapon->GetShooting());
        const zun::Vector direction = GetUnit(target)->GetPosition() - GetUnit(shooter)->GetPosition();
        weapon->GetRotation()->SetAngle(direction.Angle());
        weapon->GetShooting()->SetTargetUnit(target);
    }
    static double HP(const UnitObject& unit) { return GetUnit(unit)->GetService<Service_HP>()->GetHP(); }
    static double MaxHP(const UnitObject& unit) { return GetUnit(unit)->GetService<Service_HP>()->GetMaxHP(); }
    static void SetHP(const UnitObject& unit, double hp) { GetUnit(unit)->GetService<Service_HP>()->SetHP(hp); }
    static std::size_t PoolCount(std::string_view pool) { return FindReusablesPool(pool)->GetCount(); }
    void Seconds(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrameTime)), kFrameTime); }

    zun::ObjectPtr grid_object_;
};

}  // namespace game::testing
