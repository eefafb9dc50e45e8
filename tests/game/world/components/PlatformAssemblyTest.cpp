// A unit on the real Tracked and Tower models with a YellowGun: the services the level record gives, the module on
// its mount point under the platform's visual, and the platform turned through its sixteen directions with the module
// following, placed and leaning.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/world/components/PlatformFixture.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/Rotation.h"
#include "zun/input/InputEvent.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Rectangle.h"

namespace game::testing {
namespace {

// Converts the whole-degree presets below to the radians that the states and services use: 22
// becomes about 0.384.
constexpr double kDegree = std::numbers::pi / 180;

// Adds nothing to the fixture. The tests build a unit with MakeUnit, reach its parts through
// PlatformOf and ModuleOf, and then compare what the services did with the level record or with
// the states that ReadStatesFromModel reads from the same platform. Expected positions therefore
// follow the model and are not written out as numbers here.
class PlatformAssemblyTest : public PlatformTest {};

// Both lists name just the services that matter to the case, so a service in neither list goes
// unchecked. For example, Tower level 2 says nothing about module mounting.
TEST_F(PlatformAssemblyTest, TheLevelRecordGivesTheServices) {
    struct Case {
        const char* platform;
        int level;
        std::vector<std::string_view> present;
        std::vector<std::string_view> absent;
    };
    const Case cases[] = {
        {"Tracked",
         1,
         {Service_ModuleMounting::kName, Service_DragAndDrop::kName, Service_Rotation::kName, Service_HP::kName,
          Service_PathMoving::kName, Service_Construction::kName, Service_Upgrading::kName, Service_Shutdown::kName,
          Service_Targetable::kName},
         {Service_PowerConsumption::kName}},
        {"Tower",
         2,
         {Service_Rotation::kName, Service_HP::kName, Service_Construction::kName, Service_Upgrading::kName,
          Service_PowerConsumption::kName},
         {Service_PathMoving::kName}},
    };
    // The unit lives for one pass, so the second case starts from a fresh platform. A failed
    // ASSERT_TRUE leaves the whole test, and the remaining cases do not run.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.platform);
        UnitObject unit = MakeUnit(test.platform, test.level);
        auto platform = PlatformOf(unit);
        ASSERT_TRUE(platform);
        EXPECT_EQ(platform->GetName(), test.platform);
        EXPECT_EQ(platform->GetMountPointsCount(), 1);
        for (std::string_view name : test.present) EXPECT_TRUE(platform->GetServices().Has(name)) << name;
        for (std::string_view name : test.absent) EXPECT_FALSE(platform->GetServices().Has(name)) << name;
    }
}

TEST_F(PlatformAssemblyTest, PowerFollowsTheCurrentLevelRecordAndPathCostsFollowTheKind) {
    UnitObject tower = MakeUnit("Tower", 1);
    auto platform = PlatformOf(tower);
    auto* power = platform->GetService<Service_PowerConsumption>();
    ASSERT_TRUE(power);
    // Compared with the table rather than a literal, so rebalancing the tower does not break this
    // line. The next check does rest on the record holding 2: 2 x 0.4 = 0.8, which rounds up to 1.
    EXPECT_EQ(power->GetConsumedPowerAmount(), LevelRecord("PlatformLevels", "Tower", 1)->GetFloat("ConsumedPower"));
    power->SetInputRate(0.4);
    EXPECT_EQ(power->GetConsumedPowerAmount(), 1);  // 2 x 0.4, rounded up
    EXPECT_EQ(power->GetUnit(), tower);

    // Ground and flying costs differ in how they treat 'x'. On the ground it is the impassable
    // state, while flying has no impassable state and lists 'x' as an ordinary cell of cost 1.
    const CellCosts ground = platform->GetPlatformCellCosts();
    EXPECT_EQ(ground.impassable, 'x');
    const CellCosts flying = GetFlyingCellCosts();
    EXPECT_EQ(flying.impassable, std::nullopt);
    EXPECT_EQ(flying.costs.at('x'), 1);
    // at() throws on a state that is missing from the map, so this also proves that both maps hold
    // these seven states, not just that the costs agree.
    for (char state : {'_', '^', '=', '#', '%', ' ', '*'}) EXPECT_EQ(ground.costs.at(state), flying.costs.at(state));
    EXPECT_EQ(ground.costs.at('%'), 100);
    EXPECT_EQ(ground.costs.at(' '), 0);
}

// Follows one module from mounted to unmounted. The local module pointer keeps it alive after
// Unmount, which is what lets the last checks look at a module that no longer has a parent.
TEST_F(PlatformAssemblyTest, TheModuleSitsOnItsMountPointUnderTheVisual) {
    UnitObject unit = MakeUnit("Tracked", 1, {{1, "YellowGun"}});
    auto platform = PlatformOf(unit);
    auto module = ModuleOf(unit, 1);
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->IsEnabled());
    // The module hangs under the visual layer, not directly under the platform's object, so its
    // position is measured in that layer's space.
    EXPECT_EQ(module->GetObject()->GetParent(), platform->GetVusialLayer().get());
    const auto states = platform->ReadStatesFromModel();
    ASSERT_EQ(states.size(), 16u);
    // Shown at angle 0: the first state's mount position.
    EXPECT_EQ(platform->GetMountPoint(1).GetPosition(), states[0].mount_positions[0]);
    EXPECT_EQ(module->GetObject()->GetPosition(), states[0].mount_positions[0]);
    // The unit's component collection must also know the module by name, and hold it once. Being
    // in the scene tree is not enough for that.
    EXPECT_EQ(GetUnit(unit)->GetComponents().Get("YellowGun")->size(), 1u);

