/*
 * Builds detached units from a prebuilt model or from a scheme, and throws `UnitAssemblyError` at
 * the first part that is absent or does not fit. Both ways bind the shared callbacks before
 * anything else can report to the base. `Create` then reports the unit and sets its mouse handlers
 * itself, while the scheme way leaves both to a hook that runs when a platform has been mounted.
 * The mouse handlers hold the unit, its services and the callbacks weakly, so a handler that
 * outlives one of them does nothing.
 */
#include "game/base/UnitFactory.h"

#include "game/base/UnitData.h"
#include "game/world/components/PlatformServices.h"
#include "game/world/entity/CommonServices.h"
#include "game/world/entity/IModule.h"
#include "game/world/entity/IPlatform.h"
#include "zun/core/Debug.h"
#include "zun/scene/Application.h"

namespace game {

namespace {
constexpr std::string_view kSelectionByClick = "SelectionByClick";
constexpr std::string_view kMining = "Mining";

// The model manager is asked first, so `CreateObject` sees only paths it knows. An unknown path
// and a creation that yields nothing end in the same exception, and callers need no null test.
zun::ObjectPtr CreateOrThrow(const std::string& path) {
    zun::ObjectPtr object = zun::GetApplication().GetModelManager().HasModel(path) ? zun::CreateObject(path) : nullptr;
    if (!object) throw UnitAssemblyError("no model " + path);
    return object;
}

// The reference owns nothing: the caller keeps `object` for as long as it uses the unit.
Unit& UnitOf(const zun::ObjectPtr& object, const std::string& path) {
    Unit* unit = GetUnit(object);
    if (!unit) throw UnitAssemblyError(path + " is no unit");
    return *unit;
}
}  // namespace

UnitFactory::UnitFactory(Callbacks callbacks) : callbacks_(std::make_shared<const Callbacks>(std::move(callbacks))) {}

UnitObject UnitFactory::Create(const std::string& model_path) const {
    zun::ObjectPtr object = CreateOrThrow(model_path);
    Unit& unit = UnitOf(object, model_path);
    zun::ObjectPtr own_child = object->GetChild(object->GetName());
    // A model without this child is refused, but a child without a component is accepted and the
    // unit simply gets none from it.
    if (!own_child) throw UnitAssemblyError(model_path + " has no child named like itself");
    // A piece of scenery may be a picture with cells and nothing more yet (the deposits until their services).
    if (auto component = GetScriptComponent<IComponent>(*own_child)) unit.GetComponents().Add(component);
    unit.Bind(callbacks_->unit_bind_args);
    if (zun::ObjectPtr element = unit.GetChildWithGridElementComponent()) {
        if (auto element_component = GetScriptComponent<IComponent>(*element)) unit.SetupComponent(element_component);
    }
    // Reported before the handlers are set, so a service that the callback enables or disables
    // here is seen in its new state below. The mount hook of the scheme way does the two in the
    // other order.
    if (callbacks_->OnUnitCreate) callbacks_->OnUnitCreate(object);
    SetMouseUpAndMouseDownHandlersForUnit(unit);
    return object;
}

UnitObject UnitFactory::CreatePlatformWithModules(
    const UnitScheme& scheme, const std::function<int(const std::string& module)>& module_levels) const {
    if (!scheme.platform) throw UnitAssemblyError("a unit scheme without a platform");
    zun::ObjectPtr object = CreateOrThrow(std::string(unit_data::kEmptyUnitPath));
    Unit& unit = UnitOf(object, std::string(unit_data::kEmptyUnitPath));
    unit.Bind(callbacks_->unit_bind_args);
    // The hook runs again after every upgrade of the platform; it reaches the unit through its object, weakly.
    zun::WeakObject weak_unit = object;
    // Set before the platform is added, so that the first mounting can find it. It captures a copy
    // of the factory, which shares the callbacks block, and so works on after the factory it came
    // from is gone.
    unit.SetOnPlatformMountFinish([this_factory = *this, weak_unit] {
        zun::ObjectPtr held = weak_unit.lock();
        if (!held) return;
        if (Unit* mounted = GetUnit(held)) this_factory.SetMouseUpAndMouseDownHandlersForUnit(*mounted);
        if (this_factory.callbacks_->OnUnitCreate) this_factory.callbacks_->OnUnitCreate(held);
    });

    // Serves the error messages only; the platform itself is made from name and level. A platform
    // `P` at level 3 reads "Units/_Components/Platforms/P/3".
    const std::string platform_path =
        std::string(unit_data::kPlatformModels) + *scheme.platform + "/" + std::to_string(scheme.level);
    std::shared_ptr<IPlatform> platform = unit.AddPlatformOfLevel(*scheme.platform, scheme.level);
    if (!platform) throw UnitAssemblyError(platform_path + " makes no platform");

    // Applied while only the platform is mounted, so the values reach its components and not those
    // of the modules added below. The size is a percentage: 200 gives a scale of 2.
    if (scheme.test) {
        if (scheme.test->owner) unit.SetOwner(scheme.test->owner);
        if (scheme.test->size) object->SetScale(*scheme.test->size / 100);
        unit.GetComponents().ForEach([&test = *scheme.test](IComponent& component) {
            if (auto* hp = component.GetService<Service_HP>(); hp && test.hp) {
                // The maximum goes first, so that a new value above the old maximum is not set
                // against it.
                hp->SetMaxHP(*test.hp);
                hp->SetHP(*test.hp);
            }
            if (auto* moving = component.GetService<Service_PathMoving>(); moving && test.speed)
                moving->SetMovementSpeed(*test.speed);
        });
    }

    auto* mounting = platform->GetService<Service_ModuleMounting>();
    if (!mounting) throw UnitAssemblyError(platform_path + " has no module mounting");
    for (const auto& [index, name] : scheme.modules) {
        // Mount points count from 1: with three of them, 1 to 3 pass while 0 and 4 throw. The
        // range is tested first, so the availability test below sees only points that exist.
        if (index < 1 || index > platform->GetMountPointsCount()) {
            throw UnitAssemblyError(*scheme.platform + " has no mount point " + std::to_string(index));
        }
        if (!platform->IsMountPointAvailable(index)) {
            throw UnitAssemblyError(*scheme.platform + " has mount point " + std::to_string(index) + " taken");
        }
        const std::string module_path = std::string(unit_data::kModuleModels) + name;
        zun::ObjectPtr module_object = CreateOrThrow(module_path);
        auto module = GetScriptComponent<IModule>(*module_object);
        if (!module) throw UnitAssemblyError(module_path + " is no module");
        // The caller's function decides the level, then the factory's callback, and without either
        // it is 1. The level is set before mounting, so the unit receives a module already at its
        // level.
        if (module_levels) {
            module->SetLevel(module_levels(name));
        } else {
            module->SetLevel(callbacks_->GetModuleLevel ? callbacks_->GetModuleLevel(name) : 1);
        }
        mounting->Mount(index, module);
    }
    // Asked after the loop, when the modules are part of the unit.
    if (unit.GetService("Shooting")) unit.SetupShootingManager();
    return object;
}

bool UnitFactory::DoesUnitHaveModuleMounting(const Unit& unit) {
    return unit.GetService(Service_ModuleMounting::kName) != nullptr;
}

void UnitFactory::SetMouseUpAndMouseDownHandlersForUnit(Unit& unit) const {
    zun::WeakObject weak_unit = unit.GetObject() ? unit.GetObject()->GetPtr() : nullptr;
    std::weak_ptr<const Callbacks> weak_callbacks = callbacks_;
    // This outer function captures by reference, as it runs within the call. The handlers it
    // installs stay behind on the component, so they capture copies of weak pointers instead.
    unit.GetComponents().ForEach([&](IComponent& component) {
        auto held_service = [&component](std::string_view name) -> std::weak_ptr<IService> {
            return component.GetServices().GetPtr(name);
        };
        std::weak_ptr<IService> drag = held_service(Service_DragAndDrop::kName);
        if (auto service = drag.lock(); service && service->IsEnabled()) {
            component.SetOnMouseDown([drag, weak_unit, weak_callbacks] {
                auto service = drag.lock();
                auto callbacks = weak_callbacks.lock();
                zun::ObjectPtr held = weak_unit.lock();
                if (service && callbacks && held && service->IsEnabled() && callbacks->OnUnitMouseDown) {
                    callbacks->OnUnitMouseDown(service.get(), held);
                }
            });
            // The release passes no unit and so does not test for one. A service disabled between
            // press and release reports no release.
            component.SetOnMouseUp([drag, weak_callbacks] {
                auto service = drag.lock();
                auto callbacks = weak_callbacks.lock();
                if (service && callbacks && service->IsEnabled() && callbacks->OnUnitMouseUp)
                    callbacks->OnUnitMouseUp();
            });
        }
        std::weak_ptr<IService> selection = held_service(kSelectionByClick);
        if (auto service = selection.lock(); service && service->IsEnabled()) {
            component.SetOnMouseUp([selection, weak_unit, weak_callbacks] {
                auto service = selection.lock();
                auto callbacks = weak_callbacks.lock();
                zun::ObjectPtr held = weak_unit.lock();
                if (service && callbacks && held && service->IsEnabled() && callbacks->OnClickReaction) {
                    callbacks->OnClickReaction(service.get(), held);
                }
            });
        }
        std::weak_ptr<IService> mining = held_service(kMining);
        if (auto service = mining.lock(); service && service->IsEnabled()) {
            component.SetOnMouseUp([mining, weak_unit, weak_callbacks] {
                auto service = mining.lock();
                auto callbacks = weak_callbacks.lock();
                zun::ObjectPtr held = weak_unit.lock();
                if (service && callbacks && held && callbacks->OnClickReaction) {
                    callbacks->OnClickReaction(service.get(), held);
                }
            });
        }
    });
}

}  // namespace game
