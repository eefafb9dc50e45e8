#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <cstdio>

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

// A menu picture may go by names of its own, per level, onto the large pictures' sheets; `sheet` gathers a shape's
// pictures with others'; an animation's frames share one size and hot spot, and its model plays them.
TEST(ShapeBake, NamedMenusSheetsAndFrames) {
    ThreadPool pool(2);
    Baked menus = BakeShape(
        "levels 2\nfootprint 2 2\nmenu 120\nsheet Units/Shared\nbox 1 1 0.5 at 0 0 0.25\n"
        "menuname UI/Common/HighResolutionComponents/Platforms/Test/_{level}\n"
        "if level==1 {\n    menuname UI/Common/HighResolutionComponents/Platforms/Test/1\n}\n",
        "Units/Test", pool);
    std::vector<std::string> paths, groups;
    for (const Picture& picture : menus.pictures) paths.push_back(picture.path), groups.push_back(picture.group);
    EXPECT_EQ(paths, (std::vector<std::string>{"Units/Test/1", "UI/Common/HighResolutionComponents/Platforms/Test/_1",
                                               "UI/Common/HighResolutionComponents/Platforms/Test/1", "Units/Test/2",
                                               "UI/Common/HighResolutionComponents/Platforms/Test/_2"}));
    EXPECT_EQ(groups[0], "Units/Shared");
    EXPECT_EQ(groups[1], "UI/Common/HighResolutionComponents");
    EXPECT_EQ(std::max(menus.pictures[1].image.width, menus.pictures[1].image.height), 120);
    pugi::xml_document model;
    ASSERT_TRUE(model.load_string(menus.files[1].bytes.c_str()));
    EXPECT_STREQ(model.child("Model").child("Menu").attribute("Path").value(),
                 "UI/Common/HighResolutionComponents/Platforms/Test/_2");

    // A name with a size of its own is drawn at that size; the others keep the menu size.
    Baked sized = BakeShape(
        "menu 120\nbox 1 1 0.5 at 0 0 0.25\n"
        "menuname UI/Common/HighResolutionComponents/Platforms/Test/_1 64\n"
        "menuname UI/Common/HighResolutionComponents/Platforms/Test/1\n",
        "Units/Test", pool);
    ASSERT_EQ(sized.pictures.size(), 3u);
    EXPECT_EQ(std::max(sized.pictures[1].image.width, sized.pictures[1].image.height), 64);
    EXPECT_EQ(std::max(sized.pictures[2].image.width, sized.pictures[2].image.height), 120);
    EXPECT_NEAR(sized.pictures[1].hot_spot[0] * 116.0 / 60.0, sized.pictures[2].hot_spot[0], 2.0)
        << "the hot spot stands at the same place of the smaller picture";

    // A cube that swings round and bobs: its bounds change from frame to frame, its pictures do not.
    Baked frames = BakeShape("frames 4 8\nbox 0.6 0.6 0.6 at 0 0 0.5+0.2*sin(90*frame) turn 30*frame material glow\n",
                             "Units/Cube", pool);
    ASSERT_EQ(frames.pictures.size(), 4u);
    for (const Picture& picture : frames.pictures) {
        EXPECT_EQ(picture.image.width, frames.pictures[0].image.width);
        EXPECT_EQ(picture.image.height, frames.pictures[0].image.height);
        EXPECT_EQ(picture.hot_spot, frames.pictures[0].hot_spot);
    }
    EXPECT_EQ(frames.pictures[3].path, "Units/Cube/3");
    EXPECT_NE(frames.pictures[0].image.pixels, frames.pictures[1].image.pixels);
    ASSERT_EQ(frames.files.size(), 1u);
    ASSERT_TRUE(model.load_string(frames.files[0].bytes.c_str()));
    pugi::xml_node state = model.child("Model").child("Object").child("Object").child("Object");
    EXPECT_STREQ(state.child("Sprite").attribute("Path").value(), "Units/Cube/0");
    EXPECT_STREQ(state.child("SpriteAnimation").attribute("Path").value(), "Units/Cube");
    EXPECT_STREQ(state.child("SpriteAnimation").attribute("FPS").value(), "8");
}

