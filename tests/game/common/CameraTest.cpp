/*
 * Checks the camera's drag, glide, pinch, wheel zoom, pan and shake against positions worked out
 * by hand. Make writes a model with the wanted attributes, creates an object from it and returns
 * its Camera script. Press and Release put the cursor in place and then call the camera directly,
 * while moves go through the input system and are acted on in the next frame. The tests read the
 * resulting screen position and scale from object_, which belongs to the camera made last.
 */
#include "game/common/Camera.h"

#include <cmath>

#include "game/common/CommonFixture.h"
#include "zun/animation/KeyChanger.h"
#include "zun/scene/Application.h"

namespace game {
namespace {

using Kind = zun::InputEvent::Kind;

class CameraTest : public testing::CommonTest {
protected:
    // A camera over an area of `area`, on a screen of 2048 x 1536, with the given extra attributes.
    Camera& Make(std::string attributes = "", zun::Vector area = {20000, 20000}) {
        // Models are read once: each camera gets a model of its own.
        std::string path = "Test/Camera" + std::to_string(++made_);
        WriteModel(path, "<Object Script=\"Camera\" AreaSizeX=\"" + std::to_string(int(area.x)) + "\" AreaSizeY=\"" +
                             std::to_string(int(area.y)) + "\" " + attributes +
                             "><Object Name=\"CameraAttachments\"/></Object>");
        zun::Object& root = Root();
        object_ = zun::CreateObject(path);
        object_->AttachTo(root);
        return *object_->GetScript<Camera>();
    }
    // The cursor is placed first, so that the input system already has the position when the
    // camera is told of the press. The frame this costs is 1e-9 s long and moves nothing
    // noticeable.
    void Press(Camera& camera, int cursor, zun::Vector position) {
        PlaceCursor(cursor, position);
        camera.OnCursorDown(cursor, position);
    }
    void Release(Camera& camera, int cursor, zun::Vector position) {
        PlaceCursor(cursor, position);
        camera.OnCursorUp(cursor, position);
    }

