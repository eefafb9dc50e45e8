/*
 * Checks how a platform manages its numbered mount points and tells its unit about changes, and
 * how a timed service treats calls made in the wrong state. Mounting goes through a service or the
 * platform itself, the slot changes, and then the bound callback reports it; the fixture collects
 * those reports for comparison. Wrong calls throw in debug mode, while the timed service logs an
 * error and carries on when debug mode is off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/world/entity/CommonServices.h"
#include "game/world/entity/IPlatform.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"

namespace game {
namespace {

// A module with empty overrides, since these tests need just its name and its identity.
class BareModule : public IModule {
public:
    explicit BareModule(std::string name) : IModule(std::move(name)) {}
    void Setup(const ModuleCallbacks&) override {}

protected:
    void SetOnMouseDownImpl(std::function<void()>) override {}
    void SetOnMouseUpImpl(std::function<void()>) override {}
};

// Records what reaches the unit, and the unmounts that its own override sees.
class BarePlatform : public IPlatform {
public:
    BarePlatform() : IPlatform("Bare") {}
    using IPlatform::SetMountPointsCount;
    // Records the index before calling the base, so an entry here shows that the unmount came
    // through the virtual call and did not go straight to the base version.
    void UnmountModule(MountIndex index) override {
        overridden_unmounts.push_back(index);
        IPlatform::UnmountModule(index);
    }
    std::vector<MountIndex> overridden_unmounts;

protected:
    void SetOnMouseDownImpl(std::function<void()>) override {}
    void SetOnMouseUpImpl(std::function<void()>) override {}
};

class MountPointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Debug mode makes a failed check throw, which the EXPECT_THROW lines depend on. TearDown
        // switches it off so that the setting does not carry over into other tests.
        zun::SetDebugMode(true);
        platform.Bind(PlatformCallbacks{
            .MountModule =
                [this](MountIndex index, const std::shared_ptr<IModule>& module) {
                    reports.push_back({"mount", index, module});
                },
            .UnmountModule =
                [this](MountIndex index, const std::shared_ptr<IModule>& module) {
                    // The slot has changed before the unit hears of it.
                    EXPECT_TRUE(platform.IsMountPointAvailable(index));
                    reports.push_back({"unmount", index, module});
                },
        });
    }
    void TearDown() override { zun::SetDebugMode(false); }

    struct Report {
        std::string kind;
        MountIndex index;
        std::shared_ptr<IModule> module;
        // Compares modules by pointer, so a report about a different module of the same name does
        // not count as equal.
        bool operator==(const Report&) const = default;
    };
    BarePlatform platform;
    std::vector<Report> reports;
};

TEST_F(MountPointsTest, MountPointsCountFromOneAndEveryChangeIsReportedOnceAfterTheSlotChanged) {
    // A new platform has no mount points until the count is set, and walking it then makes no
    // calls.
    EXPECT_EQ(platform.GetMountPointsCount(), 0);
    int visits = 0;
    platform.ForEachMountPoint([&](MountIndex, MountPoint&) { ++visits; });
    EXPECT_EQ(visits, 0);
    EXPECT_TRUE(platform.IsPlatform());

    platform.SetMountPointsCount(3);
    std::vector<MountIndex> indices;
    platform.ForEachMountPoint([&](MountIndex index, MountPoint& point) {
        indices.push_back(index);
        EXPECT_EQ(point.GetPosition(), (zun::Vector{0, 0}));
        EXPECT_EQ(point.GetModule(), nullptr);
    });
    EXPECT_EQ(indices, (std::vector<MountIndex>{1, 2, 3}));

    auto mounting = platform.GetService<Service_ModuleMounting>();
    ASSERT_NE(mounting, nullptr);
    auto laser = std::make_shared<BareModule>("Laser");
    mounting->Mount(2, laser);
    EXPECT_FALSE(mounting->IsMountPointAvailable(2));
    EXPECT_TRUE(mounting->IsMountPointAvailable(1));
    // The slot is taken, so mounting is refused. Index 4 is past the three points, and a second
    // unmount finds the slot empty.
    EXPECT_THROW(mounting->Mount(2, std::make_shared<BareModule>("Gun")), zun::AssertionError);
    EXPECT_THROW(platform.GetMountPoint(4), zun::AssertionError);
    mounting->Unmount(2);
    EXPECT_THROW(mounting->Unmount(2), zun::AssertionError);
    // Two reports in all, so the refused calls above told the unit nothing.
    EXPECT_EQ(reports, (std::vector<Report>{{"mount", 2, laser}, {"unmount", 2, laser}}));
}

TEST_F(MountPointsTest, ShrinkingUnmountsThroughTheOverrideFirst) {
    platform.SetMountPointsCount(3);
    auto gun = std::make_shared<BareModule>("Gun");
    platform.MountModule(3, gun);
    // Drops the report of the mount, leaving the list to what the shrinking causes.
    reports.clear();
    // Points 2 and 3 go away, but just 3 holds a module, so there is one unmount and the empty
    // point causes none.
    platform.SetMountPointsCount(1);
    EXPECT_EQ(platform.GetMountPointsCount(), 1);
    EXPECT_EQ(platform.overridden_unmounts, std::vector<MountIndex>{3});
    EXPECT_EQ(reports, (std::vector<Report>{{"unmount", 3, gun}}));
}

TEST(CommonServicesTest, ATimedServiceReportsAStartOrFinishInTheWrongState) {
    // With debug mode off a wrong call is logged instead of thrown, so the state after it can be
    // examined.
    zun::SetDebugMode(false);
    std::vector<std::string> errors;
    // The sink writes into a local list, so the previous sink has to be put back before this test
    // ends.
    auto previous = zun::SetLogSink([&](zun::LogLevel level, std::string_view line) {
        if (level == zun::LogLevel::Error) errors.emplace_back(line);
    });
    Service_TimeDependent timed("Construction");
    // Start, finish and start again is a valid sequence: a finished service can be used once more.
    timed.Start();
    timed.Finish();
    timed.Start();
    EXPECT_TRUE(timed.IsInProgress());
    EXPECT_TRUE(errors.empty());

    Service_TimeDependent fresh("Upgrading");
    // Finishing before any start logs an error and leaves the service not in progress. The
    // repeated start below also logs, and the running state stays as it was.
    fresh.Finish();
    EXPECT_FALSE(fresh.IsInProgress());
    timed.Start();
    EXPECT_TRUE(timed.IsInProgress());
    EXPECT_EQ(errors, (std::vector<std::string>{"TimeDependent already finished", "TimeDependent already started"}));

    zun::SetDebugMode(true);
    EXPECT_THROW(timed.Start(), zun::AssertionError);
    zun::SetDebugMode(false);
    zun::SetLogSink(previous);

    Service_PathMoving moving(1, {});
    moving.SetMovementSpeed(0.5);
    EXPECT_EQ(moving.GetMovementSpeed(), 0.5);
}

}  // namespace
}  // namespace game
