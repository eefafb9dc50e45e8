/*
 * Turns an angle step by step towards a target and shows the matching direction child. A turn
 * request stores a target, Update moves the angle by speed times frame time, and each step goes
 * through SetAngle, which first stores the angle and then reports it. In the isometric setup the
 * storing step runs the AngleState switches, which record the child now shown, and the report then
 * reads that record. This order matters, because the lean is measured from the state just chosen.
 */
#include "game/world/entity/Rotation.h"

#include <cmath>
#include <numbers>

#include "zun/animation/CustomUpdate.h"
#include "zun/core/Debug.h"
#include "zun/math/Vector.h"

namespace game {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;
// Only units drawn with more directions than this lean while they drive.
constexpr std::size_t kLeaningStatesAbove = 8;

double Sign(double value) {
    return value > 0 ? 1.0 : (value < 0 ? -1.0 : 0.0);
}

}  // namespace

Service_Rotation::Service_Rotation(double speed, Callbacks callbacks)
    : IService(std::string(kName)), speed_(speed), callbacks_(std::move(callbacks)) {
    // A speed of 0 is accepted for things that are only set at once with SetAngle; SetTargetAngle
    // asks for more than 0.
    zun::Assert(speed_ >= 0, "a rotation speed is at least 0");
    if (callbacks_.OnAngleChange)
        on_angle_change_ =
            std::make_shared<const std::function<void(double, double, bool)>>(std::move(callbacks_.OnAngleChange));
}

std::vector<double> Service_Rotation::GetAngles() const {
    return callbacks_.GetAngles ? callbacks_.GetAngles() : std::vector<double>{};
}

void Service_Rotation::RotateTo(double angle) {
    SetTargetAngle(angle);
}

void Service_Rotation::RotateBy(double angle) {
    // Both values are needed: the wrapped target is where the turn ends, the signed change is how
    // far it still has to go. From angle 1, RotateBy(7) gives the target 8 - 6.283 = 1.717 but
    // still turns by 7, more than a full circle.
    SetTargetAngle(GetAngle() + angle, angle);
}

double Service_Rotation::GetAngle() const {
    return callbacks_.GetAngle ? callbacks_.GetAngle() : 0.0;
}

void Service_Rotation::SetAngle(double angle, bool movement) {
    const double previous = GetAngle();
    const double wrapped = zun::NormalizeAngle(angle);
    if (callbacks_.SetAngle) callbacks_.SetAngle(wrapped, previous);
    if (on_angle_change_) {
        // This copy keeps the function alive while it runs, even if the handler drops the service.
        // Nothing of the service may be touched after the call, which is why SetAngle is also the
        // last step in Update.
        std::shared_ptr<const std::function<void(double, double, bool)>> report = on_angle_change_;
        (*report)(previous, wrapped, movement);
    }
}

zun::ObjectPtr Service_Rotation::GetState() const {
    return callbacks_.GetState ? callbacks_.GetState() : nullptr;
}

void Service_Rotation::SetTargetAngle(std::optional<double> target, std::optional<double> change) {
    zun::Assert(speed_ > 0, "turning needs a speed above 0");
    const bool was_turning = target_.has_value();
    target_ = target ? std::optional<double>(zun::NormalizeAngle(*target)) : std::nullopt;
    target_change_ = change;
    // Reports only a real start or stop. A new target during a turn replaces the old one silently.
    if (target_.has_value() != was_turning && callbacks_.OnTurningChange) callbacks_.OnTurningChange(!was_turning);
}

void Service_Rotation::Update(double dt) {
    if (!target_) return;
    double distance = 0;
    if (target_change_) {
        distance = *target_change_;
    } else {
        distance = *target_ - GetAngle();
        // Takes the shorter way across zero. From 6.0 to 0.2 the plain difference is -5.8, which
        // becomes -5.8 + 6.283 = 0.483, a small forward turn.
        if (std::abs(distance) > kPi) distance -= kTwoPi * Sign(distance);
    }
    const double step = speed_ * dt;
    if (step >= std::abs(distance)) {
        const double target = *target_;
        // The turn is closed before any callback runs, so a handler that starts a new turn from
        // the angle report does not have it wiped here.
        target_.reset();
        target_change_.reset();
        if (callbacks_.OnTurningChange) callbacks_.OnTurningChange(false);
        // Sets the stored target instead of adding the last step, so rounding from many frames
        // does not remain in the final angle.
        SetAngle(target);
        return;
    }
    const double offset = step * Sign(distance);
    if (target_change_) *target_change_ -= offset;
    SetAngle(GetAngle() + offset);
}

