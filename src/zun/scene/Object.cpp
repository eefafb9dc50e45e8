/*
 * Keeps the scene tree and the state cached on its nodes: which are active, how many components
 * below want updates, and which transforms have changed. Moving a node takes its updater count off
 * the old ancestors while the parent link still stands, relinks it, puts the count on the new
 * ones, notes the transform change and last refreshes the active flags, which can call into
 * components once the tree is consistent again. Global transforms are not cached but composed up
 * the parent chain on every read.
 */
#include "zun/scene/Object.h"

#include <algorithm>
#include <cmath>

#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"
#include "zun/scene/SceneInternals.h"
#include "zun/scene/Script.h"

namespace zun {

namespace {

std::uint64_t next_object_id = 1;
std::uint64_t transform_epoch = 0;

// Enough for many frames of a big battle's moves between two reads.
constexpr std::size_t kWatchedChangesKept = std::size_t{1} << 16;
std::vector<std::uint64_t> watched_changes;
std::uint64_t watched_changes_start = 0;

// Change number n sits at index n minus the start. With 65536 entries held and the start at 0, the
// next call moves the start to 65536, empties the list and puts its id at index 0, so the
// numbering runs on without a gap.
void LogWatchedChange(std::uint64_t id) {
    if (watched_changes.size() >= kWatchedChangesKept) {
        watched_changes_start += watched_changes.size();
        watched_changes.clear();
    }
    watched_changes.push_back(id);
}

struct ObjectDeleter {
    void operator()(Object* object) const {
        if (!DeferObjectDeletion(object)) delete object;
    }
};

bool IsFinite(const Affine& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

Rect TransformedBox(const Affine& m, const Rect& box) {
    Vector corners[4] = {m.Apply({box.x, box.y}), m.Apply({box.Right(), box.y}), m.Apply({box.Right(), box.Bottom()}),
                         m.Apply({box.x, box.Bottom()})};
    // One diagonal alone is not enough once the box is rotated, so the boxes of both are joined. A
    // box 4 by 2 at the origin, given a quarter turn that sends (x, y) to (-y, x), comes out
    // spanning x -2 to 0 and y 0 to 4.
    Rect result = Rect::FromCorners(corners[0], corners[2]);
    result = result.United(Rect::FromCorners(corners[1], corners[3]));
    return result;
}

std::string Describe(const Object& object) {
    return object.GetName().empty() ? std::string("an unnamed object") : "object \"" + object.GetName() + "\"";
}

}  // namespace

std::size_t& LiveObjectCount() {
    static std::size_t count = 0;
    return count;
}

// ---- Actions

void ActionHandle::Remove() {
    if (!state_) return;
    state_->pending = false;
    state_->action = nullptr;
}

bool ActionHandle::IsPending() const {
    return state_ && state_->pending && !state_->object.expired();
}

// ---- Object

ObjectPtr Object::Create(std::string name) {
    return ObjectPtr(new Object(std::move(name)), ObjectDeleter{});
}

Object::Object(std::string name)
    : name_(std::move(name)),
      id_(next_object_id++),
      render_(true, [] { ++transform_epoch; }),
      update_(true, [this] { RefreshActive(); }),
      input_(true) {
    ++LiveObjectCount();
}

Object::~Object() {
    if (script_) GuardedCall([this] { return "OnDestroy of " + Describe(*this); }, [this] { script_->OnDestroy(); });
    for (const auto& component : components_) {
        GuardedCall([this] { return "OnRemoved on " + Describe(*this); }, [&] { component->OnRemoved(); });
        component->object_ = nullptr;
        component->removed_ = true;
    }
    for (const auto& child : children_) {
        // A child that someone else holds outlives this object, so its plain parent link must be
        // cleared.
        child->parent_ = nullptr;
        if (child->watched_) LogWatchedChange(child->id_);
    }
    --LiveObjectCount();
}

ModelPtr Object::GetModel() const {
    if (model_path_.empty() || !Application::Exists()) return nullptr;
    return Application::Get().GetModelManager().GetModel(model_path_);
}

// ---- Tree

void Object::AttachTo(Object& parent) {
    // Refuses a move that would close a loop, which the walks up the parent chain could never
    // leave.
    bool allowed = &parent != this && !IsAncestorOf(parent);
    Assert(allowed, "an object cannot be attached below itself");
    if (!allowed) return;
    // The old parent's list may hold the last reference, and the erase below would then free this
    // object.
    ObjectPtr self = shared_from_this();
    if (parent_) {
        parent_->AddUpdaters(-static_cast<std::ptrdiff_t>(updaters_));
        std::erase(parent_->children_, self);
    }
    parent_ = &parent;
    parent.children_.push_back(self);
    parent.AddUpdaters(static_cast<std::ptrdiff_t>(updaters_));
    if (parent.watches_children_) LogWatchedChange(parent.id_);
    TransformChanged();
    RefreshActive();
}

void Object::AttachBefore(Object& parent, const Object& sibling) {
    bool allowed = sibling.parent_ == &parent && &parent != this && !IsAncestorOf(parent);
    Assert(allowed, "AttachBefore needs a sibling that is a child of the parent");
    // Placing an object before itself changes nothing; going on would erase the very sibling that
    // the search needs.
    if (!allowed || &sibling == this) return;
    ObjectPtr self = shared_from_this();
    if (parent_) {
        parent_->AddUpdaters(-static_cast<std::ptrdiff_t>(updaters_));
        std::erase(parent_->children_, self);
    }
    parent_ = &parent;
    parent.AddUpdaters(static_cast<std::ptrdiff_t>(updaters_));
    // Searched only after the erase, which shifts the list when the object moves within the same
    // parent.
    auto place = std::find_if(parent.children_.begin(), parent.children_.end(),
                              [&](const ObjectPtr& child) { return child.get() == &sibling; });
    parent.children_.insert(place, self);
    if (parent.watches_children_) LogWatchedChange(parent.id_);
    TransformChanged();
    RefreshActive();
}

void Object::Detach() {
    if (!parent_) return;
    ObjectPtr self = shared_from_this();
    // The scene's hold lets the caller go on using the object until the frame ends, even if the
    // parent was its only owner.
    if (Scene* scene = Scene::Current()) scene->KeepUntilFrameEnd(self);
    parent_->AddUpdaters(-static_cast<std::ptrdiff_t>(updaters_));
    std::erase(parent_->children_, self);
    parent_ = nullptr;
    TransformChanged();
    RefreshActive();
}

void Object::DetachChildren() {
    if (children_.empty()) return;
    // The list is moved out first, so that the callbacks at the end can attach new children
    // without disturbing the loop.
    std::vector<ObjectPtr> children = std::move(children_);
    children_.clear();
    Scene* scene = Scene::Current();
    std::size_t updaters = 0;
    for (const auto& child : children) {
        if (scene) scene->KeepUntilFrameEnd(child);
        child->parent_ = nullptr;
        updaters += child->updaters_;
        if (child->watched_) LogWatchedChange(child->id_);
    }
    // One walk up with the sum: children with 2, 0 and 1 updaters take 3 off this object and each
    // ancestor at once.
    AddUpdaters(-static_cast<std::ptrdiff_t>(updaters));
    ++transform_epoch;
    for (const auto& child : children) child->RefreshActive();
}

// Each round takes one segment and steps to it. For "..->Gun->Barrel" that is the parent, then its
// first child named Gun, then Barrel below that. Only direct children are looked at in each step,
// a step up from the top gives nothing, and an empty segment, as after a trailing arrow, matches
// an unnamed child.
ObjectPtr Object::GetChild(std::string_view path) const {
    if (path.empty()) return nullptr;
    const Object* current = this;
    while (current) {
        std::size_t arrow = path.find("->");
        std::string_view segment = path.substr(0, arrow);
        if (segment == "..") {
            current = current->parent_;
        } else {
            const Object* found = nullptr;
            for (const auto& child : current->children_) {
                if (child->name_ == segment) {
                    found = child.get();
                    break;
                }
            }
            current = found;
        }
        if (arrow == std::string_view::npos) break;
        path.remove_prefix(arrow + 2);
    }
    return current ? const_cast<Object*>(current)->shared_from_this() : nullptr;
}

bool Object::IsAncestorOf(const Object& other) const {
    for (const Object* up = other.parent_; up; up = up->parent_)
        if (up == this) return true;
    return false;
}

bool Object::IsOnScene() const {
    const Object* top = this;
    while (top->parent_) top = top->parent_;
    return top->is_scene_root_;
}

void Object::RefreshActive() {
    bool parent_active = is_scene_root_ || (parent_ && parent_->active_);
    // Flags further down depend only on their parent's flag and their own switch, so if this one
    // stands, the subtree needs no walk.
    if ((parent_active && update_.Get()) == active_) return;
    std::vector<std::pair<Component*, bool>> changes;
    CollectActiveChanges(parent_active, changes);
    // All flags are set before the first callback, so callbacks do not meet a half-updated
    // subtree. The references keep the components alive if a callback removes them, and the
    // removed check then skips them.
    std::vector<ComponentPtr> held;
    held.reserve(changes.size());
    for (auto& [component, active] : changes) held.push_back(component->shared_from_this());
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Component* component = changes[i].first;
        if (component->removed_) continue;
        bool active = changes[i].second;
        GuardedCall([component] { return "OnActiveChanged of " + std::string(component->GetTypeName()); },
                    [&] { component->OnActiveChanged(active); });
    }
}

void Object::CollectActiveChanges(bool parent_active, std::vector<std::pair<Component*, bool>>& changes) {
    bool now = parent_active && update_.Get();
    // Stops where nothing changes: a child whose own switch is off stays inactive when its parent
    // wakes, and its subtree is left alone.
    if (now == active_) return;
    active_ = now;
    for (const auto& component : components_) changes.emplace_back(component.get(), now);
    for (const auto& child : children_) child->CollectActiveChanges(now, changes);
}

// The delta is signed because counts also go down; the sum must not fall below zero, or the
// unsigned counter would wrap to a huge value.
void Object::AddUpdaters(std::ptrdiff_t delta) {
    if (delta == 0) return;
    for (Object* up = this; up; up = up->parent_)
        up->updaters_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(up->updaters_) + delta);
}

