// Units and modules turn through a full circle but are drawn with a few pre-made direction pictures, each a child of
// the platform or module object. `Service_Rotation` ("Rotation") holds the angle through callbacks, turns towards a
// target at a fixed rate, sets angles at once and reports every change; `AngleState` keeps exactly the direction state
// nearest to the current angle switched on; `AddIsometricObjectRotationService` builds both over an object whose
// children are the direction states. Angles are radians; only setting an angle wraps it into one turn, while
// remaining turns and lean deltas are signed.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/Entity.h"
#include "zun/scene/Object.h"

namespace game {

class Service_Rotation : public IService {
public:
    static constexpr std::string_view kName = "Rotation";

    struct Callbacks {
        std::function<std::vector<double>()> GetAngles;
        std::function<double()> GetAngle;
        std::function<void(double angle, double previous)> SetAngle;
        // The direction-state child now shown.
        std::function<zun::ObjectPtr()> GetState;
        // After every change; movement is true only for the path-moving system's steps.
        std::function<void(double previous, double angle, bool movement)> OnAngleChange;
        // When a turn starts or ends: the frame's update is needed only while turning.
        std::function<void(bool turning)> OnTurningChange;
    };

    // Speed in radians per second, at least 0.
    Service_Rotation(double speed, Callbacks callbacks);

    std::vector<double> GetAngles() const;
    // Turns the shortest way.
    void RotateTo(double angle);
    // Turns by exactly this much, that way, even past half a turn.
    void RotateBy(double angle);
    double GetAngle() const;
    // At once, wrapped into one turn; a running turn goes on.
    void SetAngle(double angle, bool movement = false);
    zun::ObjectPtr GetState() const;
    bool IsRotating() const { return target_.has_value(); }
    double GetSpeed() const { return speed_; }

    // The turn of one frame (seconds); the factory calls it from the object's update "Rotation".
    void Update(double dt);

private:
    void SetTargetAngle(std::optional<double> target, std::optional<double> change = std::nullopt);

    double speed_;
    Callbacks callbacks_;
    // The change report, shared so that a call can hold it cheaply: a handler may remove the service meanwhile.
    std::shared_ptr<const std::function<void(double, double, bool)>> on_angle_change_;
    std::optional<double> target_;
    // The remaining signed turn of RotateBy.
    std::optional<double> target_change_;
};

// One switch per direction state, keyed by the state's angle; the nearest state to the angle is on, the others off.
class AngleState {
public:
    using Switch = std::function<void(bool enabled)>;
    explicit AngleState(std::map<double, Switch> states);

    const std::vector<double>& GetAngles() const { return angles_; }
    double GetAngle() const { return angle_; }
    // Switches the old state off, then the new one on, when the nearest state changes.
    void SetAngle(double angle);
    void ChangeAngleBy(double delta) { SetAngle(angle_ + delta); }
    std::optional<double> GetStateAngle() const { return state_angle_; }

private:
    // The angle list: the states' angles, ascending.
    void SetAngles();
    void UpdateCurrentState();
    // On equal distances the smaller angle wins.
    double FindNearestState() const;

    double angle_ = 0;
    std::map<double, Switch> states_;
    std::vector<double> angles_;
    std::optional<double> state_angle_;
};

struct RotationStateRecord {
    double angle = 0;
    // Relative to the object, as "Visual->States->2".
    std::string child_path;
    // Runs when the state switches on and when it switches off.
    std::function<void()> callback;
};

// Builds the rotation of `object` over its direction-state children, adds the service to the component and shows
// the state nearest to 0. On a driving unit with more than 8 states the shown picture leans by the angle's deviation
// from its state. `on_angle_change` gets (previous angle, that deviation).
std::shared_ptr<Service_Rotation> AddIsometricObjectRotationService(
    IComponent& component, zun::Object& object, double speed, const std::vector<RotationStateRecord>& states,
    std::function<void(double previous, double delta)> on_angle_change = {});

}  // namespace game
