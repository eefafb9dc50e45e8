// What a platform test stands on: an application over the game's own data and baked pictures in debug mode (contract
// checks throw), with a clock that moves only when told, models that a test serves in front of the data, and an owner
// that answers from the real level tables and records what it is asked. Units are assembled as the unit factory does.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/world/components/ObjectModule.h"
#include "game/world/components/ObjectPlatform.h"
#include "game/world/entity/Unit.h"
#include "zun/Fixture.h"
#include "zun/core/Clock.h"
#include "zun/scene/Application.h"

namespace game::testing {

// What the owner was asked.
struct PlatformOwnerRecord {
    int state_changes = 0;
    int grid_element_binds = 0;
    int destroyed = 0;
    std::vector<std::string> menu_clicks;
};

class PlatformTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr double kStartTime = 1'800'000'000;

    void SetUp() override;
    void TearDown() override;

    // Served in front of the data packages; write before the first use of the path.
    void WriteModel(const std::string& path, std::string xml) { models_[path] = std::move(xml); }
    zun::Object& Root();
    void Frames(int count, double dt = kFrame);
    // Moves the wall clock and runs the frames that a second's polling needs.
    void PassSeconds(double seconds);
    std::vector<std::string> TakeErrors() { return log_.TakeErrors(); }

    UnitOwnerCallbacks MakeOwner();
    // Units/EmptyUnit with the platform of that level and the modules, attached under the root.
    UnitObject MakeUnit(const std::string& platform, int level, const MountedNames& modules = {});
    static std::shared_ptr<ObjectPlatform> PlatformOf(const UnitObject& unit);
    static std::shared_ptr<ObjectModule> ModuleOf(const UnitObject& unit, MountIndex index);
    // Every module of the level table mounts on mount point 1 of the platform at level 1, quietly, and turns.
    void ExpectEveryModuleMountsAndTurnsOn(const std::string& platform);
    zun::DataPtr LevelRecord(const std::string& table, const std::string& name, int level);

    // When set, the owner hands it out and binds the units' grid elements to it, as the base does.
    Grid* grid = nullptr;
    std::shared_ptr<zun::ManualClock> clock_ = std::make_shared<zun::ManualClock>(kStartTime);
    PlatformOwnerRecord owner;

private:
    zun::testing::LogCatcher log_;
    std::unique_ptr<zun::Application> app_;
    std::map<std::string, std::string> models_;
};

}  // namespace game::testing
