/*
 * Checks the value form of a unit, its scheme, in both directions: turned into a saved record,
 * compared with another scheme, and read back from a live unit. The scheme tests work on plain
 * values, while the lookup tests assemble a unit from two small models and query it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/entity/UnitFixture.h"
#include "game/world/entity/UnitSchemes.h"

namespace game::testing {
namespace {

// Leaves cell_index at its default; tests that save a record set it themselves.
UnitScheme Scheme(std::optional<std::string> platform, int level, MountedNames modules) {
    UnitScheme scheme;
    scheme.platform = std::move(platform);
    scheme.level = level;
    scheme.modules = std::move(modules);
    return scheme;
}

TEST(UnitSchemeTest, ASchemeBecomesASavedRecordAndBackWithModulesOnlyWhenItNamesOne) {
    UnitScheme bare = Scheme("Tracked", 2, {});
    bare.cell_index = zun::CellIndex{4, 7};
    zun::DataPtr record = CreateUnitDataByScheme(bare);
    // Compares the whole list, so an extra key or a different order fails as well.
    EXPECT_EQ(record->GetValueKeys(), (std::vector<std::string>{"I", "J", "PlatformName", "Level"}));
    EXPECT_FALSE(record->Has("Modules"));

    UnitScheme armed = Scheme("Tracked", 1, {{2, "Laser"}});
    // A negative cell index shows that the sign survives saving.
    armed.cell_index = zun::CellIndex{-1, 3};
    record = CreateUnitDataByScheme(armed);
    auto modules = record->GetDataArray("Modules");
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(modules[0]->GetInt("MountPointIndex"), 2);
    EXPECT_EQ(modules[0]->Get("ModuleName"), "Laser");

    EXPECT_EQ(record->Get("PlatformName"), "Tracked");
    EXPECT_EQ(record->GetInt("Level"), 1);
    EXPECT_EQ(record->GetInt("I"), -1);
    EXPECT_EQ(record->GetInt("J"), 3);
}

// The cases cover a level that differs, the same module on another mount point, two schemes
// without a platform, another platform, and one module more.
TEST(UnitSchemeTest, EqualityIgnoresLevelsAndTheDifferenceReadsTheFirstFourMountPoints) {
    struct Case {
        UnitScheme first;
        UnitScheme second;
        bool equal;
    };
    const std::vector<Case> cases{
        {Scheme("Tracked", 1, {{1, "Laser"}}), Scheme("Tracked", 3, {{1, "Laser"}}), true},
        {Scheme("Tracked", 1, {{1, "Laser"}}), Scheme("Tracked", 1, {{2, "Laser"}}), false},
        {Scheme(std::nullopt, 1, {}), Scheme(std::nullopt, 2, {}), true},
        {Scheme("Tracked", 1, {}), Scheme("Wheeled", 1, {}), false},
        {Scheme("Tracked", 1, {{1, "Laser"}}), Scheme("Tracked", 1, {{1, "Laser"}, {2, "Gun"}}), false},
    };
    for (const Case& each : cases) EXPECT_EQ(IsSchemesEquals(each.first, each.second), each.equal);

    // The platform and the modules agree, so both come back empty; the level is still that of the
    // first scheme, 2 and not 1.
    UnitScheme same = GetSchemeDifference(Scheme("Tracked", 2, {{1, "Laser"}}), Scheme("Tracked", 1, {{1, "Laser"}}));
    EXPECT_EQ(same.platform, std::nullopt);
    EXPECT_TRUE(same.modules.empty());
    EXPECT_EQ(same.level, 2);

    // Mount point 1 changes from Gun to Laser and 2 gains a Gun, so both are listed. Radar on 3
    // stands only in the second scheme and adds nothing, and 5 lies past the fourth mount point.
    UnitScheme changed = GetSchemeDifference(Scheme("Wheeled", 1, {{1, "Laser"}, {2, "Gun"}, {5, "Mortar"}}),
                                             Scheme("Tracked", 1, {{1, "Gun"}, {3, "Radar"}}));
    EXPECT_EQ(changed.platform, "Wheeled");
    EXPECT_EQ(changed.modules, (MountedNames{{1, "Laser"}, {2, "Gun"}}))
        << "a removed module costs nothing; 5 is ignored";
}

class UnitLookupTest : public UnitTest {
protected:
    // The base SetUp comes first because it creates the application that serves these models.
    void SetUp() override {
        UnitTest::SetUp();
        WriteModel("Units/_Components/Platforms/Test/1", R"(<Object Script="TestPlatform" Platform="Test"
            MountPoints="3" Services="HP"><SpatialGridElement SizeI="2" SizeJ="3" State="%"/></Object>)");
        WriteModel("Units/_Components/Modules/Gun", R"(<Object Script="TestModule" Shooting="true"/>)");
    }
};

TEST_F(UnitLookupTest, AUnitsSchemeModulesOwnerAndCompositionAreReadFromIt) {
    UnitObject object = MakeUnit("Test", 1, {{1, "Gun"}, {3, "Gun"}});
    const Unit& unit = *GetUnit(object);
    std::optional<UnitScheme> scheme = GetUnitScheme(unit);
    ASSERT_TRUE(scheme);
    EXPECT_EQ(scheme->platform, "Test");
    EXPECT_EQ(scheme->level, 1);
    EXPECT_EQ(scheme->modules, (MountedNames{{1, "Gun"}, {3, "Gun"}}));
    EXPECT_EQ(GetSameModulesOnUnit(unit, "Gun"), 2);
    // Read from the model path alone, without a unit; the sizes are those of its
    // SpatialGridElement.
    EXPECT_EQ(GetUnitSize("Units/_Components/Platforms/Test/1"), (GridSize{2, 3}));

    // The owner of a deep child is the unit, but never the object itself nor anything at or above the root.
    zun::Object* gun = unit.GetPlatform()->GetMountPoint(1).GetModule()->GetObject();
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(FindOwnerUnit(*gun, Root()), object);
    EXPECT_EQ(FindOwnerUnit(*object, Root()), nullptr);
    // The middle layer belongs to the unit, but with the unit itself given as the root the search
    // ends before reaching it.
    EXPECT_EQ(FindOwnerUnit(*unit.GetMiddleLayer(), *object), nullptr);

    EXPECT_EQ(GetUnitCompositionAsString(nullptr), "Object is nil\n");
    const std::string text = GetUnitCompositionAsString(object);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(text.rfind("Object:\t\t\tEmptyUnit\n", 0), 0u) << text;
    // "HP" has to follow the "Services:" heading directly; what comes after it is left open.
    EXPECT_NE(text.find("\n\tComponent:\tTest\n\tPath:\tUnits/_Components/Platforms/Test/1\n\t\tServices:\n\t\t\tHP\n"),
              std::string::npos)
        << text;
}

}  // namespace
}  // namespace game::testing
