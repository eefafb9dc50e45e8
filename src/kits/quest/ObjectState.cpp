/*
 * Writes the live state of an object tree into the data of its models, and builds arrow-joined
 * names from parent chains. Marks kept by object id steer the push: one leaves a child out with
 * its whole subtree, the other leaves the transform keys in the data as they stand. A mark
 * therefore has to be set before PushState runs.
 */
#include "kits/quest/ObjectState.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

#include "zun/core/Format.h"

namespace kits {

namespace {

// Separate bits, so one object can carry both: 1 | 2 = 3.
enum Marks : unsigned { kUnsaved = 1, kTransformUnsaved = 2 };

// By object id, which is never reused; the entries of dead objects are a few bytes each.
std::unordered_map<std::uint64_t, unsigned>& MarksById() {
    static std::unordered_map<std::uint64_t, unsigned> marks;
    return marks;
}

bool HasMark(const zun::Object& object, unsigned mark) {
    auto found = MarksById().find(object.GetId());
    return found != MarksById().end() && (found->second & mark) != 0;
}

std::string Pair(double x, double y) {
    return zun::FormatNumber(x) + " " + zun::FormatNumber(y);
}

void PushInto(zun::Object& object) {
    zun::ModelPtr model = object.GetModel();
    if (!model) return;
    zun::DataStorage& data = *model->GetData();
    // A marked object still has its switches and children written.
    if (!HasMark(object, kTransformUnsaved)) {
        data.Set("Position", Pair(object.GetPosition().x, object.GetPosition().y));
        data.Set("Scale", Pair(object.GetScale().x, object.GetScale().y));
        // Radians become degrees: pi / 2 is stored as 90.
        data.Set("Rotation", object.GetAngle() * 180 / std::numbers::pi);
        data.Set("Alpha", object.GetAlpha());
    }
    // The set values, not what a lock holds for the moment.
    data.Remove("Visible");
    data.Set("Render", object.RenderSwitch().GetSetValue());
    data.Set("Update", object.UpdateSwitch().GetSetValue());
    data.Set("Input", object.InputSwitch().GetSetValue());
    std::vector<std::string> children;
    for (const zun::ObjectPtr& child : object.GetChildren()) {
        // Descendants of a skipped child are not visited, even if they have model paths. The
        // unsaved mark of the pushed root itself is not consulted.
        if (IsUnsaved(*child) || child->GetModelPath().empty()) continue;
        children.push_back(child->GetModelPath());
        PushInto(*child);
    }
    data.SetValueArray("Children", std::move(children));
}

}  // namespace

void MarkUnsaved(zun::Object& object) {
    MarksById()[object.GetId()] |= kUnsaved;
}

bool IsUnsaved(const zun::Object& object) {
    return HasMark(object, kUnsaved);
}

void MarkTransformUnsaved(zun::Object& object) {
    MarksById()[object.GetId()] |= kTransformUnsaved;
}

bool HasOwnTransform(const zun::Object& object) {
    zun::ModelPtr model = object.GetModel();
    if (!model) return false;
    const zun::DataStorage& data = *model->GetData();
    return data.Has("Position") || data.Has("Scale") || data.Has("Rotation") || data.Has("Alpha");
}

void PushState(zun::Object& object) {
    PushInto(object);
    // Objects made from these models later in this run must see what was pushed.
    zun::ForgetObjectRecipes();
}

// Climbs from the object and prepends names until it meets the root, whose own name stays out: in
// A->B->C, C relative to A is "B->C". The result is empty both for the root itself and when the
// root is no ancestor.
std::string GetRelativeName(const zun::Object& object, const zun::Object& root) {
    std::string name;
    for (const zun::Object* at = &object; at; at = at->GetParent()) {
        if (at == &root) return name;
        name = name.empty() ? at->GetName() : at->GetName() + "->" + name;
    }
    return "";
}

std::string GetFullName(const zun::Object& object) {
    std::string name = object.GetName();
    for (const zun::Object* up = object.GetParent(); up; up = up->GetParent()) name = up->GetName() + "->" + name;
    return name;
}

}  // namespace kits