void Object::ActiveChanged() {
    RefreshActive();
}

// ---- Transform

void Object::TransformChanged() {
    ++transform_version_;
    ++transform_epoch;
    if (watched_) LogWatchedChange(id_);
}

std::uint64_t Object::GetTransformEpoch() {
    return transform_epoch;
}

const std::vector<std::uint64_t>& Object::GetWatchedChanges() {
    return watched_changes;
}

std::uint64_t Object::GetWatchedChangesStart() {
    return watched_changes_start;
}

void Object::SetPosition(Vector position) {
    position_ = position;
    TransformChanged();
}

void Object::SetScale(Scale scale) {
    scale_ = scale;
    TransformChanged();
}

void Object::SetAngle(double angle) {
    angle_ = angle;
    TransformChanged();
}

void Object::SetAlpha(double alpha) {
    // No transform change is noted, since alpha takes no part in GetLocalTransform.
    alpha_ = alpha;
}

void Object::SetAnchor(Vector anchor) {
    anchor_ = anchor;
    TransformChanged();
}

Affine Object::GetLocalTransform() const {
    return Affine::Compose(position_, angle_, scale_, anchor_);
}

Affine Object::GetGlobalTransform() const {
    Affine result = GetLocalTransform();
    // Each parent is multiplied on from the left, so a point goes through this object's transform
    // first and the top ancestor's last.
    for (const Object* up = parent_; up; up = up->parent_) result = up->GetLocalTransform() * result;
    return result;
}

