/*
 * Checks FrameAnimation, which plays a list of picture paths by setting them on the Sprite of its
 * own object. Frames come from code, from a list in a model, or from a folder that the sprite
 * library knows. The tests step the scene by 1/16 s and read the sprite's path after each step.
 * They also cover what happens at the end: holding the last frame, looping, blanking or detaching
 * the object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationFixture.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/render/SpriteLibrary.h"
#include "zun/scene/Sprite.h"

namespace zun::testing {
namespace {

using FrameAnimationTest = AnimationTest;

TEST_F(FrameAnimationTest, PlaysFramesAtItsRateThenFinishesOnce) {
    ObjectPtr object = Attached();
    auto animation = object->AddComponent<FrameAnimation>("Blast");
    animation->SetFrames({"Fx/Blast/0", "Fx/Blast/1", "Fx/Blast/2"});
    animation->SetFPS(8);  // two frames of the scene each
    int finished = 0;
    // Adds 100 so that the final count tells the handlers apart: 1 means that only the second ran,
    // and only once.
    animation->SetOnFinish([&] { finished += 100; });
    animation->SetOnFinish([&] { ++finished; });  // replaces
    // Only the animation was added, so the sprite comes from it, and it shows the first frame
    // before any step.
    ASSERT_NE(object->GetComponent<Sprite>(), nullptr);
    EXPECT_EQ(object->GetComponent<Sprite>()->GetPath(), "Fx/Blast/0");
    std::vector<std::string> paths;
    for (int i = 0; i < 7; ++i) {
        Steps(1);
        paths.push_back(object->GetComponent<Sprite>()->GetPath());
    }
    // A frame lasts 0.125 s, so the path changes on steps 2 and 4. The animation finishes on step
    // 6, at 0.375 s, and keeps the last frame; the seventh step must not report a second finish.
    EXPECT_EQ(paths, (std::vector<std::string>{"Fx/Blast/0", "Fx/Blast/1", "Fx/Blast/1", "Fx/Blast/2", "Fx/Blast/2",
                                               "Fx/Blast/2", "Fx/Blast/2"}));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(animation->IsFinished());

    // Restart plays it again; a frozen one stays on its frame.
    animation->Restart();
    EXPECT_EQ(object->GetComponent<Sprite>()->GetPath(), "Fx/Blast/0");
    animation->SetFrame(1);
    animation->SetEnabled(false);
    // Long enough to play all three frames if it were running, so both the frame and the finish
    // count prove that it stands still.
    Steps(6);
    EXPECT_EQ(object->GetComponent<Sprite>()->GetPath(), "Fx/Blast/1");
    EXPECT_EQ(finished, 1);
}

TEST_F(FrameAnimationTest, CyclicLoopsAndTheDataCanBlankOrDetach) {
    ObjectPtr looping = Attached();
    auto loop = looping->AddComponent<FrameAnimation>("");
    loop->SetFrames({"A/0", "A/1"});
    // One frame for each step of the scene, so every step changes the picture and the second one
    // wraps back to the first frame.
    loop->SetFPS(16);
    loop->SetCyclic(true);
    std::vector<std::string> paths;
    for (int i = 0; i < 4; ++i) {
        Steps(1);
        paths.push_back(looping->GetComponent<Sprite>()->GetPath());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"A/1", "A/0", "A/1", "A/0"}));
    EXPECT_FALSE(loop->IsFinished());

    ObjectPtr blanked = Attached();
    auto blank = blanked->AddComponent<FrameAnimation>("");
    // A single frame at this rate ends after one step, so one step below finishes both this
    // animation and the detaching one.
    blank->SetFrames({"A/0"});
    blank->SetFPS(16);
    blank->SetBlankAtEnd(true);
    ObjectPtr detached = Attached();
    auto detach = detached->AddComponent<FrameAnimation>("");
    detach->SetFrames({"A/0"});
    detach->SetFPS(16);
    detach->SetDetachOnFinish(true);
    Steps(1);
    // Blanking empties the picture but leaves the object on the scene; detaching takes the object
    // itself off.
    EXPECT_EQ(blanked->GetComponent<Sprite>()->GetPath(), "");
    EXPECT_TRUE(blanked->IsOnScene());
    EXPECT_FALSE(detached->IsOnScene());
}

TEST_F(FrameAnimationTest, AModelListsFramesAndSettings) {
    WriteModel("Fx/Smoke", R"(<Object>
  <SpriteAnimation FPS="16" Cyclic="true"><Frames><Item Texture="B/0"/><Item Texture="B/1"/></Frames></SpriteAnimation>
</Object>)");
    App();
    ObjectPtr object = CreateObject("Fx/Smoke");
    ASSERT_TRUE(object);
    auto* animation = object->GetComponent<FrameAnimation>();
    ASSERT_NE(animation, nullptr);
    // The SpriteAnimation element makes the same class, but it reports the element's name as its
    // type.
    EXPECT_EQ(animation->GetTypeName(), FrameAnimation::kSpriteTypeName);
    EXPECT_EQ(animation->GetFrames(), (std::vector<std::string>{"B/0", "B/1"}));
    object->AttachTo(App().GetGame());
    // Three steps are three frames of a two-frame loop, which ends on index 1.
    Steps(3);
    EXPECT_EQ(object->GetComponent<Sprite>()->GetPath(), "B/1");
}

TEST_F(FrameAnimationTest, APathAsksThePictureLibraryForTheFolderInNumberOrder) {
    std::string sprites = "<Model><Sheets><Item File=\"Sheets/Fx.0.png\" Folder=\"Fx/Boom\" Size=\"64 64\"><Sprites>";
    // The names are deliberately out of order. As text, "10" would come before "2", so only
    // sorting by number gives the expected list, and "Glow" is not a number and must be left out.
    for (const char* name : {"10", "2", "0", "1", "3", "4", "5", "6", "7", "8", "9", "Glow"})
        sprites += "<Item Path=\"Fx/Boom/" + std::string(name) + "\" Rect=\"0 0 4 4\" HotSpot=\"2 2\"/>";
    WriteAsset("Sprites.xml", sprites + "</Sprites></Item></Sheets></Model>");
    WriteModel("Fx/Boom", R"(<Object><SpriteAnimation Path="Fx/Boom" FPS="16" DetachOnFinish="true"/></Object>)");
    // The library must be in place before the object is created, because the folder is turned into
    // frames then: the list is already complete before the object is attached.
    App().SetSprites(std::make_unique<SpriteLibrary>(GetAssetsFolder()));

    ObjectPtr object = CreateObject("Fx/Boom");
    ASSERT_TRUE(object);
    auto* animation = object->GetComponent<FrameAnimation>();
    ASSERT_NE(animation, nullptr);
    std::vector<std::string> expected;
    for (int i = 0; i <= 10; ++i) expected.push_back("Fx/Boom/" + std::to_string(i));
    EXPECT_EQ(animation->GetFrames(), expected);
    object->AttachTo(App().GetGame());
    // Eleven frames at one a step: after ten steps the last, number 10, is showing. It still gets
    // its full time, and the eleventh step ends it and detaches the object.
    Steps(10);
    ASSERT_NE(object->GetComponent<Sprite>(), nullptr);
    EXPECT_EQ(object->GetComponent<Sprite>()->GetPath(), "Fx/Boom/10");
    EXPECT_TRUE(object->IsOnScene());
    Steps(1);
    EXPECT_FALSE(object->IsOnScene());
}

}  // namespace
}  // namespace zun::testing
