/*
 * Runs a scene frame by frame: hooks, input, updates, delayed actions, drawing, then freeing. The
 * current phase decides whether an object's deletion is deferred and how soon a new action may
 * run. Walks use snapshots of raw pointers, so things dropped during a frame are collected and
 * freed at its end. Scenes form a stack through a shared pointer to the current one, which the
 * destructor sets back to the previous scene.
 */
#include "zun/scene/Scene.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>

#include "zun/core/Log.h"
#include "zun/input/InputSystem.h"
#include "zun/scene/Drawing.h"
#include "zun/scene/SceneInternals.h"

namespace zun {

namespace {

// A frame time of 0 or less (or not a number) still moves time on, by this much.
constexpr double kShortestFrame = 1e-6;
// After a stall of 2 seconds the game moves on by only 0.1, so one step never covers a long gap.
constexpr double kLongestFrame = 0.1;

Scene* current_scene = nullptr;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string DescribeUpdate(const Component& component, const Object& object) {
    return "Update of " + std::string(component.GetTypeName()) + " on \"" + object.GetName() + "\"";
}

}  // namespace

// Actions stay in the order they were added, which RunActions relies on for ties. The deferred
// pointers are owned by this list once accepted, and FreeParked deletes them.
struct Scene::Impl {
    Scene* previous = nullptr;
    std::vector<std::shared_ptr<const void>> parked;
    std::vector<Object*> deferred;
    std::vector<std::function<void()>> hooks;
    std::vector<std::shared_ptr<ActionHandle::State>> actions;
    std::vector<std::pair<double, std::shared_ptr<ActionHandle::State>>> due;
    std::uint64_t next_action_order = 0;
    // Snapshots of the update walk, one per depth; a deque keeps references to them valid as it grows.
    std::deque<std::vector<Object*>> children;
    std::deque<std::vector<Component*>> components;
};

// True means the scene has taken the object over and will delete it in FreeParked. False leaves it
// with the caller: there is no scene, no frame is running, or freeing is already under way.
bool DeferObjectDeletion(Object* object) {
    Scene* scene = current_scene;
    if (!scene) return false;
    Scene::Phase phase = scene->GetPhase();
    if (phase == Scene::Phase::Idle || phase == Scene::Phase::Freeing) return false;
    scene->impl_->deferred.push_back(object);
    return true;
}

Scene::Scene() : impl_(std::make_unique<Impl>()) {
    impl_->previous = current_scene;
    current_scene = this;
    root_ = Object::Create("Scene");
    root_->is_scene_root_ = true;
    root_->RefreshActive();
    input_ = std::make_unique<InputSystem>(*this);
}

Scene::~Scene() {
    phase_ = Phase::Idle;
    // A pending action may hold, through its captures, the handle that holds it: its function goes first, so that
    // such a loop does not outlive the scene.
    std::vector<std::function<void()>> dropped;
    // The functions are moved aside and destroyed only after the list is cleared, since destroying
    // captures can run other code that must not meet a half-walked list.
    for (const auto& state : impl_->actions) {
        state->pending = false;
        dropped.push_back(std::move(state->action));
        state->action = nullptr;
    }
    impl_->actions.clear();
    dropped.clear();
    impl_->hooks.clear();
    input_.reset();
    root_.reset();
    FreeParked();
    if (current_scene == this) current_scene = impl_->previous;
}

Scene* Scene::Current() {
    return current_scene;
}

std::size_t Scene::CountLiveObjects() {
    return LiveObjectCount();
}

void Scene::AddFrameStartHook(std::function<void()> hook) {
    if (hook) impl_->hooks.push_back(std::move(hook));
}

void Scene::KeepUntilFrameEnd(std::shared_ptr<const void> thing) {
    if (thing) impl_->parked.push_back(std::move(thing));
}

// Each round moves the lists into locals first, so that anything added by a destructor lands in
// the emptied members and is handled by the next round. The caller's phase is put back at the end.
void Scene::FreeParked() {
    Phase phase = phase_;
    phase_ = Phase::Freeing;
    // Freeing one thing may park or defer another (a dying object's components let go of theirs).
    while (!impl_->parked.empty() || !impl_->deferred.empty()) {
        std::vector<std::shared_ptr<const void>> parked = std::move(impl_->parked);
        impl_->parked.clear();
        parked.clear();
        std::vector<Object*> deferred = std::move(impl_->deferred);
        impl_->deferred.clear();
        for (Object* object : deferred) delete object;
    }
    phase_ = phase;
}

void Scene::Frame(double dt, Renderer* renderer) {
    // Written as a negated comparison because every comparison with NaN is false; "dt <= 0" would
    // let NaN through.
    if (!(dt > 0)) dt = kShortestFrame;
    dt = std::min(dt, kLongestFrame);
    ++frame_number_;
    time_ += dt;
    last_dt_ = dt;
    auto start = std::chrono::steady_clock::now();

    phase_ = Phase::FrameStart;
    // A copy, so a hook that adds another does not disturb this loop; the new one first runs next
    // frame.
    std::vector<std::function<void()>> hooks = impl_->hooks;
    for (const auto& hook : hooks) GuardedCall([] { return std::string("a frame-start hook"); }, hook);

    phase_ = Phase::Input;
    input_->Dispatch();

    phase_ = Phase::Update;
    // Holds the root for the whole frame, whatever the callbacks do.
    ObjectPtr root = root_;
    if (root->active_) UpdateObject(*root, dt, 0);

    phase_ = Phase::Actions;
    // Actions run before drawing, so their effects show in the same frame.
    RunActions(dt);
    stats_.update_ms = MillisecondsSince(start);

    phase_ = Phase::Draw;
    if (renderer) {
        auto draw_start = std::chrono::steady_clock::now();
        DrawStats drawn;
        GuardedCall([] { return std::string("drawing the scene"); }, [&] { drawn = DrawScene(*root, *renderer); });
        stats_.draw_ms = MillisecondsSince(draw_start);
        stats_.draw_calls = drawn.draw_calls;
    }

    FreeParked();
    phase_ = Phase::Idle;
    stats_.objects = LiveObjectCount();
}

// Updates an object's components first, then its children, depth first. Each depth has its own
// snapshot buffers, so the recursion into depth + 1 leaves this level's lists intact while they
// are being walked. The pointers are raw: even a removed component must stay in memory until the
// walk has passed it.
void Scene::UpdateObject(Object& object, double dt, std::size_t depth) {
    Impl& impl = *impl_;
    if (impl.children.size() <= depth) {
        impl.children.resize(depth + 1);
        impl.components.resize(depth + 1);
    }
    if (!object.updating_.empty()) {
        std::vector<Component*>& components = impl.components[depth];
        components.assign(object.updating_.begin(), object.updating_.end());
        for (Component* component : components) {
            // A callback may have detached or paused the object: then it is not updated any further.
            if (!object.active_) return;
            if (component->removed_ || !component->enabled_ || component->object_ != &object) continue;
            // A component added in frame 7 gets its first update in frame 8.
            if (component->added_frame_ >= frame_number_) continue;
            GuardedCall([&] { return DescribeUpdate(*component, object); }, [&] { component->Update(dt); });
        }
    }
    if (object.children_.empty() || !object.active_) return;
    std::vector<Object*>& children = impl.children[depth];
    children.clear();
    for (const auto& child : object.children_) children.push_back(child.get());
    for (Object* child : children) {
        // An earlier sibling may have moved or paused this child. An updaters_ of 0 skips the
        // whole subtree, so the count must cover descendants too.
        if (child->parent_ != &object || !child->active_ || child->updaters_ == 0) continue;
        UpdateObject(*child, dt, depth + 1);
    }
}

// Time counts from the next frame, but an action scheduled before the action phase may run in the
// current one. With delay 0, one added during Update in frame 10 runs in frame 10, while one added
// by another action waits for frame 11, so actions that reschedule themselves cannot loop within a
// frame.
void Scene::ScheduleAction(std::shared_ptr<ActionHandle::State> state) {
    state->order = impl_->next_action_order++;
    state->count_from = frame_number_ + 1;
    bool before_actions = phase_ == Phase::FrameStart || phase_ == Phase::Input || phase_ == Phase::Update;
    state->run_from = before_actions ? frame_number_ : frame_number_ + 1;
    impl_->actions.push_back(std::move(state));
}

void Scene::RunActions(double dt) {
    Impl& impl = *impl_;
    impl.due.clear();
    for (const auto& state : impl.actions) {
        if (!state->pending) continue;
        // Nothing runs during the scan, so an object that has not expired stays alive to the end of this entry.
        if (state->object.expired()) {
            state->pending = false;
            state->action = nullptr;
            continue;
        }
        // Time stands still for an action while its object is inactive.
        if (!state->raw_object->active_) continue;
        // Taken before dt is added, so it tells when within this frame the action falls due. With
        // delay 0.05, elapsed 0.04 and dt 0.02 it is 0.01, which sorts after an action with 0.005
        // left.
        double remaining = state->delay - state->elapsed;
        if (frame_number_ >= state->count_from) state->elapsed += dt;
        if (frame_number_ >= state->run_from && state->elapsed >= state->delay) impl.due.emplace_back(remaining, state);
    }
    // Earlier due times first; equal ones in the order added (the list is in that order).
    std::stable_sort(impl.due.begin(), impl.due.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<std::pair<double, std::shared_ptr<ActionHandle::State>>> due = std::move(impl.due);
    impl.due.clear();
    for (const auto& [remaining, state] : due) {
        if (!state->pending) continue;
        ObjectPtr object = state->object.lock();
        // An earlier action may have paused this object. The action then stays pending and runs
        // once the object is active again.
        if (!object || !object->active_) continue;
        // Marked done and moved out before the call, so the state no longer holds the function
        // while it runs.
        state->pending = false;
        std::function<void()> action = std::move(state->action);
        state->action = nullptr;
        GuardedCall([&] { return "a delayed action on \"" + object->GetName() + "\""; }, action);
    }
    // Actions scheduled by the callbacks above are still pending and so stay in the list.
    std::erase_if(impl.actions, [](const auto& state) { return !state->pending; });
}

}  // namespace zun