    // The shadow hangs under "Visual->Shadow" and draws the shown state.
    ASSERT_TRUE(platform->GetShadow());
    EXPECT_EQ(platform->GetShadow()->GetParent(), platform->GetObject()->GetChild("Visual->Shadow").get());
    EXPECT_TRUE(platform->GetShadow()->HasComponent<zun::Projection>());

    // Unmounting disables first, then leaves the module detached at (0, 0).
    platform->GetService<Service_ModuleMounting>()->Unmount(1);
    // The module was enabled above, so this shows that Unmount itself turned it off. The mount
    // point must come free as well, or nothing could be mounted there again.
    EXPECT_FALSE(module->IsEnabled());
    EXPECT_EQ(module->GetObject()->GetParent(), nullptr);
    EXPECT_EQ(module->GetObject()->GetPosition(), zun::Vector{});
    EXPECT_TRUE(platform->IsMountPointAvailable(1));
}

// The platform swaps between sixteen pictures instead of rotating one. A turn must therefore pick
// the right state, move the module to that state's mount position and turn the gun by the same
// amount.
TEST_F(PlatformAssemblyTest, TurningThroughSixteenDirectionsCarriesTheModule) {
    UnitObject unit = MakeUnit("Tracked", 1, {{1, "YellowGun"}});
    auto platform = PlatformOf(unit);
    auto module = ModuleOf(unit, 1);
    auto* rotation = platform->GetService<Service_Rotation>();
    auto* gun = module->GetRotation();
    ASSERT_TRUE(rotation && gun);
    const auto states = platform->ReadStatesFromModel();
    // Indexes the same states as the screen angles below, in the same order. The presets are
    // angles on the ground and the screen flattens them: the 45 degree diagonal has slope 0.6, or
    // about 31 degrees, and its neighbours have a third and three times that slope, 0.2 and 1.8.
    // The other quadrants mirror the first.
    const int presets[] = {0, 22, 45, 67, 90, 112, 135, 157, 180, 202, 225, 247, 270, 292, 315, 337};
    // The screen angles of the presets, as a direction drawn on the grid.
    const double screen[] = {0,
                             std::atan(0.2),
                             std::atan(0.6),
                             std::atan(1.8),
                             std::numbers::pi / 2,
                             std::numbers::pi - std::atan(1.8),
                             std::numbers::pi - std::atan(0.6),
                             std::numbers::pi - std::atan(0.2),
                             std::numbers::pi,
                             std::numbers::pi + std::atan(0.2),
                             std::numbers::pi + std::atan(0.6),
                             std::numbers::pi + std::atan(1.8),
                             3 * std::numbers::pi / 2,
                             2 * std::numbers::pi - std::atan(1.8),
                             2 * std::numbers::pi - std::atan(0.6),
                             2 * std::numbers::pi - std::atan(0.2)};
    for (int n = 0; n < 16; ++n) {
        SCOPED_TRACE(presets[n]);
        EXPECT_NEAR(states[n].angle, presets[n] * kDegree, 1e-9);
        // Both angles must be read before SetAngle, since the check below compares how far each
        // one turned and not where it ended up.
        const double gun_before = gun->GetAngle();
        const double platform_before = rotation->GetAngle();
        rotation->SetAngle(screen[n]);
        EXPECT_EQ(rotation->GetState(), platform->GetObject()->GetChild(states[n].child_path));
        EXPECT_TRUE(rotation->GetState()->IsRendered());
        const zun::Vector placed = module->GetObject()->GetPosition();
        EXPECT_NEAR(placed.x, states[n].mount_positions[0].x, 1e-9);
        EXPECT_NEAR(placed.y, states[n].mount_positions[0].y, 1e-9);
        // The gun turns with the platform (both wrap into one turn).
        const double turned =
            std::remainder(gun->GetAngle() - gun_before - (screen[n] - platform_before), 2 * std::numbers::pi);
        // The remainder removes whole turns. A gun at 6.2 turned by 0.2 reads about 0.117 after
        // wrapping, so the raw difference is about -6.283, and the remainder brings it back to 0.
        EXPECT_NEAR(turned, 0, 1e-9);
    }

    // Driving between two states: the shown picture leans by the deviation, and the module with it.
    const double deviation = 0.05;
    // An angle of 0.05, about 3 degrees, past the 90 degree preset is still nearest to state 4, so
    // that picture stays and the rest becomes lean. The loop used exact preset angles and left no
    // such rest.
    rotation->SetAngle(std::numbers::pi / 2 + deviation, true);
    EXPECT_NEAR(module->GetObject()->GetAngle(), deviation, 1e-9);
    const zun::Vector mount = platform->GetMountPoint(1).GetPosition();
    const zun::Vector leaned = module->GetObject()->GetPosition();
    // The mount position rotated about the origin by the deviation. The module must swing with the
    // leaning picture, because turning it in place would leave it beside its mount.
    EXPECT_NEAR(leaned.x, mount.x * std::cos(deviation) - mount.y * std::sin(deviation), 1e-9);
    EXPECT_NEAR(leaned.y, mount.x * std::sin(deviation) + mount.y * std::cos(deviation), 1e-9);
    // The lean moves the module but not the mount point, which keeps the unrotated position of the
    // shown state.
    EXPECT_EQ(mount, states[4].mount_positions[0]);
}