    zun::ObjectPtr object_;
    int made_ = 0;
};

constexpr const char* kDrag =
    "X=\"0\" Y=\"0\" MinScale=\"0.5\" MaxScale=\"4\" TimeToOvertakeTargetPositionDuringDrag=\"0.1\" "
    "TimeToOvertakeTargetScaleDuringZoom=\"0\" InertialMovementDecelerationFactor=\"2\"";

TEST_F(CameraTest, DragClosesItsShareOfTheGapAndNeverOvershoots) {
    Camera& camera = Make(kDrag);
    Press(camera, 0, {1000, 700});
    MoveCursor(0, {1100, 700}, 0.05);
    // A frame of half the 0.1 s catch-up time closes half of the gap of 100.
    EXPECT_DOUBLE_EQ(camera.GetPosition().x, 50);
    MoveCursor(0, {1100, 700}, 0.1);  // a frame as long as the catch-up closes the gap exactly
    EXPECT_DOUBLE_EQ(camera.GetPosition().x, 100);
    MoveCursor(0, {1100, 700}, 0.1);
    EXPECT_DOUBLE_EQ(camera.GetPosition().x, 100);
    EXPECT_DOUBLE_EQ(camera.GetPosition().y, 0);
}

TEST_F(CameraTest, ReleasedDragGlidesAndBrakes) {
    Camera& camera = Make(kDrag);
    camera.SetMovementSpeed(zun::Vector{300, 0});
    Frames(1, 0.1);
    // 300 * 0.1 = 30 is covered at the old speed, then the speed loses 2 * 0.1 of itself: 300 *
    // 0.8 = 240.
    EXPECT_DOUBLE_EQ(camera.GetPosition().x, 30);
    EXPECT_DOUBLE_EQ(camera.GetMovementSpeed()->x, 240);

    // Below one unit a second it moves once more and stops.
    camera.SetMovementSpeed(zun::Vector{0.5, 0});
    double before = camera.GetPosition().x;
    Frames(1, 0.1);
    EXPECT_NEAR(camera.GetPosition().x, before + 0.05, 1e-9);
    EXPECT_EQ(*camera.GetMovementSpeed(), zun::Vector{});

    // A disabled camera does not glide, and resumes when enabled.
    camera.SetMovementSpeed(zun::Vector{300, 0});
    camera.SetEnabled(false);
    before = camera.GetPosition().x;
    Frames(3, 0.1);
    EXPECT_DOUBLE_EQ(camera.GetPosition().x, before);
    camera.SetEnabled(true);
    Frames(1, 0.1);
    EXPECT_GT(camera.GetPosition().x, before);
}

TEST_F(CameraTest, TapLeavesNoGlideAndLiftingOneFingerOfAPinchDoesNotJump) {
    Camera& camera = Make(kDrag);
    Press(camera, 0, {500, 500});
    Frames(2, 0.05);
    Release(camera, 0, {500, 500});
    Frames(2, 0.05);
    EXPECT_EQ(camera.GetPosition(), zun::Vector{});
    // After a tap the speed is present and zero, whereas it is absent while a finger is still
    // down, as the pinch below shows; hence the check before the dereference.
    ASSERT_TRUE(camera.GetMovementSpeed());
    EXPECT_EQ(*camera.GetMovementSpeed(), zun::Vector{});

    Press(camera, 0, {500, 500});
    Press(camera, 1, {700, 500});
    Frames(2, 0.05);
    zun::Vector at_lift = camera.GetPosition();
    Release(camera, 1, {700, 500});
    EXPECT_FALSE(camera.GetMovementSpeed());
    Frames(3, 0.05);
    // The midpoint was (600, 500) and the finger left is at (500, 500). The drag has to start
    // afresh from that finger, or the camera would slide 100 to the left.
    EXPECT_EQ(camera.GetPosition(), at_lift);
}

TEST_F(CameraTest, PinchDoublesTheScaleAndKeepsThePointUnderTheFingers) {
    Camera& camera = Make(kDrag);
    zun::Vector midpoint{1200, 900};
    // The world point under the midpoint before the pinch.
    auto world_under = [&](zun::Vector point) { return (point - object_->GetPosition()) / object_->GetScale().x; };
    zun::Vector world = world_under(midpoint);
    Press(camera, 0, midpoint - zun::Vector{100, 0});
    Press(camera, 1, midpoint + zun::Vector{100, 0});
    // The fingers go from 200 to 400 apart, a ratio of 2. Both moves are queued before one frame
    // runs, and with a zoom time of 0 that frame brings the whole change.
    Push(Kind::MouseMove, 0, midpoint - zun::Vector{200, 0});
    Push(Kind::MouseMove, 1, midpoint + zun::Vector{200, 0});
    Frames(1, 0.05);
    EXPECT_DOUBLE_EQ(object_->GetScale().x, 2);
    EXPECT_DOUBLE_EQ(object_->GetScale().y, 2);
    zun::Vector shown = object_->GetPosition() + world * object_->GetScale().x;
    EXPECT_NEAR(shown.x, midpoint.x, 1e-9);
    EXPECT_NEAR(shown.y, midpoint.y, 1e-9);
}

// Two fingers on one point are 0 apart, so a ratio of distances has nothing to divide by. The
// scale stays 1 and only the midpoint's move from 800 to 950 counts.
TEST_F(CameraTest, PinchFromOnePointDragsWithoutZooming) {
    Camera& camera = Make(kDrag);
    Press(camera, 0, {800, 800});
    Press(camera, 1, {800, 800});
    Push(Kind::MouseMove, 0, {900, 800});
    Push(Kind::MouseMove, 1, {1000, 800});
    Frames(3, 0.05);
    EXPECT_DOUBLE_EQ(object_->GetScale().x, 1);
    EXPECT_FALSE(std::isnan(camera.GetPosition().x));
    EXPECT_GT(camera.GetPosition().x, 0);
}

TEST_F(CameraTest, WheelStepsWithinTheLimitsAndNeverBelowTheArea) {
    // An area of 4096 x 2048 on a 2048 x 1536 screen needs a scale of 0.75 to cover it.
    Camera& camera = Make("MinScale=\"0.25\" MaxScale=\"1.15\"", {4096, 2048});
    EXPECT_DOUBLE_EQ(object_->GetScale().x, 1);
    camera.OnMouseWheel(1);
    EXPECT_DOUBLE_EQ(object_->GetScale().x, 1.1);
    camera.OnMouseWheel(1);
    EXPECT_DOUBLE_EQ(object_->GetScale().x, 1.15);
    camera.SetEnabled(false);
    camera.OnMouseWheel(-10);
    EXPECT_DOUBLE_EQ(object_->GetScale().x, 0.75);
    EXPECT_DOUBLE_EQ(object_->GetScale().y, 0.75);
}

TEST_F(CameraTest, StartsOnTheNearestEdge) {
    // At scale 1 the area 4096 x 2048 lets C go 1024 either way in x and 256 in y.
    struct Case {
        std::string attributes;
        zun::Vector expected;
    };
    for (const Case& c : {Case{"X=\"5000\" Y=\"-900\"", {1024, -256}}, Case{"", {1000, 256}}}) {
        Camera& camera = Make(c.attributes, {4096, 2048});
        EXPECT_EQ(camera.GetPosition(), c.expected) << c.attributes;
        object_->Detach();
        GetScene().FreeParked();
    }
}

TEST_F(CameraTest, PanEndsOnTheTargetAndGivesBackTheFlag) {
    Camera& camera = Make(kDrag);
    zun::Vector screen = zun::Application::GetScreenOriginalSize();
    bool finished = false;
    camera.SetEnabled(false);
    camera.PanTo({100, 50}, {2, 2}, 1.0, Camera::PanEasing::Linear, Camera::PanAcceleration::In, [&] {
        finished = true;
        // The flag is handed back as it was found, false here, and before the callback runs.
        EXPECT_FALSE(camera.GetEnabled());
    });
    EXPECT_FALSE(object_->IsInputEnabled());
    Frames(30, 0.05);
    EXPECT_TRUE(finished);
    // The target times the scale is taken from the screen's centre: (1024 - 200, 768 - 100) =
    // (824, 668).
    EXPECT_EQ(object_->GetPosition(), zun::Vector(-200, -100) + screen / 2);
    EXPECT_EQ(object_->GetScale(), zun::Scale(2, 2));
    EXPECT_TRUE(object_->IsInputEnabled());
    EXPECT_FALSE(object_->HasComponent<zun::KeyChanger>());

    // A target off the area ends on its edge for that scale.
    Camera& bounded = Make("", {4096, 2048});
    bounded.PanTo({-5000, 0}, {1, 1}, 0.5);
    Frames(20, 0.05);
    // GetPosition has the opposite sign to the target: -5000 would give 5000, which the area
    // limits to (4096 - 2048) / 2 = 1024.
    EXPECT_EQ(bounded.GetPosition(), zun::Vector(1024, 0));
}

TEST_F(CameraTest, PanDuringAPanRestoresWhatTheFirstFound) {
    Camera& camera = Make(kDrag);
    int first = 0, second = 0;
    camera.PanTo({100, 0}, {1, 1}, 1.0, Camera::PanEasing::Linear, Camera::PanAcceleration::In, [&] { ++first; });
    Frames(5, 0.05);
    camera.PanTo({0, 100}, {1, 1}, 0.5, Camera::PanEasing::Quadratic, Camera::PanAcceleration::InOut,
                 [&] { ++second; });
    Frames(30, 0.05);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // A pan turns input off while it runs. If the second pan saved the state it met, it would give
    // back input that is off, so the state found by the first has to be carried over.
    EXPECT_TRUE(camera.GetEnabled());
    EXPECT_TRUE(object_->IsInputEnabled());

    bool at_once = false;
    // Without a duration the callback runs before PanTo returns, and the scale is still 1 at that
    // point though 3 was passed.
    camera.PanTo({500, 500}, {3, 3}, std::nullopt, Camera::PanEasing::Linear, Camera::PanAcceleration::In,
                 [&] { at_once = true; });
    EXPECT_TRUE(at_once);
    EXPECT_EQ(object_->GetScale(), zun::Scale(1, 1));
}

TEST_F(CameraTest, QuadraticInOutCoversAnEighthHalfAndSevenEighths) {
    using E = Camera::PanEasing;
    using A = Camera::PanAcceleration;
    // The first half follows 2t² and the second 1 - 2(1 - t)², so a quarter of the time gives 1/8
    // and three quarters give 7/8, each times 8. Half way, Out gives 1 - 0.5² = 3/4 and In gives
    // 0.5² = 1/4.
    EXPECT_DOUBLE_EQ(Camera::Ease(E::Quadratic, A::InOut, 0, 8, 0.25), 1);
    EXPECT_DOUBLE_EQ(Camera::Ease(E::Quadratic, A::InOut, 0, 8, 0.5), 4);
    EXPECT_DOUBLE_EQ(Camera::Ease(E::Quadratic, A::InOut, 0, 8, 0.75), 7);
    EXPECT_DOUBLE_EQ(Camera::Ease(E::Quadratic, A::InOut, 0, 8, 1), 8);
    EXPECT_DOUBLE_EQ(Camera::Ease(E::Quadratic, A::Out, 0, 8, 0.5), 6);
    EXPECT_DOUBLE_EQ(Camera::Ease(E::Quadratic, A::In, 0, 8, 0.5), 2);
}

TEST_F(CameraTest, ShakeDecaysAndEndsOnItsStart) {
    Camera& camera = Make(kDrag);
    zun::Object& attachments = *camera.GetAttachments();
    attachments.SetPosition({10, 20});
    camera.Shake(10, 30, 0.9);
    // Mid-way through a second shake, the first's displacement is not taken as the new start.
    Frames(3, 0.02);
    camera.Shake(10, 30, 0.9);
    double elapsed = 0;
    double largest = 0;
    while (attachments.GetComponentByName(Camera::kShakeName) && elapsed < 2) {
        Frames(1, 0.01);
        elapsed += 0.01;
        largest = std::max(largest, (attachments.GetPosition() - zun::Vector{10, 20}).Length());
    }
    // 0.9² · 11 / 20 seconds.
    EXPECT_NEAR(elapsed, 0.4455, 0.011);
    // The displacement may reach 30 on both axes at once, so the bound is the diagonal, about
    // 42.4.
    EXPECT_LE(largest, 30 * std::sqrt(2.0) + 1e-9);
    EXPECT_EQ(attachments.GetPosition(), zun::Vector(10, 20));
}

}  // namespace
}  // namespace game