Vector Object::GetGlobalPosition() const {
    // Maps the position through the parent alone, since the object's own transform also takes in
    // the anchor. At position (10, 0) with anchor (5, 0), unit scale, no angle and no parent, this
    // gives (10, 0) while LocalToGlobal of (0, 0) gives (5, 0).
    return parent_ ? parent_->GetGlobalTransform().Apply(position_) : position_;
}

void Object::SetGlobalPosition(Vector position) {
    if (!parent_) return SetPosition(position);
    Affine parent = parent_->GetGlobalTransform();
    double determinant = parent.Determinant();
    // Under a parent scaled to nothing no local position reaches the point: the local value stays.
    if (determinant == 0 || !std::isfinite(determinant)) return;
    Affine inverse = parent.Inverse();
    if (!IsFinite(inverse)) return;
    SetPosition(inverse.Apply(position));
}

Scale Object::GetGlobalScale() const {
    Scale result = scale_;
    for (const Object* up = parent_; up; up = up->parent_) result = result * up->scale_;
    return result;
}

void Object::SetGlobalScale(Scale scale) {
    // To reach 3 under a parent at 2, the local scale becomes 1.5. A parent scaled to zero, or a
    // quotient that overflows, leaves the local scale as it was.
    Scale parent = parent_ ? parent_->GetGlobalScale() : Scale{1, 1};
    if (parent.x == 0 || parent.y == 0) return;
    Scale local = scale / parent;
    if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
    SetScale(local);
}