// With a single state there is nothing to turn to, so the module must be placed by assembly alone,
// with no SetAngle call from the test.
TEST_F(PlatformAssemblyTest, AFixedBuildingWithAMountPointPlacesItsModule) {
    UnitObject unit = MakeUnit("Tower", 1, {{1, "YellowGun"}});
    auto platform = PlatformOf(unit);
    const auto states = platform->ReadStatesFromModel();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(ModuleOf(unit, 1)->GetObject()->GetPosition(), states[0].mount_positions[0]);
    EXPECT_TRUE(platform->GetObject()->GetChild(states[0].child_path)->IsRendered());
}

TEST_F(PlatformAssemblyTest, ATapOnAMountedModuleIsATapOnItsUnit) {
    // The unit factory hooks the clicks when the platform is mounted, before any module is.
    UnitObject unit = MakeUnit("Tower", 1);
    unit->SetPosition({1024, 900});
    auto platform = PlatformOf(unit);
    int taps = 0;
    platform->SetOnMouseUp([&] { ++taps; });
    zun::ObjectPtr module_object = zun::CreateObject("Units/_Components/Modules/YellowGun");
    auto module = GetScriptComponent<IModule>(*module_object);
    // The module is created by hand here, so the test sets its level itself before mounting it.
    module->SetLevel(1);
    platform->GetService<Service_ModuleMounting>()->Mount(1, module);
    Frames(1);
    zun::ObjectPtr gun = module_object->GetChild("States->0");
    ASSERT_TRUE(gun && gun->GetLocalBounds());
    // Press and release are pushed in separate frames, at the part's own global position. The
    // position is read anew for each event, so the tap follows the part if it moves.
    auto tap = [&](zun::Object& part) {
        for (auto kind : {zun::InputEvent::Kind::MouseDown, zun::InputEvent::Kind::MouseUp}) {
            zun::GetApplication().GetInputSystem().Push(
                zun::InputEvent{.kind = kind, .cursor = 0, .position = part.GetGlobalPosition()});
            Frames(1);
        }
    };
    tap(*gun);
    EXPECT_EQ(taps, 1);

    // Mounted again, as a redesign does: still one call a tap.
    platform->GetService<Service_ModuleMounting>()->Unmount(1);
    platform->GetService<Service_ModuleMounting>()->Mount(1, module);
    Frames(1);
    tap(*gun);
    EXPECT_EQ(taps, 2);
}

TEST_F(PlatformAssemblyTest, WithoutATurnRateThereIsNoRotationNoShadowAndMountPointsStayAtTheOrigin) {
    // Has to be written before MakeUnit, which builds the unit from this model. It builds on the
    // baked tower but gives its own attributes, and no turn rate is among them.
    WriteModel("Units/_Components/Platforms/Tower/1",
               R"(<Object Extends="Baked/Units/_Components/Platforms/Tower/1" Script="ObjectPlatform" Platform="Tower")"
               R"( GridLayer="OnGround->Back"><SpatialGridElement SizeI="2" SizeJ="2" State="%"/></Object>)");
    UnitObject unit = MakeUnit("Tower", 1, {{1, "YellowGun"}});
    auto platform = PlatformOf(unit);
    EXPECT_FALSE(platform->GetServices().Has(Service_Rotation::kName));
    EXPECT_FALSE(platform->GetShadow());
    // Without rotation no state's mount position is applied, yet the mount point still exists and
    // takes a module. Both simply stay at (0, 0).
    EXPECT_EQ(platform->GetMountPoint(1).GetPosition(), zun::Vector{});
    EXPECT_EQ(ModuleOf(unit, 1)->GetObject()->GetPosition(), zun::Vector{});
}

}  // namespace
}  // namespace game::testing
