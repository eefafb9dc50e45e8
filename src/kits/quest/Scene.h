// The base of the scripts of point-and-click scenes. It turns scene objects into click triggers: an object and every
// part of it that can be hit run one action on a click and show a chosen pointer cursor while hovered. Triggers can be
// blocked all at once or narrowed to one focused trigger. After every accepted click the scene asks the current quest
// to save and may hold its own input off for the minimum click period.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace zun {
class CustomUpdate;
}

namespace kits {

class Scene : public zun::Script {
public:
    // Returns true when the trigger is used up; false leaves it in place.
    using Action = std::function<bool(zun::Object& trigger)>;

    Scene();
    ~Scene() override;

    // A scene object without a transform of its own is placed at the centre of the quest's picture (not saved).
    void Init(zun::Object& object) override;
    void OnDestroy() override;

    // With an action, makes the object a trigger (replacing its earlier action and cursor); without, removes it.
    // Parts that appear below the object later are not covered.
    virtual void SetTrigger(zun::Object& object, Action action, std::optional<std::string> cursor_name = {});
    void SetTriggersBlocked(bool blocked);
    // The only trigger that stays available; none lifts the focus.
    void SetFocusedTrigger(zun::Object* object);
    bool IsTrigger(const zun::Object& object) const;
    // Every frame; subclasses extend it.
    virtual void OnUpdate(double dt);

protected:
    bool IsAvailable(const zun::Object& trigger) const;
    bool HasFocusedTrigger() const { return !focused_trigger_.expired(); }
    // The trigger objects that still have an action.
    std::vector<zun::ObjectPtr> GetTriggers() const;
    bool IsDestroyed() const { return destroyed_; }
    // A handle to this scene's object for closures kept on other objects.
    zun::WeakObject GetWeakObject() const;

    bool custom_cursors_blocked_ = false;

private:
    struct Trigger {
        zun::WeakObject object;
        Action action;
        std::optional<std::string> cursor;
    };
    void OnTriggerDown(const zun::ObjectPtr& trigger, const zun::PointerEvent& event);
    void OnHover(const zun::Object& trigger, bool entering);
    void SetHandlers(zun::Object& object, bool on);

    std::map<std::uint64_t, Trigger> triggers_;  // by object id
    bool triggers_blocked_ = false;
    zun::WeakObject focused_trigger_;
    bool destroyed_ = false;
    std::shared_ptr<zun::CustomUpdate> update_;
};

}  // namespace kits
