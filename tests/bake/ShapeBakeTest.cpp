#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>

#include "bake/ShapeBake.h"
#include "bake/ShapeRenderer.h"

namespace bake {
namespace {

// A 2 x 2 unit: its position is half a cell before its footprint's centre along i and j, which is 18 pixels up.
TEST(ShapeBake, ModelCarriesStatesAnchorsAndMountPositions) {
    ThreadPool pool(2);
    Baked baked = BakeShape(
        "directions 16\nlevels 2\nfootprint 2 2\nstates Visual->States\n"
        "box 1 1 0.5 at 0 0 0.25 material blue\n"
        "point mount1 0 0 1\npoint Muzzle 0.5 0 0.25\n",
        "Units/Test", pool);
    ASSERT_EQ(baked.pictures.size(), 32u);
    ASSERT_EQ(baked.files.size(), 2u);
    EXPECT_EQ(baked.pictures[0].path, "Units/Test/1/0");
    EXPECT_EQ(baked.pictures[17].path, "Units/Test/2/1");
    EXPECT_EQ(baked.files[1].path, "Models/Baked/Units/Test/2.xml");

    pugi::xml_document model;
    ASSERT_TRUE(model.load_string(baked.files[0].bytes.c_str()));
    pugi::xml_node states = model.child("Model").child("IsometricStates");
    int count = 0;
    for (pugi::xml_node state : states.children("Item")) {
        const Picture& picture = baked.pictures[count];
        EXPECT_EQ(std::string(state.attribute("Picture").value()), picture.path);
        EXPECT_EQ(std::string(state.attribute("ChildName").value()), "Visual->States->" + std::to_string(count));
        EXPECT_NEAR(state.attribute("Angle").as_double(), PresetDegrees(count) * 3.14159265358979 / 180, 1e-9);
        EXPECT_EQ(std::string(state.attribute("Anchor").value()),
                  std::to_string(picture.hot_spot[0]) + " " + std::to_string(picture.hot_spot[1]));
        // The mount stands on the footprint's centre: 18 pixels below the position, one cell (33.94) up.
        pugi::xml_node mount = state.child("MountPositions").child("Item");
        EXPECT_NEAR(mount.attribute("X").as_double(), 0, 0.01);
        EXPECT_NEAR(mount.attribute("Y").as_double(), 18 - 33.94, 0.01);
        // The hot spot is the pivot: the footprint's centre lies 18 pixels below it, inside the box.
        int x = picture.hot_spot[0], y = picture.hot_spot[1] + 18;
        ASSERT_TRUE(x >= 0 && y >= 0 && x < picture.image.width && y < picture.image.height);
        EXPECT_EQ(picture.image.At(x, y)[3], 255);
        ++count;
    }
    EXPECT_EQ(count, 16);
    // Direction 2 faces along j: the muzzle, half a cell forward and a quarter up, is (15, 9 - 8.49) from the
    // footprint's centre, which lies 18 below the pivot.
    pugi::xml_node second = states.find_child_by_attribute("Item", "ChildName", "Visual->States->2");
    EXPECT_STREQ(second.child("Points").attribute("Muzzle").value(), "15 18.51");
    pugi::xml_node child = model.child("Model").child("Object").child("Object").find_child_by_attribute("Name", "2");
    EXPECT_STREQ(child.attribute("Visible").value(), "false");
    EXPECT_STREQ(child.child("Sprite").attribute("HotSpot").value(), "0 0");
}

// Menu pictures go by the names that each level gives; a level without one has none. Screen angles are those that the
// pictures are drawn at, as modules read them.
TEST(ShapeBake, NamedMenuPicturesAndScreenAngles) {
    ThreadPool pool(2);
    Baked baked = BakeShape(
        "directions 16\nlevels 3\nangles screen\nmenu 64 6\n"
        "box 1 0.5 0.5 at 0 0 0.25 material blue\n"
        "if level>=2 {\n  menuname UI/Big/Unit/_{level}\n}\n"
        "if level==2 {\n  menuname UI/Big/Unit/Chosen\n}\n",
        "Units/Named", pool);
    std::vector<std::string> menus;
    for (const Picture& picture : baked.pictures) {
        if (picture.path.starts_with("UI/") || picture.path.ends_with("/Menu")) menus.push_back(picture.path);
    }
    EXPECT_EQ(menus, (std::vector<std::string>{"UI/Big/Unit/_2", "UI/Big/Unit/Chosen", "UI/Big/Unit/_3"}));
    ASSERT_EQ(baked.files.size(), 3u);
    pugi::xml_document first, second;
    ASSERT_TRUE(first.load_string(baked.files[0].bytes.c_str()));
    ASSERT_TRUE(second.load_string(baked.files[1].bytes.c_str()));
    EXPECT_FALSE(first.child("Model").child("Menu"));
    EXPECT_STREQ(second.child("Model").child("Menu").attribute("Path").value(), "UI/Big/Unit/_2");
    int direction = 0;
    for (pugi::xml_node state : first.child("Model").child("IsometricStates").children("Item")) {
        EXPECT_NEAR(state.attribute("Angle").as_double(), DirectionScreenAngle(direction), 1e-6);
        ++direction;
    }
    EXPECT_EQ(direction, 16);
    EXPECT_NEAR(DirectionScreenAngle(2), std::atan(0.6), 1e-6);
}

}  // namespace
}  // namespace bake
