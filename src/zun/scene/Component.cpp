/*
 * Keeps a component and its object in step when the component is switched or removed, and holds
 * the table from type name to maker. The object's updater count covers enabled components that
 * want updates, so switching and removing both adjust it.
 */
#include "zun/scene/Component.h"

#include <map>
#include <string>

#include "zun/core/Log.h"
#include "zun/scene/Object.h"
#include "zun/scene/Scene.h"
#include "zun/scene/SceneInternals.h"

namespace zun {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (object_ && !removed_ && WantsUpdate()) object_->AddUpdaters(enabled ? 1 : -1);
}

void Component::Remove() {
    if (removed_) return;
    // Set first, so that a Remove called from within OnRemoved returns at once.
    removed_ = true;
    Object* object = object_;
    if (!object) return;
    // Parked so that a callback removing its own component can finish running.
    ComponentPtr self = shared_from_this();
    if (Scene* scene = Scene::Current()) scene->KeepUntilFrameEnd(self);
    std::erase(object->components_, self);
    if (object->component_names_ && !name_.empty()) {
        auto named = object->component_names_->find(name_);
        // The name may already lead to a replacement, whose entry must stay.
        if (named != object->component_names_->end() && named->second == this) object->component_names_->erase(named);
    }
    if (WantsUpdate()) {
        std::erase(object->updating_, this);
        // A disabled component is not in the count, so it must not be subtracted again.
        if (enabled_) object->AddUpdaters(-1);
    }
    GuardedCall([this] { return "OnRemoved of " + std::string(GetTypeName()); }, [this] { OnRemoved(); });
    // Cleared only after OnRemoved, which can still reach the object.
    object_ = nullptr;
}

namespace {
std::map<std::string, ComponentMaker, std::less<>>& ComponentTypes() {
    // A local static is made at first use, so registrations that run before main find it whatever
    // order the source files initialise in.
    static std::map<std::string, ComponentMaker, std::less<>> types;
    return types;
}
}  // namespace

void RegisterComponentType(std::string_view type_name, ComponentMaker maker) {
    ComponentTypes()[std::string(type_name)] = maker;
}

ComponentMaker FindComponentType(std::string_view type_name) {
    auto& types = ComponentTypes();
    auto found = types.find(type_name);
    return found == types.end() ? nullptr : found->second;
}

}  // namespace zun
