// The deposits of the three liquids lie on the base's islands; an extractor is built over one to mine its liquid. A
// deposit is a unit of its own, named after its liquid: the player can select it and read about it, and the terrain
// editor can drag it about. A turning cube of the liquid floats over each, with a soft shadow on the ground, and its
// "ResourceProvider" tells the build flow which liquid lies there.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitCallbacks.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

// Answers which liquid a deposit holds.
class Service_ResourceProvider : public IService {
public:
    static constexpr std::string_view kName = "ResourceProvider";
    explicit Service_ResourceProvider(std::function<std::string()> get_resource_name);
    std::string GetResourceName() const;

private:
    std::function<std::string()> get_resource_name_;
};

class Component_Resource : public ScriptComponent<IComponent> {
public:
    // Named after the liquid ("BlueLiquid"), with a "DragAndDrop" service whose drop saves the unit.
    void Init(zun::Object& object) override;
    // Outside the terrain editor: not draggable, selectable by a tap with "InfoButton" in its menu. In both: part of
    // the no-landing area with indent 0 and category "Resource". The unit's change report is required.
    void Bind(const ComponentCallbacks& unit) override;
    using IComponent::Bind;

    const std::string& GetResourceName() const { return resource_name_; }
    // The shadow under the cube, made in Init; nothing before or when the model has no cube.
    const zun::ObjectPtr& GetShadow() const { return shadow_; }

protected:
    Component_Resource(std::string resource_name, std::string cube_path);
    // The liquid's own service, added by each kind after the common binding.
    void AddResourceProvider();

    void SetOnMouseDownImpl(std::function<void()> callback) override;
    void SetOnMouseUpImpl(std::function<void()> callback) override;

private:
    void MakeShadow(zun::Object& object);

    std::string resource_name_;
    std::string cube_path_;
    zun::ObjectPtr shadow_;
    ComponentCallbacks unit_;
};

class Component_BlueResource : public Component_Resource {
public:
    static constexpr std::string_view kScriptName = "Component_BlueResource";
    Component_BlueResource() : Component_Resource("BlueLiquid", "BlueResourceAnimation->cube") {}
    void Bind(const ComponentCallbacks& unit) override;
    using IComponent::Bind;
};

class Component_GreenResource : public Component_Resource {
public:
    static constexpr std::string_view kScriptName = "Component_GreenResource";
    Component_GreenResource() : Component_Resource("GreenLiquid", "GreenResourceAnimation->cube") {}
    void Bind(const ComponentCallbacks& unit) override;
    using IComponent::Bind;
};

class Component_RedResource : public Component_Resource {
public:
    static constexpr std::string_view kScriptName = "Component_RedResource";
    Component_RedResource() : Component_Resource("RedLiquid", "RedResourceAnimation->cube") {}
    void Bind(const ComponentCallbacks& unit) override;
    using IComponent::Bind;
};

}  // namespace game
