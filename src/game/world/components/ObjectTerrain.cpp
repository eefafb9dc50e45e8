/*
 * Supplies the scripts of terrain objects: a shared component that can be dragged and reports
 * changes to its unit, and a table-driven kind that adds a category. Registration runs during
 * static initialisation, so the scene can later create a component by its script name. Init then
 * names the component and adds the drag service, and Bind hands it the unit's callbacks. The drag
 * service exists before Bind, so a drop has to cope with a missing callback. Pointer handlers go
 * on the drawn parts of the object's subtree.
 */
#include "game/world/components/ObjectTerrain.h"

#include <utility>

#include "game/common/SceneUtilities.h"
#include "game/world/components/TerrainEditorMode.h"
#include "game/world/entity/CommonServices.h"
#include "zun/core/Debug.h"
#include "zun/scene/Script.h"

namespace game {

ZUN_SCRIPT(Component_ObjectTerrain)

namespace {

// Pairs a script name with the category its components report: "Component_Lake" creates a
// Component_TerrainKind holding Obstacle. A name must be listed here to be registered by the loop
// below.
constexpr std::pair<std::string_view, UnitCategory> kTerrainKinds[] = {
    {"Component_BridgeLeft", UnitCategory::Bridge},
    {"Component_BridgeRight", UnitCategory::Bridge},
    {"Component_DryIsland", UnitCategory::Island},
    {"Component_GrassIsland1", UnitCategory::Island},
    {"Component_GrassIsland2", UnitCategory::Island},
    {"Component_GreenIsland", UnitCategory::Island},
    {"Component_IceIsland", UnitCategory::Island},
    {"Component_Island1", UnitCategory::Island},
    {"Component_Island2", UnitCategory::Island},
    {"Component_SandIsland", UnitCategory::Island},
    {"Component_SemiGreenIsland", UnitCategory::Island},
    {"Component_BushLeft", UnitCategory::Obstacle},
    {"Component_BushRight", UnitCategory::Obstacle},
    {"Component_DesolateLake", UnitCategory::Obstacle},
    {"Component_Hole", UnitCategory::Obstacle},
    {"Component_IceCrystal1", UnitCategory::Obstacle},
    {"Component_IceCrystal2", UnitCategory::Obstacle},
    {"Component_IceTree1", UnitCategory::Obstacle},
    {"Component_IceTree2", UnitCategory::Obstacle},
    {"Component_IceTree3", UnitCategory::Obstacle},
    {"Component_Lake", UnitCategory::Obstacle},
    {"Component_LilacTree1", UnitCategory::Obstacle},
    {"Component_LilacTree2", UnitCategory::Obstacle},
    {"Component_LilacTree3", UnitCategory::Obstacle},
    {"Component_OvergrownBigStoneLeft", UnitCategory::Obstacle},
    {"Component_OvergrownBigStoneRight", UnitCategory::Obstacle},
    {"Component_OvergrownSmallStoneLeft", UnitCategory::Obstacle},
    {"Component_OvergrownSmallStoneRight", UnitCategory::Obstacle},
    {"Component_Pillars", UnitCategory::Obstacle},
    {"Component_Pins", UnitCategory::Obstacle},
    {"Component_Ribs", UnitCategory::Obstacle},
    {"Component_Rust", UnitCategory::Obstacle},
    {"Component_WoodLeft", UnitCategory::Obstacle},
    {"Component_WoodRight", UnitCategory::Obstacle},
};

// The flag exists only so that its initialiser runs the registration. The table is constexpr, so
// it is ready before this runs.
[[maybe_unused]] const bool terrain_kinds_registered = [] {
    for (const auto& [name, category] : kTerrainKinds) {
        // The factory runs later, so it captures its own copy of the category.
        const UnitCategory kind = category;
        zun::RegisterScript(name, [kind] { return std::make_shared<Component_TerrainKind>(kind); });
    }
    return true;
}();

// Sets the one handler of every drawn part of the subtree.
void SetRenderHandlers(zun::Object& object, bool down, const std::function<void()>& callback) {
    ForEachChildRecursively(object, [&](zun::Object& part) {
        // Parts without local bounds get no handler, but the walk still goes on to the others.
        if (!part.GetLocalBounds()) return;
        // Each handler holds a copy of the callback because it outlives this call. An empty
        // callback gives a handler that does nothing.
        auto handler = [callback](const zun::PointerEvent&) {
            if (callback) callback();
        };
        if (down) {
            part.SetOnMouseDown(handler);
        } else {
            part.SetOnMouseUp(handler);
        }
    });
}

}  // namespace

void Component_ObjectTerrain::Init(zun::Object& object) {
    Script::Init(object);
    self_ = object.GetPtr();
    SetNameOnce(std::string(kName));
    AddDragAndDropService();
    zun::Assert(object.GetModel() && object.GetModel()->GetData()->HasValue("GridLayer"),
                "a terrain model without \"GridLayer\"");
}

std::optional<std::string> Component_ObjectTerrain::GetGridLayer() const {
    zun::Object* object = GetObject();
    if (!object || !object->GetModel()) return std::nullopt;
    return object->GetModel()->GetData()->GetString("GridLayer");
}

void Component_ObjectTerrain::AddDragAndDropService() {
    // The actions capture a bare this, so they must not run after the component is destroyed. The
    // drop calls a local copy of the callback, which stays alive even if the member is replaced
    // during the call.
    AddService(std::make_shared<Service_DragAndDrop>(Service_DragAndDrop::Actions{
        .OnPress = [] {},
        .OnDrag =
            [this] {
                if (zun::Object* object = GetObject(); object && IsTerrainEditorMode()) object->SetAlpha(0.5);
            },
        .OnDrop =
            [this] {
                if (zun::Object* object = GetObject(); object && IsTerrainEditorMode()) object->SetAlpha(1);
                // A drop before Bind has nothing to report to.
                if (auto changed = on_unit_change_state_) changed();
            },
    }));
}

void Component_ObjectTerrain::Bind(const ComponentCallbacks& unit) {
    zun::Assert(static_cast<bool>(unit.OnUnitChangeState), "a terrain object bound without OnUnitChangeState");
    on_unit_change_state_ = unit.OnUnitChangeState;
    if (unit.SetSpecialAreaEnabled) unit.SetSpecialAreaEnabled(true, 0);
}

// Reaches only the parts present now; without an object the callback is dropped, not kept for
// later.
void Component_ObjectTerrain::SetOnMouseDownImpl(std::function<void()> callback) {
    if (zun::Object* object = GetObject()) SetRenderHandlers(*object, true, callback);
}

void Component_ObjectTerrain::SetOnMouseUpImpl(std::function<void()> callback) {
    if (zun::Object* object = GetObject()) SetRenderHandlers(*object, false, callback);
}

void Component_TerrainKind::Bind(const ComponentCallbacks& unit) {
    // Must come first, because the base switches the area on. An island gets true, then false; an
    // obstacle keeps true.
    Component_ObjectTerrain::Bind(unit);
    // Islands and bridges are the land itself: they take no part in the no-landing area.
    if (category_ != UnitCategory::Obstacle && unit.SetSpecialAreaEnabled) unit.SetSpecialAreaEnabled(false, 0);
    if (unit.SetCategory) unit.SetCategory(category_);
}

}  // namespace game
