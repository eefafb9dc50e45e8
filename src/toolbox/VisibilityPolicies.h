// Interchangeable ways to show and hide a scene object: at once through its alpha, gradually through an alpha
// animation, or by switching its drawing. An owner holds one policy and asks it whether an object is visible, to make
// it visible or not, and whether a change still runs, without knowing how the change is made. The quest scenes use
// the alpha policy for their close-ups and the render switch for the fades behind them.
#pragma once

#include <functional>
#include <string_view>

#include "zun/scene/Object.h"

namespace toolbox {

class VisibilityPolicy {
public:
    using Finish = std::function<void()>;
    virtual ~VisibilityPolicy() = default;
    virtual bool IsVisible(const zun::Object& object) const = 0;
    // Calls `on_finish` when the change is done (at once for the immediate policies, before returning).
    virtual void SetVisible(zun::Object& object, bool visible, Finish on_finish = {}) = 0;
    virtual bool IsChangingVisibility(const zun::Object& object) const = 0;
};

namespace VisibilityChangePolicies {

// Sets the alpha at once. Visible means an alpha above 0, so a "not visible" value above 0 still counts as visible.
class SetAlpha : public VisibilityPolicy {
public:
    // Both values lie in [0, 1] (asserted).
    SetAlpha(double not_visible, double visible);
    bool IsVisible(const zun::Object& object) const override;
    void SetVisible(zun::Object& object, bool visible, Finish on_finish = {}) override;
    bool IsChangingVisibility(const zun::Object&) const override { return false; }

protected:
    double not_visible_;
    double visible_;
};

// Fades the alpha over `time` seconds with a key changer under a fixed name; an object changes its visibility exactly
// while it has that changer. A new change starts from the alpha reached and drops the running one with its finish
// handlers. While a change runs, the object counts as visible when it is on its way to a visible alpha.
class ChangeAlpha : public SetAlpha {
public:
    static constexpr std::string_view kChangerName = "VisibilityChangePolicies.ChangeAlpha";

    // `time` is above 0 (asserted).
    ChangeAlpha(double not_visible, double visible, double time);
    bool IsVisible(const zun::Object& object) const override;
    void SetVisible(zun::Object& object, bool visible, Finish on_finish = {}) override;
    bool IsChangingVisibility(const zun::Object& object) const override;
    // Adds one more finish handler to the running change (asserted to run).
    void AddVisibilityChangeFinishHandler(zun::Object& object, Finish on_finish);

private:
    double time_;
};

// Switches the object's drawing on and off.
class SetRenderEnabled : public VisibilityPolicy {
public:
    bool IsVisible(const zun::Object& object) const override;
    void SetVisible(zun::Object& object, bool visible, Finish on_finish = {}) override;
    bool IsChangingVisibility(const zun::Object&) const override { return false; }
};

}  // namespace VisibilityChangePolicies

}  // namespace toolbox
