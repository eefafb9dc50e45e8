// Scrolling lists by finger or mouse. `Scrolling` makes a scene object draggable along one or both axes between limits
// worked out from the content's size and the visible window; a released drag glides on and pulls back from the
// limits. The build menu's platform list and the modules grid scroll with it. Its owner (the screen) keeps it and
// tells it when a drag starts and ends; the frame step hangs on the scrolled object as the update "Scrolling", and
// either may go first. `ScrollSpatial` is the script of a pressable plane that only relays presses and releases to its
// owner's callbacks (the unit design screen's swipe).
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class ScrollSpatial : public zun::Script {
public:
    using Callback = std::function<void(zun::Vector position)>;
    void SetOnDown(Callback callback) { on_down_impl_ = std::move(callback); }
    void SetOnUp(Callback callback) { on_up_impl_ = std::move(callback); }
    // The owner calls OnDown for a press on the plane and OnUp for every release.
    void OnDown(zun::Vector position);
    void OnUp(zun::Vector position);

private:
    Callback on_down_impl_;
    Callback on_up_impl_;
};

class Scrolling : public std::enable_shared_from_this<Scrolling> {
public:
    static constexpr const char* kUpdateName = "Scrolling";
    static constexpr const char* kGlideName = "InertiaComponent";
    // The shortest glide, in seconds.
    static constexpr double kMinAnimationDuration = 0.5;

    struct Options {
        bool x_axis = true;
        bool y_axis = false;
        zun::Vector content_size;  // only the enabled axes' parts matter
        zun::Vector visible_size;
        double inertia_multiplier = 0;  // seconds of travel at the release speed; 0: no glide
        double inertia_duration = 1;    // seconds, before a limit shortens it
        bool pulling = false;           // follows the finger past the limits and comes back on release
    };
    struct Borders {
        double left = 0, right = 0, top = 0, bottom = 0;
    };

    // Computes the limits from the object's position now and adds the update "Scrolling" to it; removing that update
    // ends the scrolling. The update holds this weakly: the owner keeps it.
    static std::shared_ptr<Scrolling> Create(zun::Object& object, Options options);

    // True when a press lands on the content, false on release.
    void SetDraggingMode(bool dragging);
    bool IsDraggingMode() const { return scrolling_enabled_ && dragging_; }
    // Off: no drag followed, no glide started; a drag under way ends where it is.
    void SetEnabled(bool enabled);
    bool IsScrollingEnabled() const { return scrolling_enabled_; }

    const Borders& GetBorders() const { return borders_; }
    zun::Vector CheckBorders(zun::Vector position) const;
    // The frame step, with the mouse position now.
    void Step(double dt, zun::Vector mouse);

private:
    Scrolling(zun::Object& object, Options options);
    void StartKineticMovementAnimation(zun::Vector start, zun::Vector finish, std::optional<double> duration);
    void RemoveInertiaComponent();
    // The position with its y taken from `borders` while the x axis scrolls, then its x while the y axis does.
    zun::Vector SetBordersInsteadPosition(zun::Vector position, zun::Vector borders) const;

    zun::WeakObject object_;
    Options options_;
    Borders borders_;
    zun::Vector initial_object_position_;
    zun::Vector difference_between_object_and_mouse_position_;
    std::optional<zun::Vector> previous_mouse_position_;
    bool dragging_ = false;
    bool scrolling_enabled_ = true;
};

}  // namespace game
