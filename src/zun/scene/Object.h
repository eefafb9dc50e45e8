// A scene object: a node of the scene tree with a transform, three switches, components, an optional script, pointer
// handlers and delayed actions. Parents own their children; the link back is plain. Nothing is freed in mid-frame:
// a detached object that nobody holds is freed when the frame ends, and the engine holds the object, the component
// and the callable for the length of every call it makes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "zun/data/Model.h"
#include "zun/math/Affine.h"
#include "zun/math/Color.h"
#include "zun/math/Rect.h"
#include "zun/math/Vector.h"
#include "zun/scene/Component.h"
#include "zun/scene/Switch.h"

namespace zun {

class Object;
class Script;
using ObjectPtr = std::shared_ptr<Object>;
using WeakObject = std::weak_ptr<Object>;

// A pointer event as handlers see it. Positions are in design units of the screen.
struct PointerEvent {
    enum class Kind { Down, Up, Move, Enter, Leave };
    Kind kind = Kind::Down;
    int cursor = 0;  // 0 is the mouse; touches count from 1
    Vector position;
    // The object chosen as the event's target before any handler ran; nothing when the pointer is over no object.
    Object* target = nullptr;
    // As in InputEvent: 1 is the left button (and every touch), 3 the right one.
    int button = 1;
};

// A removable handle to a delayed action; removing a finished or dead one does nothing.
class ActionHandle {
public:
    ActionHandle() = default;
    void Remove();
    bool IsPending() const;

private:
    friend class Object;
    friend class Scene;
    struct State;
    explicit ActionHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    // An empty object named `name`, detached.
    static ObjectPtr Create(std::string name = "");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // ---- Identity
    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // The model this object was made from ("" for a made-by-code object), and that model.
    const std::string& GetModelPath() const { return model_path_; }
    ModelPtr GetModel() const;
    std::uint64_t GetId() const { return id_; }

    // ---- Tree. Child order is attach order and is game logic.
    Object* GetParent() const { return parent_; }
    // Attaching an attached object moves it to the end of the new parent's children; its local transform stays.
    void AttachTo(Object& parent);
    void AttachTo(const ObjectPtr& parent) { AttachTo(*parent); }
    // Inserts before `sibling`, a child of `parent`.
    void AttachBefore(Object& parent, const Object& sibling);
    // Harmless when not attached. A detached object that is held keeps its components, paused.
    void Detach();
    void DetachChildren();
    // A name or a path of names joined by "->"; ".." is the parent. The first match, hidden objects included; nothing
    // on a miss.
    ObjectPtr GetChild(std::string_view name_or_path) const;
    // A snapshot: safe to walk while callbacks change the tree.
    std::vector<ObjectPtr> GetChildren() const { return children_; }
    std::size_t GetChildCount() const { return children_.size(); }
    bool IsAncestorOf(const Object& other) const;
    // Attached, through all parents, to the scene's root.
    bool IsOnScene() const;
    ObjectPtr GetPtr() { return shared_from_this(); }

    // ---- Transform. Local values are relative to the parent; angles in radians.
    Vector GetPosition() const { return position_; }
    void SetPosition(Vector position);
    Scale GetScale() const { return scale_; }
    void SetScale(Scale scale);
    void SetScale(double scale) { SetScale(Scale{scale, scale}); }
    double GetAngle() const { return angle_; }
    void SetAngle(double angle);
    double GetAlpha() const { return alpha_; }
    void SetAlpha(double alpha);
    // Subtracted in unscaled local units before scale and rotation: it shifts the subtree's picture, not the position.
    Vector GetAnchor() const { return anchor_; }
    void SetAnchor(Vector anchor);
    // Global values, readable and settable at once, also when hidden or detached (then relative to the top ancestor).
    Vector GetGlobalPosition() const;
    void SetGlobalPosition(Vector position);
    Scale GetGlobalScale() const;
    void SetGlobalScale(Scale scale);
    double GetGlobalAngle() const;
    // Alpha multiplied down the tree, not clamped.
    double GetGlobalAlpha() const;
    // Local to parent, and local to screen.
    Affine GetLocalTransform() const;
    Affine GetGlobalTransform() const;
    Vector LocalToGlobal(Vector local) const;
    Vector GlobalToLocal(Vector global) const;

