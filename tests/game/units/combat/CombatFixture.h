// What a combat test stands on: the platform tests' application and owner, units on real platforms placed at chosen
// positions with chosen owners, and a shooting service over a test weapon whose angle, turns, shots and re-checks it
// records.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/common/ReusablesMap.h"
#include "game/units/services/combat/Shooting.h"
#include "game/world/components/PlatformFixture.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Flagger.h"
#include "game/world/grid/Grid.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/grid/SpatialGrid.h"

namespace game::testing {

// A component without an object, to carry extra services on a unit.
class PlainComponent : public IComponent {
public:
    explicit PlainComponent(std::string name) : IComponent(std::move(name)) {}

protected:
    void SetOnMouseDownImpl(std::function<void()>) override {}
    void SetOnMouseUpImpl(std::function<void()>) override {}
};

class CombatTest : public PlatformTest {
protected:
    // A new plain component of the unit.
    static std::shared_ptr<PlainComponent> AddPlainComponent(const UnitObject& unit,
                                                             const std::string& name = "Extra") {
        auto component = std::make_shared<PlainComponent>(name);
        GetUnit(unit)->GetComponents().Add(component);
        return component;
    }

    // A unit on a real platform at `position`, owned as given.
    UnitObject Troop(zun::Vector position, std::optional<std::string> owner, const std::string& platform = "Tracked") {
        UnitObject unit = MakeUnit(platform, 1);
        GetUnit(unit)->SetPosition(position);
        GetUnit(unit)->SetOwner(std::move(owner));
        return unit;
    }

    // What the test weapon was asked.
    struct Weapon {
        double angle = 0;
        std::vector<double> turns;
        std::vector<UnitObject> shots;
        int reports = 0;
        ShootIfCan last_check;
        ShootNow last_shoot;
        bool report_fires = true;  // the receiver fires what it is told at once, as a single module does
    };

    // A shooting service on the shooter's platform, over a fresh acquirer there, with the ranges and magazine given.
    std::shared_ptr<Service_Shooting> AddShooting(const UnitObject& shooter, double min_range, double max_range,
                                                  double bullet_reload, double magazine, double magazine_reload,
                                                  TargetPredicate recheck = {}) {
        auto platform = PlatformOf(shooter);
        platform->AddService(std::make_shared<Service_TargetAcquirer>(std::make_shared<Flagger>()));
        zun::Object* object = platform->GetObject();
        auto reload = std::make_shared<MagazineReload>(
            [object](ReloadPolicy::Update update) { object->AddComponent<zun::CustomUpdate>("Reloading", update); },
            bullet_reload, magazine, magazine_reload);
        zun::WeakObject weak_shooter = shooter;
        auto position = [weak_shooter] {
            zun::ObjectPtr held = weak_shooter.lock();
            return held ? GetUnit(held)->GetPosition() : zun::Vector{};
        };
        auto range = std::make_shared<RangePolicy>(
            min_range, max_range, position, [](auto p, auto f, auto lo, auto hi) { return CanReach(p, f, lo, hi); });
        auto service = std::make_shared<Service_Shooting>(Service_Shooting::Arguments{
            .GetUnit = [weak_shooter] { return weak_shooter.lock(); },
            .range_policy = range,
            .shooting_policy = [this](const UnitObject& target) { weapon.shots.push_back(target); },
            .reload_policy = reload,
            .OnReadyToShoot =
                [this](ShootIfCan check, ShootNow shoot) {
                    ++weapon.reports;
                    weapon.last_check = check;
                    weapon.last_shoot = shoot;
                    if (weapon.report_fires) shoot();
                },
            .AddAction = [object](double delay, std::function<void()> action) { object->AddAction(delay, action); },
            .GetUnitPosition = position,
            .GetAngle = [this] { return weapon.angle; },
            .SetTargetAngle = [this](double angle) { weapon.turns.push_back(angle); },
            .PassTargetFilter = std::move(recheck),
        });
        platform->AddService(service);
        return service;
    }

    Weapon weapon;
};

// Combat on a grid, with the game's object pools: units placed on cells of their platform's layer.
class BattlefieldTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        CreateReusablePools();
        FreshField();
    }
    // An empty grid in place of the last.
    void FreshField() {
        if (grid_object) grid_object->Detach();
        Frames(1);
        grid_object = zun::CreateObject(Grid::kModelPath);
        grid_object->AttachTo(Root());
        grid = grid_object->GetScript<Grid>();
    }
    void TearDown() override {
        ReleaseReusablePools();
        grid_object.reset();
        CombatTest::TearDown();
    }

    UnitObject Place(const std::string& platform, int level, CellIndex cell, std::optional<std::string> owner,
                     const MountedNames& modules = {}) {
        UnitObject object = MakeUnit(platform, level, modules);
        Unit* unit = GetUnit(object);
        unit->SetOwner(std::move(owner));
        std::string layer(layers::kOnGroundBack);
        if (auto found = unit->GetPlatform()->GetGridLayer()) layer = *found;
        // The grid element joins the grid's spatial grid right after attaching, as the base's adding does.
        grid->AddUnit(*unit, layer, cell, [this, unit] {
            zun::ObjectPtr child = unit->GetChildWithGridElementComponent();
            if (auto* element = child ? child->GetComponent<zun::SpatialGridElement>() : nullptr)
                element->SetGrid(&grid->GetSpatialGridComponent());
        });
        return object;
    }
    static std::shared_ptr<Service_HP> HP(const UnitObject& unit) { return GetUnit(unit)->GetService<Service_HP>(); }
    // Raises both the maximum and the hit points, so that a unit can take several blasts.
    static void Toughen(const UnitObject& unit, double hp) {
        HP(unit)->SetMaxHP(hp);
        HP(unit)->SetHP(hp);
    }

    zun::ObjectPtr grid_object;
};

}  // namespace game::testing
