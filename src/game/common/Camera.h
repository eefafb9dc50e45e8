// The camera of a base: the script of the object "BaseCamera", under whose child "CameraAttachments" hangs the whole
// world (grid, units, background), so that moving and scaling the camera object pans and zooms it. It turns the
// player's gestures into motion: a one-finger drag pans with a short catch-up, a released drag glides on and slows, two
// fingers pinch-zoom about their midpoint, the wheel zooms in steps, and the view never leaves the area of the model's
// "AreaSizeX" by "AreaSizeY". Scripted moves glide to a point (`PanTo`) or jolt the world (`Shake`).
//
// Coordinates are those of the design screen S. The camera position C is the object's position P less S / 2: C = 0 puts
// the world origin at the screen centre. The model's keys are read again on every use.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "zun/animation/Easing.h"
#include "zun/data/DataStorage.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"
#include "zun/scene/Switch.h"

namespace game {

// One tracked input cursor of the camera: where it was last pressed and released.
class CameraCursor {
public:
    explicit CameraCursor(int index) : index_(index) {}

    int GetIndex() const { return index_; }
    // The cursor's position now, from the input system.
    zun::Vector GetPosition() const;
    bool IsPressed() const { return down_position_ && !up_position_; }
    // Nothing before the first press; else the release (or, while pressed, the current) position less the press one.
    std::optional<zun::Vector> GetDragOffset() const;
    std::optional<zun::Vector> GetDownPosition() const { return down_position_; }
    void OnDown(zun::Vector position);
    void OnUp(zun::Vector position) { up_position_ = position; }
    // Makes the press start from here (a pinch that turns back into a drag).
    void MoveDownPosition(zun::Vector position) { down_position_ = position; }

private:
    int index_;
    std::optional<zun::Vector> down_position_;
    std::optional<zun::Vector> up_position_;
};

class Camera : public zun::Script {
public:
    static constexpr const char* kAttachmentsName = "CameraAttachments";
    static constexpr const char* kPanName = "Pan";
    static constexpr const char* kShakeName = "ShakeAnimation";

    // The easing of a pan: "Linear" with "In", or "Quadratic" with "In", "Out" or "InOut".
    enum class PanEasing { Linear, Quadratic };
    enum class PanAcceleration { In, Out, InOut };

    void Init(zun::Object& object) override;

    void AttachObject(zun::Object& object);
    zun::Object* GetAttachments() const { return attachments_.get(); }

    // Gestures, forwarded by the base: a press only over the base, every release and every wheel turn.
    void OnCursorDown(int cursor, zun::Vector position);
    void OnCursorUp(int cursor, zun::Vector position);
    // Steps; positive zooms in. Works also while the camera is disabled.
    void OnMouseWheel(double steps);
    void OnUpdate(double dt);

    // A disabled camera follows no gesture and does not glide; presses and releases are still recorded.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool GetEnabled() const { return enabled_; }

    zun::Vector GetPosition() const;
    // Sets C without clamping.
    void SetPosition(zun::Vector position);
    zun::Vector ClampPositionToAreaBoundaries(zun::Vector position) const;
    // The smallest uniform scale at least `scale` at which the area covers the screen.
    zun::Scale ClampScaleToAreaBoundaries(zun::Scale scale) const;

    // Glides to centre the world point `position` (attachment units at scale 1) at `scale`, unclamped, over `time`
    // seconds, with the camera disabled and its input locked meanwhile. Without a time nothing moves and `on_finish`
    // runs at once. A pan started during another takes over: the camera ends as it was before the first one.
    void PanTo(zun::Vector position, zun::Scale scale, std::optional<double> time, PanEasing easing = PanEasing::Linear,
               PanAcceleration acceleration = PanAcceleration::In, std::function<void()> on_finish = {});
    // Jolts "CameraAttachments" with `intensity` decaying random offsets of up to `strength` units; a new shake first
    // puts the attachments back where the last one began. Its keys come ever more slowly: k·h² seconds apart, h being
    // duration / intensity.
    void Shake(int intensity, int strength, double duration);

    // The eased value between `from` and `to` at progress u.
    static double Ease(PanEasing easing, PanAcceleration acceleration, double from, double to, double u);

    // For tests and the demo.
    std::optional<zun::Vector> GetMovementSpeed() const { return movement_speed_; }
    void SetMovementSpeed(std::optional<zun::Vector> speed) { movement_speed_ = speed; }
    const CameraCursor& GetCursor(int index) const { return cursors_[index]; }

private:
    const zun::DataStorage& Settings() const;
    zun::Vector GetAreaSize() const;
    zun::Vector ClampPositionAtScale(zun::Vector position, zun::Scale scale) const;
    // The configured zoom limits; the current scale where the model has none.
    zun::Scale ClampToZoomLimits(zun::Scale scale) const;
    void StepMovement(double dt);
    void StepPinch(double dt);
    void FinishPan(std::uint64_t pan);

    zun::Object* camera_ = nullptr;
    zun::ObjectPtr attachments_;
    zun::DataPtr empty_settings_;
    bool enabled_ = true;
    CameraCursor cursors_[2] = {CameraCursor(0), CameraCursor(1)};
    zun::Vector position_on_first_cursor_down_;
    std::optional<zun::Vector> position_on_second_cursor_down_;
    std::optional<zun::Scale> scale_on_second_cursor_down_;
    std::optional<double> distance_between_cursors_on_second_cursor_down_;
    zun::Vector move_offset_;
    zun::Vector scale_offset_;
    std::optional<zun::Vector> movement_speed_;
    zun::Vector start_position_;

    // What a running pan must give back when it ends: the flag that the first of a chain of pans found, and its lock.
    struct RunningPan {
        std::uint64_t id = 0;
        bool enabled_before = true;
        zun::SwitchLock input_lock;
    };
    std::optional<RunningPan> pan_;
    std::uint64_t pans_started_ = 0;
};

}  // namespace game
