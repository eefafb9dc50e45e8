/*
 * Turns left clicks on chosen objects into actions. SetTrigger stores an action under the object's
 * id and puts mouse handlers on the sprites and rectangles in its tree; these come back to
 * OnTriggerDown and OnHover, which look the entry up again. A click that passes the block and
 * focus checks runs the action, removes the trigger if the action returns true, then asks the
 * quest to save and may pause input. OnDestroy takes the handlers off and stops further triggers
 * from being set.
 */
#include "kits/quest/Scene.h"

#include "kits/quest/ObjectState.h"
#include "kits/quest/Quest.h"
#include "kits/quest/QuestSettings.h"
#include "toolbox/Assertions.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Application.h"
#include "zun/scene/Rectangle.h"
#include "zun/scene/Scene.h"
#include "zun/scene/Sprite.h"

namespace kits {

namespace {

constexpr int kLeftButton = 1;

// A click of the mouse's left button; its other buttons and touches run no trigger.
bool IsLeftClick(const zun::PointerEvent& event) {
    return event.cursor == 0 && event.button == kLeftButton;
}

bool HasHitArea(const zun::Object& object) {
    return object.HasComponent<zun::Sprite>() || object.HasComponent<zun::Rectangle>();
}

// Visits the object before its descendants, as the tree stands at the time of the call: a part
// added later has no handlers until SetTrigger runs again.
template <class Visit>
void ForEachHitArea(zun::Object& object, const Visit& visit) {
    if (HasHitArea(object)) visit(object);
    for (const zun::ObjectPtr& child : object.GetChildren()) ForEachHitArea(*child, visit);
}

void SetCursor(const std::string& name) {
    zun::GetApplication().GetInputSystem().SetCursor(name);
}

}  // namespace

Scene::Scene() = default;
Scene::~Scene() = default;

void Scene::Init(zun::Object& object) {
    Script::Init(object);
    // An object with its own transform keeps its place. Any other is centred, at (512, 384) for
    // the 1024 by 768 picture, and that position is marked as unsaved.
    if (!HasOwnTransform(object)) {
        object.SetPosition(kQuestScreenSize / 2);
        MarkTransformUnsaved(object);
    }
    // Kept on this scene's own object, so it may reach the script directly.
    update_ = object.AddComponent<zun::CustomUpdate>("SceneUpdate", [this](double dt) { OnUpdate(dt); });
}

void Scene::OnDestroy() {
    // From here SetTrigger returns at once, so the loop below must call SetHandlers directly.
    destroyed_ = true;
    for (const zun::ObjectPtr& trigger : GetTriggers()) SetHandlers(*trigger, false);
    triggers_.clear();
}

zun::WeakObject Scene::GetWeakObject() const {
    return object_ ? object_->GetPtr() : zun::WeakObject{};
}

void Scene::SetTrigger(zun::Object& object, Action action, std::optional<std::string> cursor_name) {
    if (destroyed_) return;
    // An empty action removes the trigger; a new one for the same object replaces both the action
    // and the cursor.
    if (!action) {
        SetHandlers(object, false);
        triggers_.erase(object.GetId());
        return;
    }
    SetHandlers(object, true);
    triggers_[object.GetId()] = {.object = object.GetPtr(), .action = std::move(action), .cursor = cursor_name};
}

void Scene::SetHandlers(zun::Object& object, bool on) {
    if (!on) {
        ForEachHitArea(object, [](zun::Object& part) {
            part.SetOnMouseDown({});
            part.SetOnMouseEnter({});
            part.SetOnMouseLeave({});
        });
        return;
    }
    zun::WeakObject scene = GetWeakObject();
    zun::WeakObject trigger = object.GetPtr();
    // The handlers live on the trigger's parts, not on this object: they reach the scene weakly and look its action
    // up at click time.
    auto reach = [scene]() -> Scene* {
        zun::ObjectPtr held = scene.lock();
        return held ? held->GetScript<Scene>() : nullptr;
    };
    ForEachHitArea(object, [&](zun::Object& part) {
        part.SetOnMouseDown([reach, trigger](const zun::PointerEvent& event) {
            zun::ObjectPtr held = trigger.lock();
            if (Scene* self = reach(); self && held) self->OnTriggerDown(held, event);
        });
        part.SetOnMouseEnter([reach, trigger](const zun::PointerEvent&) {
            zun::ObjectPtr held = trigger.lock();
            if (Scene* self = reach(); self && held) self->OnHover(*held, true);
        });
        part.SetOnMouseLeave([reach, trigger](const zun::PointerEvent&) {
            zun::ObjectPtr held = trigger.lock();
            if (Scene* self = reach(); self && held) self->OnHover(*held, false);
        });
    });
}

void Scene::SetTriggersBlocked(bool blocked) {
    triggers_blocked_ = blocked;
}

// Null lifts the focus.
void Scene::SetFocusedTrigger(zun::Object* object) {
    focused_trigger_ = object ? object->GetPtr() : zun::WeakObject{};
}

bool Scene::IsTrigger(const zun::Object& object) const {
    return triggers_.contains(object.GetId());
}

void Scene::OnUpdate(double) {}

// A focused trigger shuts out the others only while its object lives: once that is gone, the weak
// reference yields null and the rest are available again.
bool Scene::IsAvailable(const zun::Object& trigger) const {
    if (triggers_blocked_) return false;
    zun::ObjectPtr focused = focused_trigger_.lock();
    return !focused || focused.get() == &trigger;
}

// The list holds strong references, so a caller may change `triggers_` while walking it; entries
// whose object has died are left out.
std::vector<zun::ObjectPtr> Scene::GetTriggers() const {
    std::vector<zun::ObjectPtr> objects;
    for (const auto& [id, trigger] : triggers_)
        if (zun::ObjectPtr object = trigger.object.lock()) objects.push_back(object);
    return objects;
}

void Scene::OnHover(const zun::Object& trigger, bool entering) {
    auto found = triggers_.find(trigger.GetId());
    if (found == triggers_.end() || !found->second.cursor) return;
    if (!IsAvailable(trigger) || custom_cursors_blocked_) return;
    SetCursor(entering ? *found->second.cursor : "Default");
}

void Scene::OnTriggerDown(const zun::ObjectPtr& trigger, const zun::PointerEvent& event) {
    if (destroyed_ || !IsLeftClick(event) || !IsAvailable(*trigger)) return;
    auto found = triggers_.find(trigger->GetId());
    if (found == triggers_.end()) return;
    // The action may remove its own trigger or end this scene (a link moves the quest on): run a copy, and keep the
    // scene object, and with it this script, until the click has been handled.
    Action action = found->second.action;
    zun::ObjectPtr self = object_->GetPtr();
    // True means that the trigger is used up. SetTrigger is virtual, so a subclass sees this
    // removal too.
    if (action(*trigger)) {
        SetTrigger(*trigger, {});
        SetCursor("Default");
    }
    // Asked after each action that ran, whether or not its trigger stays.
    if (IQuest* quest = IQuest::GetCurrent()) quest->SaveRequest();
    double period = GetQuestSettings().minimum_click_period;
    // With a period of 0.5 the scene object's input stays locked for 0.5 seconds after the action
    // returns; the delayed closure carries the lock and releases it.
    if (period > 0) {
        zun::SwitchLock lock = object_->InputSwitch().Lock(false);
        object_->AddAction(period, [lock]() mutable { lock.Release(); });
    }
}

}  // namespace kits
