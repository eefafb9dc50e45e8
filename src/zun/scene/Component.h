// A component: a piece of behaviour or picture on a scene object. Components are found by type and by name; adding
// one under a taken name replaces the old one, unnamed ones never clash. A removed component stops at once and is
// freed when the frame ends, so any callback may remove or replace its own component.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zun/math/Rect.h"
#include "zun/math/Vector.h"

namespace zun {

class Object;
class DataStorage;
class DrawContext;

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // The type name as models write it, "Zun::Components::Sprite".
    virtual std::string_view GetTypeName() const = 0;
    const std::string& GetName() const { return name_; }
    // The object it is on; nothing once removed.
    Object* GetObject() const { return object_; }

    bool IsEnabled() const { return enabled_; }
    // A disabled component that wants the frame's update is not counted among its object's updaters, so that the
    // update walk can skip a subtree whose updates are all switched off.
    virtual void SetEnabled(bool enabled);

    // Takes it off its object. It does nothing more; it is freed when the frame ends.
    void Remove();
    bool IsRemoved() const { return removed_; }

protected:
    Component() = default;

    // Called once it is on its object (after the model's data was applied, for components made from a model).
    virtual void OnAdded() {}
    // Called when it is taken off, or its object is destroyed.
    virtual void OnRemoved() {}
    // Called when the object's effective update switch or its place on the live scene changes: audio pauses, etc.
    virtual void OnActiveChanged(bool /*active*/) {}

    // Per frame, in tree order and in the order added, while the object updates and the component is enabled.
    // Only components that return true from WantsUpdate are visited.
    virtual bool WantsUpdate() const { return false; }
    virtual void Update(double /*dt*/) {}

    // Drawing, in the object's local space. Only components that return true from IsDrawable are visited.
    virtual bool IsDrawable() const { return false; }
    virtual void Draw(DrawContext& /*context*/) {}

    // The picture's box in unscaled local units, for sizes and hit areas.
    virtual std::optional<Rect> GetLocalBounds() const { return std::nullopt; }
    // Whether a point in local units hits this component: opaque pixels of a sprite, the inside of a rectangle.
    virtual bool HitTest(Vector /*local_point*/) const { return false; }
    virtual bool IsHitArea() const { return false; }

private:
    friend class Object;
    friend class Scene;
    friend class DrawWalk;
    std::string name_;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool removed_ = false;
    // The frame in which it was added: the update walk starts with the next one, so that a period counts from here.
    std::uint64_t added_frame_ = 0;
};

using ComponentPtr = std::shared_ptr<Component>;

// Makes components from model data. Each component type registers itself under its type name. The maker applies the
// data and returns the component; the object maker then adds it (unnamed) unless the maker already did.
using ComponentMaker = std::shared_ptr<Component> (*)(Object& object, const DataStorage& data);
void RegisterComponentType(std::string_view type_name, ComponentMaker maker);
ComponentMaker FindComponentType(std::string_view type_name);

// ZUN_COMPONENT(Sprite, "Zun::Components::Sprite"): registers a maker that calls `static std::shared_ptr<Sprite>
// Sprite::FromData(Object&, const DataStorage&)`.
#define ZUN_COMPONENT(Type, type_name)                                                                       \
    namespace {                                                                                              \
    [[maybe_unused]] const bool zun_component_registered_##Type = [] {                                       \
        ::zun::RegisterComponentType(                                                                        \
            type_name,                                                                                       \
            [](::zun::Object& object, const ::zun::DataStorage& data) -> std::shared_ptr<::zun::Component> { \
                return Type::FromData(object, data);                                                         \
            });                                                                                              \
        return true;                                                                                         \
    }();                                                                                                     \
    }

}  // namespace zun