double Object::GetGlobalAngle() const {
    double result = angle_;
    for (const Object* up = parent_; up; up = up->parent_) result += up->angle_;
    return result;
}

double Object::GetGlobalAlpha() const {
    double result = alpha_;
    for (const Object* up = parent_; up; up = up->parent_) result *= up->alpha_;
    return result;
}

Vector Object::LocalToGlobal(Vector local) const {
    return GetGlobalTransform().Apply(local);
}

Vector Object::GlobalToLocal(Vector global) const {
    Affine transform = GetGlobalTransform();
    // The zero vector also stands for failure here, so a caller cannot tell it from a true (0, 0).
    if (transform.Determinant() == 0) return {};
    Affine inverse = transform.Inverse();
    if (!IsFinite(inverse)) return {};
    return inverse.Apply(global);
}

// ---- Picture

std::optional<Rect> Object::GetLocalBounds() const {
    std::optional<Rect> result;
    for (const auto& component : components_) {
        if (component->removed_ || !component->IsDrawable()) continue;
        std::optional<Rect> box = component->GetLocalBounds();
        if (!box) continue;
        result = result ? result->United(*box) : *box;
    }
    return result;
}

Vector Object::GetSize() const {
    std::optional<Rect> box = GetLocalBounds();
    return box ? box->Size() : Vector{};
}

// Works up from the leaves: each child's box is put through that child's transform and boxed again
// in this object's units. Hidden children are left out with all below them, but this object's own
// render switch is not asked. With rotation at several levels the result can be larger than the
// tightest box.
std::optional<Rect> Object::GetBoundsWithChildren() const {
    std::optional<Rect> result = GetLocalBounds();
    for (const auto& child : children_) {
        if (!child->render_.Get()) continue;
        std::optional<Rect> box = child->GetBoundsWithChildren();
        if (!box) continue;
        Rect placed = TransformedBox(child->GetLocalTransform(), *box);
        result = result ? result->United(placed) : placed;
    }
    return result;
}

Vector Object::GetSizeWithChildren() const {
    std::optional<Rect> box = GetBoundsWithChildren();
    return box ? box->Size() : Vector{};
}

// ---- Switches

bool Object::IsRendered() const {
    for (const Object* up = this; up; up = up->parent_)
        if (!up->render_.Get()) return false;
    return true;
}

bool Object::IsUpdated() const {
    for (const Object* up = this; up; up = up->parent_)
        if (!up->update_.Get()) return false;
    return true;
}

bool Object::IsInputEnabled() const {
    for (const Object* up = this; up; up = up->parent_)
        if (!up->input_.Get()) return false;
    return true;
}

void Object::SetVisible(bool visible) {
    render_.Set(visible);
    update_.Set(visible);
    input_.Set(visible);
}

bool Object::IsShown() const {
    return IsRendered() && IsOnScene();
}

// ---- Components

void Object::AddComponentPtr(const ComponentPtr& component, std::string name) {
    if (!component) return;
    bool free = component->object_ == nullptr && !component->removed_;
    Assert(free, "a component goes on one object, once");
    if (!free) return;
    ObjectPtr self = shared_from_this();
    // The old holder of the name goes before the new one is entered, so that the lookup cannot
    // return the new component.
    if (!name.empty())
        if (Component* old = GetComponentByName(name)) old->Remove();
    component->name_ = std::move(name);
    component->object_ = this;
    if (component_names_ && !component->name_.empty()) (*component_names_)[component->name_] = component.get();
    Scene* scene = Scene::Current();
    component->added_frame_ = scene ? scene->GetFrameNumber() : 0;
    components_.push_back(component);
    if (component->WantsUpdate()) {
        // The list takes disabled components as well, but only an enabled one is counted, so the
        // counts say whether a subtree has work.
        updating_.push_back(component.get());
        if (component->enabled_) AddUpdaters(1);
    }
    GuardedCall([&] { return "OnAdded of " + std::string(component->GetTypeName()) + " on " + Describe(*this); },
                [&] { component->OnAdded(); });
}

const Object::ComponentNames* Object::FindComponentNames() const {
    // The threshold looks at the whole list, unnamed components included, but only live named ones
    // are entered. Of equal names emplace keeps the first, as the plain search does.
    if (!component_names_ && components_.size() >= kIndexedComponents) {
        component_names_ = std::make_unique<ComponentNames>();
        for (const auto& component : components_)
            if (!component->removed_ && !component->name_.empty())
                component_names_->emplace(component->name_, component.get());
    }
    return component_names_.get();
}

