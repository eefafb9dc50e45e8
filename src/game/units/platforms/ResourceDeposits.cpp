/*
 * Gives a deposit its drag service and cube shadow at Init, then fits it to its unit at Bind. Init
 * has to come first, because Bind looks up the drag service made there to switch it off outside
 * the terrain editor. The callbacks kept by Bind are the ones a later drop reports through. Each
 * liquid's class then adds the service that answers with the liquid's name.
 */
#include "game/units/platforms/ResourceDeposits.h"

#include <memory>
#include <utility>

#include "game/common/SceneUtilities.h"
#include "game/units/platforms/BuildingPlatform.h"
#include "game/world/components/PlatformLook.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/components/TerrainEditorMode.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/UnitAnimations.h"
#include "game/world/entity/UnitCategory.h"
#include "zun/core/Debug.h"
#include "zun/data/Model.h"
#include "zun/scene/Rectangle.h"

namespace game {

ZUN_SCRIPT(Component_BlueResource)
ZUN_SCRIPT(Component_GreenResource)
ZUN_SCRIPT(Component_RedResource)

Service_ResourceProvider::Service_ResourceProvider(std::function<std::string()> get_resource_name)
    : IService(std::string(kName)), get_resource_name_(std::move(get_resource_name)) {
    zun::Assert(static_cast<bool>(get_resource_name_), "a resource provider needs its resource name");
}

// An empty function gives an empty name here instead of the exception that calling it would throw.
std::string Service_ResourceProvider::GetResourceName() const {
    return get_resource_name_ ? get_resource_name_() : std::string();
}

Component_Resource::Component_Resource(std::string resource_name, std::string cube_path)
    : resource_name_(std::move(resource_name)), cube_path_(std::move(cube_path)) {}

void Component_Resource::Init(zun::Object& object) {
    Script::Init(object);
    SetNameOnce(resource_name_);
    // The drop handler reads unit_ when it runs, so the service can be made here, before Bind has
    // filled that field.
    AddService(std::make_shared<Service_DragAndDrop>(Service_DragAndDrop::Actions{
        .OnPress = [] {},
        .OnDrag = [] {},
        .OnDrop =
            [this] {
                // A drop before Bind has nothing to report to.
                if (auto changed = unit_.OnUnitChangeState) changed();
            },
    }));
    MakeShadow(object);
}

void Component_Resource::MakeShadow(zun::Object& object) {
    zun::ObjectPtr cube = object.GetChild(cube_path_);
    if (!cube) return;
    const zun::DataPtr& model = object.GetModel() ? object.GetModel()->GetData() : nullptr;
    shadow_ = CreatePlatformProjection(
        object, model ? model->GetFloat("ProjectionOffsetMultiplier", kDefaultProjectionOffsetMultiplier)
                      : kDefaultProjectionOffsetMultiplier);
    shadow_->InputSwitch().Set(false);
    // On the ground under the pool's cube: drawn before the cube's own branch.
    zun::ObjectPtr branch = cube;
    while (branch->GetParent() && branch->GetParent() != &object) branch = branch->GetParent()->GetPtr();
    // For "BlueResourceAnimation->cube" the loop climbs one step, from the cube to
    // "BlueResourceAnimation", whose parent is the deposit's object. The shadow goes in before
    // that direct child, so the two are siblings.
    shadow_->AttachBefore(object, *branch);
    // The projection was created for the whole object, so its source is narrowed to the cube here.
    if (auto* projection = shadow_->GetComponent<zun::Projection>()) projection->SetSource(cube);
}

void Component_Resource::Bind(const ComponentCallbacks& unit) {
    zun::Assert(static_cast<bool>(unit.OnUnitChangeState), "a deposit bound without OnUnitChangeState");
    unit_ = unit;
    if (!IsTerrainEditorMode()) {
        if (auto* drag = GetService<Service_DragAndDrop>()) drag->SetEnabled(false);
        auto selection = std::make_shared<Service_SelectionByClick>(
            [this] {
                if (zun::Object* object = GetObject()) StartSelectAnimation(*object);
            },
            [this] {
                if (zun::Object* object = GetObject()) StartDeselectAnimation(*object);
            });
        if (unit.GetUnitMenuButtonsHandlers) {
            UnitMenuHandlers handlers = unit.GetUnitMenuButtonsHandlers();
            const auto* handler = handlers.Get(menu_buttons::kInfoButton);
            zun::Assert(handler != nullptr, "no handler for the menu button InfoButton");
            if (handler) {
                // The handler is copied into the button because the pointer comes from the local
                // handlers, which are gone when this block ends. The unit is asked for at the tap,
                // not held by the button.
                selection->AddInterfaceButton(menu_buttons::kInfoButton, [handler = *handler, get_unit = unit.GetUnit] {
                    if (get_unit) handler(get_unit());
                });
            }
        }
        AddService(std::move(selection));
    }
    if (unit.SetSpecialAreaEnabled) unit.SetSpecialAreaEnabled(true, 0);
    if (unit.SetCategory) unit.SetCategory(UnitCategory::Resource);
}

// The lambda holds its own copy of the name, so the answer does not reach back into this
// component; for the blue deposit it is "BlueLiquid".
void Component_Resource::AddResourceProvider() {
    AddService(std::make_shared<Service_ResourceProvider>([name = resource_name_] { return name; }));
}

// With no object the callback is dropped, not kept for later.
void Component_Resource::SetOnMouseDownImpl(std::function<void()> callback) {
    if (zun::Object* object = GetObject()) AddMouseDownCallback(*object, std::move(callback));
}

void Component_Resource::SetOnMouseUpImpl(std::function<void()> callback) {
    if (zun::Object* object = GetObject()) AddMouseUpCallback(*object, std::move(callback));
}

void Component_BlueResource::Bind(const ComponentCallbacks& unit) {
    Component_Resource::Bind(unit);
    AddResourceProvider();
}

void Component_GreenResource::Bind(const ComponentCallbacks& unit) {
    Component_Resource::Bind(unit);
    AddResourceProvider();
}

void Component_RedResource::Bind(const ComponentCallbacks& unit) {
    Component_Resource::Bind(unit);
    AddResourceProvider();
}

}  // namespace game
