/*
 * Moves and zooms a scene object by a drag with one cursor, a pinch with two or the mouse wheel,
 * and keeps it within the area given in its model's settings. Cursor events only record starting
 * values; the per-frame update turns them into a movement offset and a zoom offset, both added to
 * the position at the first press. The last drag speed outlives the release and carries the camera
 * on as a glide. Scale is settled before position, as the position limits depend on it.
 */
#include "game/common/Camera.h"

#include <algorithm>

#include "zun/animation/CustomUpdate.h"
#include "zun/core/Log.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"

namespace game {

ZUN_SCRIPT(Camera)

namespace {

constexpr double kDefaultStart = 1000;
constexpr double kWheelStep = 0.1;
// Below this speed (units a second) a glide stops.
constexpr double kGlideStopSpeed = 1;

zun::Vector ScreenSize() {
    return zun::Application::GetScreenOriginalSize();
}

bool IsZero(zun::Vector v) {
    return v.x == 0 && v.y == 0;
}

}  // namespace

zun::Vector CameraCursor::GetPosition() const {
    return zun::GetApplication().GetInputSystem().GetPosition(index_);
}

// Follows the live cursor while it is down and freezes at the release point afterwards; empty
// before the first press.
std::optional<zun::Vector> CameraCursor::GetDragOffset() const {
    if (!down_position_) return std::nullopt;
    zun::Vector end = up_position_ ? *up_position_ : GetPosition();
    return end - *down_position_;
}

void CameraCursor::OnDown(zun::Vector position) {
    down_position_ = position;
    up_position_.reset();
}

void Camera::Init(zun::Object& object) {
    Script::Init(object);
    camera_ = &object;
    // Without a model every setting falls back to its default: no area bounds, a start at (1000,
    // 1000), and zoom limits that pin the current scale.
    if (!object.GetModel()) empty_settings_ = zun::DataStorage::Create();
    attachments_ = object.GetChild(kAttachmentsName);
    if (!attachments_) {
        zun::LogError("The camera has no " + std::string(kAttachmentsName) + "; one is made");
        attachments_ = zun::Object::Create(kAttachmentsName);
        attachments_->AttachTo(object);
    }
    object.SetScale(ClampScaleToAreaBoundaries(object.GetScale()));
    const zun::DataStorage& settings = Settings();
    zun::Vector start{settings.GetFloat("X", kDefaultStart), settings.GetFloat("Y", kDefaultStart)};
    SetPosition(ClampPositionToAreaBoundaries(start));
    // The update lives on the camera's own object, which owns this script.
    object.AddComponent<zun::CustomUpdate>("CameraUpdate", [this](double dt) { OnUpdate(dt); });
}

const zun::DataStorage& Camera::Settings() const {
    if (zun::ModelPtr model = camera_->GetModel()) return *model->GetData();
    return *empty_settings_;
}

zun::Vector Camera::GetAreaSize() const {
    const zun::DataStorage& settings = Settings();
    return {static_cast<double>(settings.GetInt("AreaSizeX", 0)), static_cast<double>(settings.GetInt("AreaSizeY", 0))};
}

void Camera::AttachObject(zun::Object& object) {
    object.AttachTo(*attachments_);
}

// Positions in this class are measured from the middle of the screen: on a 1000 by 600 screen, an
// object at (500, 300) has position (0, 0).
zun::Vector Camera::GetPosition() const {
    return camera_->GetPosition() - ScreenSize() / 2;
}

void Camera::SetPosition(zun::Vector position) {
    camera_->SetPosition(position + ScreenSize() / 2);
}

// Gives both axes the larger scale and raises it until the area covers the screen. A 1280 by 720
// screen over a 2000 by 1000 area needs 0.64 and 0.72, so 0.72 is the least.
zun::Scale Camera::ClampScaleToAreaBoundaries(zun::Scale scale) const {
    zun::Vector area = GetAreaSize();
    zun::Vector screen = ScreenSize();
    double m = std::max(scale.x, scale.y);
    // An axis without an area size sets no bound.
    if (area.x > 0) m = std::max(m, screen.x / area.x);
    if (area.y > 0) m = std::max(m, screen.y / area.y);
    return {m, m};
}

zun::Vector Camera::ClampPositionToAreaBoundaries(zun::Vector position) const {
    return ClampPositionAtScale(position, camera_->GetScale());
}

zun::Vector Camera::ClampPositionAtScale(zun::Vector position, zun::Scale scale) const {
    zun::Vector area = GetAreaSize();
    zun::Vector screen = ScreenSize();
    // Where the area no longer covers the screen (a pan to a small scale) the limit would be negative: centre there.
    auto clamp_axis = [](double value, double area_size, double scale_part, double screen_size) {
        if (area_size <= 0) return value;
        // Half of what the scaled area has beyond the screen: an area of 2000 on a screen of 1000
        // allows -500 to 500 at scale 1, and just 0 at scale 0.5.
        double limit = std::max(0.0, (area_size * scale_part - screen_size) / 2);
        return std::clamp(value, -limit, limit);
    };
    return {clamp_axis(position.x, area.x, scale.x, screen.x), clamp_axis(position.y, area.y, scale.y, screen.y)};
}

zun::Scale Camera::ClampToZoomLimits(zun::Scale scale) const {
    const zun::DataStorage& settings = Settings();
    zun::Scale current = camera_->GetScale();
    double low = settings.GetFloat("MinScale", current.x);
    double high = settings.GetFloat("MaxScale", current.x);
    // std::clamp needs low <= high. With MinScale 1.5, no MaxScale and a current scale of 1 the
    // pair comes out reversed, and is turned into 1 to 1.5.
    if (high < low) std::swap(low, high);
    return {std::clamp(scale.x, low, high), std::clamp(scale.y, low, high)};
}

void Camera::OnCursorDown(int cursor, zun::Vector position) {
    if (cursor != 0 && cursor != 1) return;
    cursors_[cursor].OnDown(position);
    // A second press starts a pinch but keeps the first drag's base and movement offset, so the
    // drag runs on without a jump.
    if (cursors_[1 - cursor].IsPressed()) {
        position_on_second_cursor_down_ = GetPosition();
        scale_on_second_cursor_down_ = camera_->GetScale();
        distance_between_cursors_on_second_cursor_down_ =
            (cursors_[1].GetPosition() - cursors_[0].GetPosition()).Length();
        scale_offset_ = {};
        return;
    }
    position_on_first_cursor_down_ = GetPosition();
    position_on_second_cursor_down_.reset();
    move_offset_ = {};
    scale_offset_ = {};
}

void Camera::OnCursorUp(int cursor, zun::Vector position) {
    if (cursor != 0 && cursor != 1) return;
    cursors_[cursor].OnUp(position);
    scale_on_second_cursor_down_.reset();
    CameraCursor& other = cursors_[1 - cursor];
    // When no finger stays down, movement_speed_ is left as it is, and StepMovement turns it into
    // the glide.
    if (!other.IsPressed()) return;
    // The pinch becomes a fresh drag with the finger that stays, from where it is: no jump and no glide.
    other.MoveDownPosition(other.GetPosition());
    position_on_first_cursor_down_ = GetPosition();
    position_on_second_cursor_down_.reset();
    movement_speed_.reset();
    distance_between_cursors_on_second_cursor_down_.reset();
    move_offset_ = {};
    scale_offset_ = {};
}

void Camera::OnMouseWheel(double steps) {
    zun::Scale current = camera_->GetScale();
    zun::Scale scale = current + zun::Scale{kWheelStep * steps, kWheelStep * steps};
    // The area bound is applied last and wins over MaxScale, so the screen stays covered.
    camera_->SetScale(ClampScaleToAreaBoundaries(ClampToZoomLimits(scale)));
    SetPosition(ClampPositionToAreaBoundaries(GetPosition()));
}

void Camera::OnUpdate(double dt) {
    if (!enabled_) return;
    // Must run before StepPinch: the camera's position still contains the last frame's scale
    // offset, which StepMovement subtracts to find how far the drag itself has come.
    StepMovement(dt);
    if (cursors_[0].IsPressed() && cursors_[1].IsPressed()) StepPinch(dt);
    // At rest the base is still the one from the last drag; writing it here would pull the camera
    // back there.
    if (IsZero(move_offset_) && IsZero(scale_offset_)) return;
    SetPosition(ClampPositionToAreaBoundaries(position_on_first_cursor_down_ + move_offset_ + scale_offset_));
}

void Camera::StepMovement(double dt) {
    bool first = cursors_[0].IsPressed();
    bool second = cursors_[1].IsPressed();
    if (first || second) {
        zun::Vector drag;
        if (first && second) {
            zun::Vector second_start = position_on_second_cursor_down_.value_or(position_on_first_cursor_down_);
            // Makes the target the mean of what each finger asks for. If the first finger has
            // moved the camera from 0 to 100 when the second lands, this gives (100 + 0 + 100 - 0)
            // / 2 = 100, so nothing jumps.
            drag = (*cursors_[0].GetDragOffset() + *cursors_[1].GetDragOffset() + second_start -
                    position_on_first_cursor_down_) /
                   2;
        } else {
            drag = *cursors_[first ? 0 : 1].GetDragOffset();
        }
        zun::Vector target = position_on_first_cursor_down_ + drag;
        zun::Vector gap = target - (GetPosition() - scale_offset_);
        double catch_up = Settings().GetFloat("TimeToOvertakeTargetPositionDuringDrag", 0);
        zun::Vector step = gap;
        if (catch_up > 0) {
            // Closes the gap over the catch-up time: a gap of 100 with 0.2 s gives a speed of 500
            // and, in a 0.05 s frame, a step of 25. A 0.5 s frame would give 250, so the step is
            // cut to the gap.
            movement_speed_ = gap / catch_up;
            step = *movement_speed_ * dt;
            if (step.Length() > gap.Length()) step = gap;
        }
        move_offset_ += step;
        return;
    }
    if (movement_speed_ && !IsZero(*movement_speed_)) {
        zun::Vector speed = *movement_speed_;
        move_offset_ += speed * dt;
        double braking = Settings().GetFloat("InertialMovementDecelerationFactor", 0);
        // Braking takes a share of the speed each frame: 200 with factor 2 and a 0.05 s frame
        // becomes 180. A share alone would never reach zero, hence the stop speed.
        movement_speed_ = speed.Length() < kGlideStopSpeed ? zun::Vector{} : speed - speed * (braking * dt);
        return;
    }
    // No finger is down and no speed is left; with both offsets cleared, OnUpdate stops writing
    // the position.
    move_offset_ = {};
    scale_offset_ = {};
}

void Camera::StepPinch(double dt) {
    // Two fingers pressed on one point give no starting distance to divide by: the drag goes on, unzoomed.
    if (!scale_on_second_cursor_down_ || !distance_between_cursors_on_second_cursor_down_ ||
        *distance_between_cursors_on_second_cursor_down_ <= 0)
        return;
    double distance = (cursors_[1].GetPosition() - cursors_[0].GetPosition()).Length();
    zun::Scale start_scale = *scale_on_second_cursor_down_;
    // Fingers going from 100 to 150 apart turn a starting scale of 1 into 1.5. With a catch-up
    // time of 0.2 s, a 0.05 s frame covers a quarter of the way, to 1.125.
    zun::Scale pinch = start_scale * (distance / *distance_between_cursors_on_second_cursor_down_);
    zun::Scale current = camera_->GetScale();
    double catch_up = Settings().GetFloat("TimeToOvertakeTargetScaleDuringZoom", 0);
    zun::Scale scale = catch_up > 0 ? current + (pinch - current) * (dt / catch_up) : pinch;
    scale = ClampScaleToAreaBoundaries(ClampToZoomLimits(scale));
    camera_->SetScale(scale);

    zun::Vector focus = (*cursors_[0].GetDownPosition() + *cursors_[1].GetDownPosition()) / 2;
    zun::Vector second_start = position_on_second_cursor_down_.value_or(position_on_first_cursor_down_);
    zun::Vector start_centre = (position_on_first_cursor_down_ + second_start) / 2;
    // Uses the scale after clamping, so the offset stops growing once a zoom limit is reached.
    zun::Vector factor{1 - scale.x / start_scale.x, 1 - scale.y / start_scale.y};
    // Holds the point midway between the two presses in place while the scale changes. On a screen
    // 1000 wide, with that point at 700, the start centre at 0 and a scale from 1 to 1.5, the
    // offset is 200 * -0.5 = -100: the point moves out to 300 from the centre, and the shift
    // brings it back to 200.
    scale_offset_ = (focus - ScreenSize() / 2 - start_centre) * factor;
}

}  // namespace game
