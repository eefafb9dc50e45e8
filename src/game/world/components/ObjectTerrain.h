// The terrain component: islands, bridges and obstacles are units too, each a scene object of the base's grid whose
// script is this component or one of its kinds. It has no level, mount points or level data: it names its grid
// layer, can be dragged in the terrain editor, takes part in the no-landing area, and tells its unit when its state
// changed, so that the base is saved. Every kind is named "TerrainObject", by which the base knows terrain.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitCallbacks.h"
#include "game/world/entity/UnitCategory.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class Component_ObjectTerrain : public ScriptComponent<IComponent> {
public:
    static constexpr std::string_view kName = "TerrainObject";
    static constexpr std::string_view kScriptName = "Component_ObjectTerrain";

    // Named "TerrainObject", with its "DragAndDrop" service; the model must give "GridLayer".
    void Init(zun::Object& object) override;
    // Keeps the unit's change report and takes part in the no-landing area with indent 0.
    void Bind(const ComponentCallbacks& unit) override;
    using IComponent::Bind;

    std::optional<std::string> GetGridLayer() const override;

protected:
    void AddDragAndDropService();
    // The one handler of every drawn part of the object's subtree, replacing an earlier one.
    void SetOnMouseDownImpl(std::function<void()> callback) override;
    void SetOnMouseUpImpl(std::function<void()> callback) override;

private:
    zun::WeakObject self_;
    std::function<void()> on_unit_change_state_;
};

// An island, a bridge or an obstacle: after the base's Bind it sets its unit's category, and islands and bridges
// leave the no-landing area again. Each kind is registered as a script under its own name ("Component_GrassIsland1").
class Component_TerrainKind : public Component_ObjectTerrain {
public:
    explicit Component_TerrainKind(UnitCategory category) : category_(category) {}
    void Bind(const ComponentCallbacks& unit) override;
    UnitCategory GetKind() const { return category_; }

private:
    UnitCategory category_;
};

}  // namespace game
