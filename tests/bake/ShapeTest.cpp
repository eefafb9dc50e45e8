#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "bake/Shape.h"
#include "bake/ShapeBake.h"
#include "bake/ShapeRenderer.h"

namespace bake {
namespace {

// The screen angles at which the game draws its 16 preset directions: those of the points on a cell's edges.
TEST(ShapeCamera, DirectionsFaceTheGamesScreenAngles) {
    const double pi = std::numbers::pi;
    const double quarter[4] = {0, std::atan(0.2), std::atan(0.6), std::atan(1.8)};
    for (int direction = 0; direction < 16; ++direction) {
        int q = direction / 4, k = direction % 4;
        // Within each quarter the angles run 0, atan 0.2, atan 0.6, atan 1.8 from one axis, then mirror.
        double expected = q % 2 == 0 ? q * pi / 2 + quarter[k] : q * pi / 2 + (k == 0 ? 0 : pi / 2 - quarter[4 - k]);
        EXPECT_NEAR(DirectionScreenAngle(direction), expected, 1e-6) << "direction " << direction;
    }
    EXPECT_EQ(PresetDegrees(1), 22);
    EXPECT_EQ(PresetDegrees(3), 67);
    EXPECT_EQ(PresetDegrees(15), 337);
}

TEST(ShapeCamera, OneCellStepIsThirtyAcrossAndEighteenDown) {
    struct Case {
        int direction;
        glm::vec3 point;
        glm::vec2 screen;
    };
    const Case cases[] = {
        {2, {1, 0, 0}, {30, 18}},        // forward along j
        {6, {1, 0, 0}, {-30, 18}},       // forward along i
        {0, {1, 0, 0}, {42.4264f, 0}},   // forward is screen right
        {4, {1, 0, 0}, {0, 25.4558f}},   // towards the viewer
        {0, {0, 0, 1}, {0, -33.9411f}},  // one cell up
    };
    for (const Case& c : cases) {
        ShapeView view;
        view.rotation = DirectionRotation(c.direction);
        glm::vec2 screen = ScreenOffset(view, c.point);
        EXPECT_NEAR(screen.x, c.screen.x, 1e-3) << "direction " << c.direction;
        EXPECT_NEAR(screen.y, c.screen.y, 1e-3) << "direction " << c.direction;
    }
    // A fixed shape: x is the grid's i axis, y its j axis.
    ShapeView fixed;
    EXPECT_NEAR(ScreenOffset(fixed, {1, 0, 0}).x, -30, 1e-3);
    EXPECT_NEAR(ScreenOffset(fixed, {0, 1, 0}).y, 18, 1e-3);
}

TEST(ShapeFormat, LevelsVariantsAndRepeatsShareOneSource) {
    const char* text =
        "levels 3\n"
        "variant Red liquid=redliquid\n"
        "variant Blue liquid=blueliquid\n"
        "box 1 1 1 material $liquid\n"
        "if level>=2 {\n"
        "    point extra 0 0 level\n"
        "} else {\n"
        "    point plain 0 0 0\n"
        "}\n"
        "if variant Blue {\n"
        "    point blue 0 0 0\n"
        "}\n"
        "repeat 3 i {\n"
        "    point p$liquid 0 0 0\n"
        "    set last i\n"
        "}\n"
        "point last 0 0 last\n"
        "point round 0.5*cos(60) 2*sin(-90+level*0) (1+sin(30))*2\n";
    Shape first = BuildShape(text, "Red", 1);
    EXPECT_TRUE(first.points.contains("plain"));
    EXPECT_FALSE(first.points.contains("extra"));
    EXPECT_FALSE(first.points.contains("blue"));
    EXPECT_EQ(first.Evaluate({0, 0, 0}).material, Material::RedLiquid);
    EXPECT_FLOAT_EQ(first.points.at("last").z, 2);
    EXPECT_NEAR(first.points.at("round").x, 0.25f, 1e-6f);
    EXPECT_NEAR(first.points.at("round").y, -2, 1e-6f);
    EXPECT_NEAR(first.points.at("round").z, 3, 1e-6f);

    Shape third = BuildShape(text, "Blue", 3);
    EXPECT_FLOAT_EQ(third.points.at("extra").z, 3);
    EXPECT_TRUE(third.points.contains("blue"));
    EXPECT_EQ(third.Evaluate({0, 0, 0}).material, Material::BlueLiquid);

    ShapeSettings settings = ReadShapeSettings(text);
    EXPECT_EQ(settings.levels, 3);
    EXPECT_EQ(settings.variants, (std::vector<std::string>{"Red", "Blue"}));
}

TEST(ShapeFormat, BlocksCombineDistances) {
    Shape shape = BuildShape(
        "subtract {\n"
        "    box 2 2 2\n"
        "    sphere 0.5\n"
        "}\n"
        "mirror y {\n"
        "    sphere 0.25 at 0 3 0\n"
        "}\n"
        "group at 5 0 0 turn 90 {\n"
        "    capsule 0.1 2\n"  // along x, turned onto y
        "    point tip 1 0 0\n"
        "}\n",
        "", 1);
    EXPECT_GT(shape.Evaluate({0, 0, 0}).distance, 0.4f);             // hollowed
    EXPECT_LT(shape.Evaluate({0.9f, 0.9f, 0}).distance, 0);          // the box's corner stays
    EXPECT_NEAR(shape.Evaluate({0, -3, 0}).distance, -0.25f, 1e-4);  // the mirror image
    EXPECT_LT(shape.Evaluate({5, 1, 0}).distance, 0);
    EXPECT_GT(shape.Evaluate({6, 0, 0}).distance, 0.5f);
    glm::vec3 tip = shape.points.at("tip");
    EXPECT_NEAR(tip.x, 5, 1e-5);
    EXPECT_NEAR(tip.y, 1, 1e-5);
}

// The land is the island's whole rectangle, so its top must cover every cell, the rounded corners included, for any
// seed; its wavy rim may reach past the cells by less than half a cell, and the slab narrows below.
TEST(ShapeFormat, AnIslandsTopCoversEveryCellOfItsFootprint) {
    for (int seed : {1, 7, 29}) {
        Shape shape = BuildShape("island 22 26 14 seed " + std::to_string(seed) + "\n", "", 1);
        for (int i = 0; i < 22; ++i) {
            for (int j = 0; j < 26; ++j) {
                glm::vec3 centre(-11 + 0.5f + static_cast<float>(i), -13 + 0.5f + static_cast<float>(j), -0.05f);
                ASSERT_LT(shape.Evaluate(centre).distance, 0) << "seed " << seed << ", cell " << i << " " << j;
            }
        }
        for (float along : {-8.0f, 0.0f, 9.0f}) {
            EXPECT_GT(shape.Evaluate({11.5f, along, -0.05f}).distance, 0) << seed;
            EXPECT_GT(shape.Evaluate({along, -13.5f, -0.05f}).distance, 0) << seed;
        }
        EXPECT_GT(shape.Evaluate({10.5f, 0, -12}).distance, 0) << "the keel narrows, seed " << seed;
        EXPECT_LT(shape.Evaluate({0, 0, -7}).distance, 0) << seed;
    }
}

TEST(ShapeFormat, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"box 1 1 1\nboxx 1 1 1\n", "line 2: unknown statement 'boxx'"},
        {"box 1 1\n", "line 1: 'box' needs 3 sizes"},
        {"box 1 1 1 material gold\n", "line 1: unknown material 'gold'"},
        {"box 1 1 1 at 0 0 height\n", "line 1: unknown name 'height'"},
        {"box 1 1 1 material $colour\n", "line 1: no value for $colour"},
        {"group {\n    box 1 1 1\n", "the block is not closed"},
        {"island 4 4 2 top lava\n", "line 1: unknown island top 'lava'"},
        {"box 1 1 1\nmenuname Units/X/{level\n", "line 2: '{' without '}' in 'Units/X/{level'"},
    };
    for (const Case& c : cases) {
        try {
            BuildShape(c.text, "", 1);
            ADD_FAILURE() << "no fault for: " << c.text;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace bake
