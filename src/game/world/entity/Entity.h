// The four levels of the entity model: a unit is made of components (a platform, its modules, terrain pieces,
// storages); a component holds services (its capabilities: hit points, construction, shooting, dragging); a base
// holds systems (power, selection, battle); a system holds one reaction per event it answers. Services, systems and
// events are found by type; their names stay, as constants of each type (`kName`).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "game/world/entity/Hardnamed.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

// A capability of a component. Enabled from construction; what "disabled" means is up to each service.
class IService : public Hardnamed {
public:
    using Hardnamed::Hardnamed;
    // Stores the state; a change (only a change) calls the change callback with the new state, after storing it.
    // Virtual: the power services replace it.
    virtual void SetEnabled(bool enabled) {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        if (on_enabled_change_) {
            auto callback = on_enabled_change_;
            callback(enabled);
        }
    }
    virtual bool IsEnabled() const { return enabled_; }

protected:
    void SetOnEnabledStateChange(std::function<void(bool)> callback) { on_enabled_change_ = std::move(callback); }

private:
    bool enabled_ = true;
    std::function<void(bool)> on_enabled_change_;
};

struct ComponentCallbacks;

// A part of a unit. Operations that only some components offer are virtuals whose defaults say "not offered".
// A component is usually the script of its own scene object, which the unit's components map shares.
class IComponent : public Hardnamed, public std::enable_shared_from_this<IComponent> {
public:
    using Hardnamed::Hardnamed;

    HardnamedMap<IService>& GetServices() { return services_; }
    const HardnamedMap<IService>& GetServices() const { return services_; }
    // The service of type S (by S::kName), or nothing.
    template <class S>
    S* GetService() const {
        return services_.template Find<S>();
    }
    void AddService(std::shared_ptr<IService> service) { services_.Add(std::move(service)); }

    // Pointer callbacks over the component's picture. Platforms, modules and deposits add them up; terrain objects
    // replace.
    void SetOnMouseDown(std::function<void()> callback) { SetOnMouseDownImpl(std::move(callback)); }
    void SetOnMouseUp(std::function<void()> callback) { SetOnMouseUpImpl(std::move(callback)); }

    virtual bool IsPlatform() const { return false; }
    // The grid layer of the component's model ("OnGround->Back"); platforms and terrain objects.
    virtual std::optional<std::string> GetGridLayer() const { return std::nullopt; }
    // The component's scene object; the headquarters' storage components have none.
    virtual zun::Object* GetObject() const { return nullptr; }

    // Ties a component that is neither a platform nor a module to its unit (terrain objects, deposits); each kind
    // uses the leading callbacks it needs.
    virtual void Bind(const ComponentCallbacks& /*unit*/) {}
    // After a platform upgrade: takes over what the services of the same-named component at the same place held
    // before (mining times, a production scheme, troop counts). Most components start fresh and ignore it.
    virtual void ReinitializeServicesOnUpgradeComplete(const std::vector<std::shared_ptr<IService>>& /*old*/) {}
    // The battle system tells a component whose shooting target was destroyed; the drone spawner calls its drones
    // back. Other components ignore it.
    virtual void ResetTarget() {}

protected:
    // Scripts get their name in Init (SetNameOnce).
    IComponent() = default;

    virtual void SetOnMouseDownImpl(std::function<void()> callback) = 0;
    virtual void SetOnMouseUpImpl(std::function<void()> callback) = 0;

private:
    HardnamedMap<IService> services_;
};

// A component that is the script of its own scene object (platforms, modules, terrain objects, deposits). Scripts are
// made without arguments, so the derived class names itself in Init (SetNameOnce). A unit's map may keep the component
// after its object has gone; the object then reads as none.
template <class Base>
class ScriptComponent : public Base, public zun::Script {
public:
    zun::Object* GetObject() const override { return zun::Script::GetObject(); }
    void OnDestroy() override { object_ = nullptr; }
};

// The component that is the object's script, sharing its ownership with the object; nothing when the script is none
// or not a C.
template <class C>
std::shared_ptr<C> GetScriptComponent(const zun::Object& object) {
    auto* component = dynamic_cast<IComponent*>(object.GetScript());
    if (component == nullptr) return nullptr;
    return std::dynamic_pointer_cast<C>(component->shared_from_this());
}

// A reaction: the handler of one event type inside a system. Its name is the event's name.
class Reaction : public Hardnamed {
public:
    Reaction(std::string_view event_name, std::type_index type, std::function<void(const void*)> on_react)
        : Hardnamed(std::string(event_name)), type_(type), on_react_(std::move(on_react)) {
        zun::Assert(static_cast<bool>(on_react_), "a reaction needs a handler");
    }
    std::type_index GetEventType() const { return type_; }
    void React(const void* event) const { on_react_(event); }

private:
    std::type_index type_;
    std::function<void(const void*)> on_react_;
};

// A per-base system. It adds its reactions in its constructor, or later from inside another handler; adding a second
// reaction to one event replaces the first.
class ISystem : public Hardnamed {
public:
    using Hardnamed::Hardnamed;

    HardnamedMap<Reaction>& GetReactions() { return reactions_; }

    // Answers events of type E (a struct of one of the domain headers beside this one, with E::kName).
    template <class E>
    void On(std::function<void(const E&)> handler) {
        reactions_.Add(std::make_shared<Reaction>(
            E::kName, std::type_index(typeid(E)),
            [handler = std::move(handler)](const void* event) { handler(*static_cast<const E*>(event)); }));
    }
    template <class E>
    void Off() {
        reactions_.Remove(E::kName);
    }
    template <class E>
    bool Answers() const {
        return reactions_.Has(E::kName);
    }

    // Runs this system's reaction to the event, if it has one.
    template <class E>
    void Receive(const E& event) {
        std::shared_ptr<Reaction> reaction = reactions_.GetPtr(E::kName);
        if (reaction && reaction->GetEventType() == std::type_index(typeid(E))) reaction->React(&event);
    }

private:
    HardnamedMap<Reaction> reactions_;
};

// Broadcasts an event to every system of a map, synchronously; the walk rules of HardnamedMap hold, so handlers may
// add or remove reactions and systems meanwhile.
template <class E>
void Broadcast(const HardnamedMap<ISystem>& systems, const E& event) {
    systems.ForEach([&event](ISystem& system) { system.Receive(event); });
}

}  // namespace game