Component* Object::GetComponentByName(std::string_view name) const {
    if (const ComponentNames* names = name.empty() ? nullptr : FindComponentNames()) {
        auto found = names->find(name);
        return found == names->end() ? nullptr : found->second;
    }
    for (const auto& component : components_)
        if (!component->removed_ && component->name_ == name) return component.get();
    return nullptr;
}

void Object::ForEachComponentWithNamePrefix(std::string_view prefix,
                                            const std::function<void(Component&)>& action) const {
    if (prefix.empty()) return;
    // Matches are gathered before the first call, so an action that adds or removes components
    // does not upset the walk. In the sorted index names with a common prefix lie together, so the
    // walk starts at lower_bound and stops at the first mismatch.
    std::vector<Component*> found;
    if (const ComponentNames* names = FindComponentNames()) {
        for (auto it = names->lower_bound(prefix); it != names->end() && it->first.starts_with(prefix); ++it)
            found.push_back(it->second);
    } else {
        for (const auto& component : components_)
            if (!component->removed_ && component->name_.starts_with(prefix)) found.push_back(component.get());
    }
    for (Component* component : found) action(*component);
}

Component* Object::GetComponentByType(std::string_view type_name, std::string_view name) const {
    for (const auto& component : components_) {
        if (component->removed_ || component->GetTypeName() != type_name) continue;
        if (!name.empty() && component->name_ != name) continue;
        return component.get();
    }
    return nullptr;
}

void Object::RemoveComponent(std::string_view name) {
    if (Component* component = GetComponentByName(name)) component->Remove();
}

// ---- Script

void Object::SetScriptWithoutInit(std::shared_ptr<Script> script) {
    // The new script is in place before the old one's OnDestroy runs, so GetScript called from
    // there returns the new one.
    std::shared_ptr<Script> old = std::move(script_);
    script_ = std::move(script);
    if (old) {
        // The old script may be the one now running, so the scene holds it to the end of the
        // frame.
        if (Scene* scene = Scene::Current()) scene->KeepUntilFrameEnd(old);
        GuardedCall([this] { return "OnDestroy of " + Describe(*this); }, [&] { old->OnDestroy(); });
    }
}

void Object::SetScript(std::shared_ptr<Script> script) {
    ObjectPtr self = shared_from_this();
    // Passes a copy, so the local pointer keeps the script alive through Init even if Init
    // replaces it.
    SetScriptWithoutInit(script);
    if (script) GuardedCall([this] { return "Init of " + Describe(*this); }, [&] { script->Init(*this); });
}

// ---- Delayed actions

ActionHandle Object::AddAction(double delay, std::function<void()> action) {
    Scene* scene = Scene::Current();
    Assert(scene != nullptr, "delayed actions need a scene");
    if (!scene || !action) return {};
    auto state = std::make_shared<ActionHandle::State>();
    state->action = std::move(action);
    state->object = weak_from_this();
    state->raw_object = this;
    // Negative delays become 0, and so does NaN, since std::max returns its first argument when
    // the comparison is false.
    state->delay = std::max(0.0, delay);
    scene->ScheduleAction(state);
    return ActionHandle(std::move(state));
}

// ---- Pointer handlers

namespace {
Object::Handlers& Ensure(std::unique_ptr<Object::Handlers>& handlers) {
    if (!handlers) handlers = std::make_unique<Object::Handlers>();
    return *handlers;
}
}  // namespace

void Object::SetOnMouseDown(PointerHandler handler) {
    Ensure(handlers_).on_mouse_down = std::move(handler);
}

void Object::SetOnMouseUp(PointerHandler handler) {
    Ensure(handlers_).on_mouse_up = std::move(handler);
}

void Object::SetOnMouseEnter(PointerHandler handler) {
    Ensure(handlers_).on_mouse_enter = std::move(handler);
}

void Object::SetOnMouseLeave(PointerHandler handler) {
    Ensure(handlers_).on_mouse_leave = std::move(handler);
}

bool Object::HasPointerHandler() const {
    // Setting an empty handler also makes the block, so its presence alone does not prove there is
    // a handler.
    return handlers_ && handlers_->Any();
}

}  // namespace zun
