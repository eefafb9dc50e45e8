// What a combat test stands on: the platform tests' application and owner, units on real platforms placed at chosen
// positions with chosen owners, and a shooting service over a test weapon whose angle, turns, shots and re-checks it
// records.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/units/services/combat/Shooting.h"
#include "game/world/components/PlatformFixture.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/Flagger.h"
#include "zun/animation/CustomUpdate.h"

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

}  // namespace game::testing
