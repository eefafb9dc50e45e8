// What a unit test stands on: an application over the game's own data in debug mode (contract checks throw), a few
// small platform and module models of its own served in front of the data, test components that record how the unit
// drives them, and a factory that assembles a unit the way the base's unit factory does, with an owner that records
// every call it gets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Damage.h"
#include "game/world/entity/IModule.h"
#include "game/world/entity/IPlatform.h"
#include "game/world/entity/Unit.h"
#include "zun/Fixture.h"
#include "zun/core/Debug.h"
#include "zun/scene/Application.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"

namespace game::testing {

// A service that does nothing but carry its name.
class NamedService : public IService {
public:
    explicit NamedService(std::string name) : IService(std::move(name)) {}
};

// A platform script: the mount-point count and its services come from the model ("MountPoints", "Services" as a
// space-separated list, "Category"). Its own update "TestUpgrade" upgrades the unit from inside the platform when
// `upgrade_on_update` is set, and then reads its own fields, so that a rebuild that frees its caller shows under the
// sanitizers.
class TestPlatform : public ScriptComponent<IPlatform> {
public:
    void Init(zun::Object& object) override;
    void Bind(const PlatformCallbacks& unit) override;
    using IPlatform::Bind;
    void ReinitializeServicesOnUpgradeComplete(const std::vector<std::shared_ptr<IService>>& old) override {
        taken_over = old.size();
    }
    // Seats the module's object under the platform's, as the real platform does.
    void MountModule(MountIndex index, std::shared_ptr<IModule> module) override;
    void UnmountModule(MountIndex index) override;
    void UpgradeFromOwnUpdate() { upgrade_on_update = true; }

    // Counted across platforms: the platform that ran an upgrade has left its unit when it counts.
    static inline int runs_after_upgrade = 0;
    PlatformCallbacks unit;
    bool upgrade_on_update = false;
    std::size_t taken_over = 0;

protected:
    void SetOnMouseDownImpl(std::function<void()>) override {}
    void SetOnMouseUpImpl(std::function<void()>) override {}
};

// A shield: what the damage rules see of a shield module.
class TestShield : public IPowerShield {
public:
    explicit TestShield(double hp) : hp_(hp) {}
    double GetHP() const override { return hp_; }
    void SetHP(double hp) override { hp_ = hp; }
    void SetHPBy(double delta) override { hp_ = std::max(0.0, hp_ + delta); }

private:
    double hp_;
};

// A module script; with "ShieldHP" in its model it carries a "PowerShield"; with "Shooting" in its model it carries a
// "Shooting" service and takes a ready-to-shoot callback.
class TestModule : public ScriptComponent<IModule> {
public:
    void Init(zun::Object& object) override;
    void Setup(const ModuleCallbacks& unit) override;
    void SetOnReadyToShoot(ReadyToShoot callback) override { ready_to_shoot = std::move(callback); }

    ModuleCallbacks unit;
    ReadyToShoot ready_to_shoot;
    int setups = 0;

protected:
    void SetOnMouseDownImpl(std::function<void()>) override {}
    void SetOnMouseUpImpl(std::function<void()>) override {}
};

// What the owner was asked.
struct OwnerRecord {
    int state_changes = 0;
    int grid_element_binds = 0;
    std::vector<UnitObject> destroyed;
    std::map<std::string, int> module_levels;
    // "state" and "grid element", in the order asked.
    std::vector<std::string> calls;
};

class UnitTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override;
    void TearDown() override;

    // Served in front of the data packages; write before the first use of the path.
    void WriteModel(const std::string& path, std::string xml) { models_[path] = std::move(xml); }
    zun::Object& Root() { return app_->GetGame(); }
    void Frames(int count, double dt = kFrame) {
        for (int i = 0; i < count; ++i) app_->GetScene().Frame(dt, nullptr);
    }
    std::vector<std::string> TakeErrors() { return log_.TakeErrors(); }
    zun::ObjectPtr Attached(std::string name) {
        zun::ObjectPtr object = zun::Object::Create(std::move(name));
        object->AttachTo(Root());
        return object;
    }

    UnitOwnerCallbacks MakeOwner();
    // Units/EmptyUnit with the platform of that level and the modules, attached under the root, as the unit factory
    // builds it.
    UnitObject MakeUnit(const std::string& platform, int level, const MountedNames& modules = {});

    OwnerRecord owner;
    int mount_finishes = 0;
    // What the owner's grid callback gives.
    Grid* owner_grid = nullptr;
    // The owner's damage pop-ups, by amount.
    std::vector<double> pop_ups;

private:
    zun::testing::LogCatcher log_;
    std::unique_ptr<zun::Application> app_;
    std::map<std::string, std::string> models_;
};

}  // namespace game::testing