// No switch is called here. The children keep their state until the first SetAngle, which switches
// the nearest one on and has no old one to switch off.
AngleState::AngleState(std::map<double, Switch> states) : states_(std::move(states)) {
    zun::Assert(!states_.empty(), "an angle state needs states");
    SetAngles();
}

void AngleState::SetAngles() {
    angles_.clear();
    for (const auto& [angle, state] : states_) angles_.push_back(angle);
}

void AngleState::SetAngle(double angle) {
    angle_ = angle;
    UpdateCurrentState();
}

double AngleState::FindNearestState() const {
    std::optional<double> best;
    double best_distance = 0;
    for (double state : angles_) {
        double distance = std::abs(angle_ - state);
        // Measures around the circle. At 6.109 (350 degrees) the state 0 is 6.283 - 6.109 = 0.174
        // away and so beats a state at 5.882 (337 degrees), which is 0.227 away.
        if (distance > kPi) distance = kTwoPi - distance;
        // Ascending keys: a later state wins only when strictly nearer, so ties go to the smaller angle.
        if (!best || distance < best_distance) {
            best = state;
            best_distance = distance;
        }
    }
    zun::Assert(best.has_value(), "no direction state found");
    return best.value_or(0.0);
}

void AngleState::UpdateCurrentState() {
    if (states_.empty()) return;
    const double nearest = FindNearestState();
    // Exact comparison works because both values are copies of map keys, not computed angles.
    if (state_angle_ && *state_angle_ == nearest) return;
    if (state_angle_) {
        auto off = states_.at(*state_angle_);
        if (off) off(false);
    }
    state_angle_ = nearest;
    auto on = states_.at(nearest);
    if (on) on(true);
}

std::shared_ptr<Service_Rotation> AddIsometricObjectRotationService(
    IComponent& component, zun::Object& object, double speed, const std::vector<RotationStateRecord>& states,
    std::function<void(double, double)> on_angle_change) {
    // Shared by the switches and the service; the children are held weakly, since the service may outlive them.
    struct Shown {
        zun::WeakObject child;
        double angle = 0;
    };
    auto shown = std::make_shared<Shown>();
    std::map<double, AngleState::Switch> switches;
    for (const RotationStateRecord& record : states) {
        zun::WeakObject child = object.GetChild(record.child_path);
        zun::Assert(!child.expired(), "a direction state names a child that is not there");
        switches[record.angle] = [shown, child, angle = record.angle, callback = record.callback](bool enabled) {
            if (zun::ObjectPtr state = child.lock()) {
                state->UpdateSwitch().Set(enabled);
                state->RenderSwitch().Set(enabled);
                state->InputSwitch().Set(enabled);
                // Only switching on writes the record. As the old state goes off before the new
                // one comes on, the record ends up naming the new child.
                if (enabled) {
                    shown->child = state;
                    shown->angle = angle;
                }
            }
            if (callback) callback();
        };
    }
    auto angle_state = std::make_shared<AngleState>(std::move(switches));
    const bool leans = states.size() > kLeaningStatesAbove;
    // The turning update runs only while a turn is under way; most turrets and platforms stand still most frames.
    std::shared_ptr<zun::CustomUpdate> update = object.AddComponent<zun::CustomUpdate>("Rotation");
    update->SetEnabled(false);

    auto service = std::make_shared<Service_Rotation>(
        speed, Service_Rotation::Callbacks{
                   .GetAngles = [angle_state] { return angle_state->GetAngles(); },
                   .GetAngle = [angle_state] { return angle_state->GetAngle(); },
                   .SetAngle = [angle_state](double angle, double /*previous*/) { angle_state->SetAngle(angle); },
                   .GetState = [shown] { return shown->child.lock(); },
                   .OnAngleChange =
                       [shown, leans, on_angle_change](double previous, double angle, bool movement) {
                           // With the state at 0.384 (22 degrees) and the angle at 0.45, the
                           // deviation is 0.066.
                           const double delta = angle - shown->angle;
                           if (movement && leans) {
                               if (zun::ObjectPtr state = shown->child.lock()) {
                                   state->SetAngle(0);
                                   state->SetAngle(delta);
                               }
                           }
                           if (on_angle_change) on_angle_change(previous, delta);
                       },
                   .OnTurningChange =
                       [weak = std::weak_ptr<zun::CustomUpdate>(update)](bool turning) {
                           if (auto held = weak.lock()) held->SetEnabled(turning);
                       },
               });
    // The service may leave its component while the object still updates: the update holds it weakly.
    update->Set([weak = std::weak_ptr<Service_Rotation>(service)](double dt) {
        if (auto held = weak.lock()) held->Update(dt);
    });
    component.AddService(service);
    // Runs after the service is added, and on_angle_change already fires here, before the caller
    // has received the returned pointer.
    service->SetAngle(0);
    return service;
}

}  // namespace game