// A turning shape in motion: every direction gets its frames, framed alike, and its state child a texture animation
// of them that stands still until the game runs it (or runs from the start with `running`).
TEST(ShapeBake, ShapesInMotionGiveEachDirectionItsFrames) {
    ThreadPool pool(2);
    const std::string rotor = "directions 16\nmotion 3 20\nbox 1 0.1 0.05 at 0 0 0.5 turn 60*frame material dark\n";
    Baked still = BakeShape(rotor, "Units/Rotor", pool);
    ASSERT_EQ(still.pictures.size(), 48u);
    EXPECT_EQ(still.pictures[0].path, "Units/Rotor/0");
    EXPECT_EQ(still.pictures[1].path, "Units/Rotor/0/1");
    EXPECT_EQ(still.pictures[2].path, "Units/Rotor/0/2");
    for (int f = 1; f < 3; ++f) {
        EXPECT_EQ(still.pictures[f].image.width, still.pictures[0].image.width);
        EXPECT_EQ(still.pictures[f].hot_spot, still.pictures[0].hot_spot);
        EXPECT_NE(still.pictures[f].image.pixels, still.pictures[0].image.pixels);
    }
    pugi::xml_document model;
    ASSERT_TRUE(model.load_string(still.files[0].bytes.c_str()));
    pugi::xml_node states = model.child("Model").child("Object").child("Object");
    pugi::xml_node animation = states.find_child_by_attribute("Object", "Name", "5").child("TextureAnimation");
    EXPECT_STREQ(animation.attribute("Enabled").value(), "false");
    EXPECT_STREQ(animation.attribute("FPS").value(), "20");
    std::vector<std::string> frames;
    for (pugi::xml_node item : animation.child("Frames").children("Item"))
        frames.push_back(item.attribute("Texture").value());
    EXPECT_EQ(frames, (std::vector<std::string>{"Units/Rotor/5", "Units/Rotor/5/1", "Units/Rotor/5/2"}));

    Baked running =
        BakeShape("directions 16\nmotion 2 running\nbox 1 0.1 0.05 at 0 0 0.5 turn 90*frame\n", "Units/Rotor", pool);
    ASSERT_TRUE(model.load_string(running.files[0].bytes.c_str()));
    states = model.child("Model").child("Object").child("Object");
    EXPECT_STREQ(states.child("Object").child("TextureAnimation").attribute("Enabled").value(), "true");
    EXPECT_THROW(BakeShape("directions 16\nmotion 1\nbox 1 1 1\n", "Units/Rotor", pool), std::runtime_error);
}

// Modules read their states' angles as screen angles: each is the angle that its picture is drawn at.
TEST(ShapeBake, ScreenAnglesAreThoseThePicturesAreDrawnAt) {
    ThreadPool pool(2);
    Baked baked =
        BakeShape("directions 16\nangles screen\nstates States\nbox 1 0.5 0.5 at 0 0 0.25\n", "Units/M", pool);
    ASSERT_EQ(baked.files.size(), 1u);
    pugi::xml_document model;
    ASSERT_TRUE(model.load_string(baked.files[0].bytes.c_str()));
    int direction = 0;
    for (pugi::xml_node state : model.child("Model").child("IsometricStates").children("Item")) {
        EXPECT_NEAR(state.attribute("Angle").as_double(), DirectionScreenAngle(direction), 1e-6);
        ++direction;
    }
    EXPECT_EQ(direction, 16);
    EXPECT_NEAR(DirectionScreenAngle(2), std::atan(0.6), 1e-6);
}

// `scale` grows the game's pictures with their mounts and points, and `outline` rings them in a dark rim; the menu
// picture keeps its asked size and has no rim.
TEST(ShapeBake, ScaleAndOutlineShapeTheGamesPicturesNotTheMenu) {
    ThreadPool pool(2);
    const std::string body =
        "footprint 1 1\nmenu 100\nbox 0.6 0.6 0.6 at 0 0 0.3 material hull\n"
        "point mount1 0 0 0.6\npoint Muzzle 0.3 0 0.3\n";
    Baked plain = BakeShape(body, "Units/P", pool);
    Baked bold = BakeShape("scale 1.5\noutline 2\n" + body, "Units/P", pool);
    ASSERT_EQ(plain.pictures.size(), 2u);
    ASSERT_EQ(bold.pictures.size(), 2u);

    auto item = [](const Baked& baked, pugi::xml_document& model) {
        EXPECT_TRUE(model.load_string(baked.files[0].bytes.c_str()));
        return model.child("Model").child("IsometricStates").child("Item");
    };
    pugi::xml_document plain_model, bold_model;
    pugi::xml_node plain_item = item(plain, plain_model), bold_item = item(bold, bold_model);
    const double plain_mount = plain_item.child("MountPositions").child("Item").attribute("Y").as_double();
    EXPECT_NEAR(bold_item.child("MountPositions").child("Item").attribute("Y").as_double(), 1.5 * plain_mount, 0.02);
    float muzzle_x = 0, muzzle_y = 0, bold_x = 0, bold_y = 0;
    std::sscanf(plain_item.child("Points").attribute("Muzzle").value(), "%f %f", &muzzle_x, &muzzle_y);
    std::sscanf(bold_item.child("Points").attribute("Muzzle").value(), "%f %f", &bold_x, &bold_y);
    EXPECT_NEAR(bold_x, 1.5f * muzzle_x, 0.02f);
    EXPECT_NEAR(bold_y, 1.5f * muzzle_y, 0.02f);

    const Image& small = plain.pictures[0].image;
    const Image& large = bold.pictures[0].image;
    EXPECT_NEAR(large.width, 1.5 * (small.width - 4) + 8, 2);
    // The menu pictures are alike: the larger side is the asked size either way, and the rim is the game's alone.
    EXPECT_EQ(bold.pictures[1].image.width, plain.pictures[1].image.width);
    EXPECT_EQ(bold.pictures[1].image.pixels, plain.pictures[1].image.pixels);

    // Along the middle row from the left: the first covered pixel of the bold picture is the dark rim, and the box
    // starts about two pixels further in.
    const int row = bold.pictures[0].hot_spot[1] - 10;
    int first = -1;
    for (int x = 0; x < large.width && first < 0; ++x)
        if (large.At(x, row)[3] > 200) first = x;
    ASSERT_GE(first, 0);
    EXPECT_LT(large.At(first, row)[0], 60);
    EXPECT_GT(large.At(first + 4, row)[0], 120);
}

}  // namespace
}  // namespace bake