    // ---- Picture. The sprite colour tints this object's own sprite, apart from alpha.
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    // The object's own picture size, unscaled (the union of its drawable components' boxes); (0, 0) without one.
    Vector GetSize() const;
    std::optional<Rect> GetLocalBounds() const;
    // The box of the whole subtree in this object's unscaled local units, free of the ancestors' scale.
    std::optional<Rect> GetBoundsWithChildren() const;
    Vector GetSizeWithChildren() const;

    // ---- Switches, as set; effective ones combine down the tree.
    Switch& RenderSwitch() { return render_; }
    Switch& UpdateSwitch() { return update_; }
    Switch& InputSwitch() { return input_; }
    bool IsRendered() const;
    bool IsUpdated() const;
    bool IsInputEnabled() const;
    // All three at once, as a model's Visible="false" does.
    void SetVisible(bool visible);
    // Rendered and on the scene: what the player can see.
    bool IsShown() const;
    // Updating on the live scene: what the frame's update walk visits and what delayed actions count time by.
    bool IsActive() const { return active_; }

    // ---- Components
    // Adds a component under `name` ("" for unnamed); a taken name is replaced (the old one is removed first).
    template <class T, class... Args>
    std::shared_ptr<T> AddComponent(std::string name, Args&&... args) {
        auto component = std::shared_ptr<T>(new T(std::forward<Args>(args)...));
        AddComponentPtr(component, std::move(name));
        return component;
    }
    void AddComponentPtr(const ComponentPtr& component, std::string name);
    // The first component of type T (or derived), or the one of that type and name.
    template <class T>
    T* GetComponent(std::string_view name = {}) const {
        for (const auto& component : components_) {
            if (component->IsRemoved()) continue;
            if (!name.empty() && component->GetName() != name) continue;
            Component& held = *component;
            // A final type has no derived ones: the exact type is all there is to test.
            if constexpr (std::is_final_v<T>) {
                if (typeid(held) == typeid(T)) return static_cast<T*>(&held);
            } else if (auto* typed = dynamic_cast<T*>(&held)) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T>
    std::shared_ptr<T> GetComponentPtr(std::string_view name = {}) const {
        T* found = GetComponent<T>(name);
        return found ? std::static_pointer_cast<T>(found->shared_from_this()) : nullptr;
    }
    template <class T>
    bool HasComponent(std::string_view name = {}) const {
        return GetComponent<T>(name) != nullptr;
    }
    Component* GetComponentByName(std::string_view name) const;
    // Each live component whose name begins with `prefix` (not empty), in no set order.
    void ForEachComponentWithNamePrefix(std::string_view prefix, const std::function<void(Component&)>& action) const;
    // By type name as models write it ("Zun::Components::Timeline"), optionally with a name.
    Component* GetComponentByType(std::string_view type_name, std::string_view name = {}) const;
    // Removes the named component; nothing when absent.
    void RemoveComponent(std::string_view name);
    template <class T>
    void RemoveComponents() {
        for (const auto& component : std::vector<ComponentPtr>(components_))
            if (dynamic_cast<T*>(component.get())) component->Remove();
    }
    std::vector<ComponentPtr> GetComponents() const { return components_; }

    // ---- Script: the game class that the model's Script attribute names.
    Script* GetScript() const { return script_.get(); }
    template <class T>
    T* GetScript() const {
        return dynamic_cast<T*>(script_.get());
    }
    // Sets (or replaces) the script; its Init runs at once with this object.
    void SetScript(std::shared_ptr<Script> script);

    // ---- Delayed actions. They follow this object's game time (they freeze while it does not update) and die with it.
    // A delay of 0 runs after the current event or callback has wholly ended.
    ActionHandle AddAction(double delay, std::function<void()> action);

    // ---- Pointer handlers. Setting one replaces the last. A click is a release: it needs no earlier press.
    // Handlers do not bubble; a hit object with no handler at all stands for its nearest ancestor that has one.
    using PointerHandler = std::function<void(const PointerEvent&)>;
    void SetOnMouseDown(PointerHandler handler);
    void SetOnMouseUp(PointerHandler handler);
    void SetOnMouseEnter(PointerHandler handler);
    void SetOnMouseLeave(PointerHandler handler);
    bool HasPointerHandler() const;

    // ---- Draw order: lifts this object's subtree above others that share its order or less, across branches. 0 is
    // tree order.
    int GetRenderOrder() const { return render_order_; }
    void SetRenderOrder(int order) { render_order_ = order; }

    // ---- For the engine
    struct Handlers;
    Handlers* GetHandlers() const { return handlers_.get(); }
    const std::vector<ComponentPtr>& ComponentsRef() const { return components_; }
    const std::vector<ObjectPtr>& ChildrenRef() const { return children_; }
    void SetModelPath(std::string path) { model_path_ = std::move(path); }
    // Bumps when the transform of this object changes (grid elements follow it).
    std::uint64_t GetTransformVersion() const { return transform_version_; }
    // Bumps when any object's transform or place in the tree changes: caches of global positions compare it.
    static std::uint64_t GetTransformEpoch();
    // Watched objects log their id into one shared list whenever their transform or place in the tree changes; an
    // object that watches its children logs its own id when one is attached to it. Grids watch what their elements'
    // places depend on, so that they re-read only the elements that moved. The list counts from its start; when it
    // grows long it is emptied and the start moves on, and a reader that had not read up to there reads everything.
    void WatchTransform() { watched_ = true; }
    void WatchChildren() { watches_children_ = true; }
    static const std::vector<std::uint64_t>& GetWatchedChanges();
    static std::uint64_t GetWatchedChangesStart();

protected:
    explicit Object(std::string name);

private:
    friend class Scene;
    friend class Component;
    friend class ObjectBuilder;
    void TransformChanged();
    void ActiveChanged();
    // Brings the cached "updating on the live scene" flags of this subtree up to date and tells the components whose
    // flag changed.
    void RefreshActive();
    void CollectActiveChanges(bool parent_active, std::vector<std::pair<Component*, bool>>& changes);
    // Adds to the count of updating components of this subtree and of every ancestor's.
    void AddUpdaters(std::ptrdiff_t delta);
    void SetScriptWithoutInit(std::shared_ptr<Script> script);

    // What the frame's update walk reads of every object it passes comes first, in one cache line.
    Object* parent_ = nullptr;
    std::vector<ObjectPtr> children_;
    // Enabled components that want the frame's update, on this object and all below it: the update walk skips a
    // subtree that has none (most sprites, tiles and shadows, idle turrets), and an object's own list when it has
    // none of them.
    std::size_t updaters_ = 0;
    // On the scene with the update switch on through every ancestor: what the frame's update walk visits. Kept up
    // to date by the tree and switch operations, so that the walk reads it at once.
    bool active_ = false;
    bool is_scene_root_ = false;
    bool watched_ = false;
    bool watches_children_ = false;
    // Its components that want the frame's update, in the order added: the walk need not touch the others.
    std::vector<Component*> updating_;
    std::vector<ComponentPtr> components_;
    std::string name_;
    std::string model_path_;
    std::uint64_t id_;
    std::shared_ptr<Script> script_;
    std::unique_ptr<Handlers> handlers_;
    // Its live named components by name, made once it holds many: the game's root carries a battle's shot sounds,
    // hundreds at once, and each new one is looked up by name.
    static constexpr std::size_t kIndexedComponents = 64;
    using ComponentNames = std::map<std::string, Component*, std::less<>>;
    mutable std::unique_ptr<ComponentNames> component_names_;
    const ComponentNames* FindComponentNames() const;

    Vector position_;
    Scale scale_{1, 1};
    double angle_ = 0;
    double alpha_ = 1;
    Vector anchor_;
    Color color_;
    int render_order_ = 0;
    std::uint64_t transform_version_ = 0;

    Switch render_;
    Switch update_;
    Switch input_;
};

// Makes an object from a model path, also that of a child inside a model (".../Modules/Laser/States/135"): its
// children, components and script. Children's Init runs before the parent's. The name is the last path segment.
// Nothing (and an error logged) when no model has that path.
ObjectPtr CreateObject(std::string_view model_path);
// An object from a model already in hand.
ObjectPtr CreateObject(const ModelPtr& model);
bool ModelExists(std::string_view model_path);
// What CreateObject reads from a model is derived once per model and kept; after models are read again from their
// files (the developer console's reload) this forgets it.
void ForgetObjectRecipes();

}  // namespace zun
