/*
 * Ties a module's scene object to the unit that carries it. Init names the module, and Setup then
 * stores the unit's callbacks, reads the level record through them, builds the rotation from the
 * record's speed and the model's direction states, and passes the model's tags to the unit.
 * SetEnabled later turns a change of the flag into Enable or Disable. The small getters forward to
 * the stored callbacks and answer an empty value where one is not set.
 */
#include "game/world/components/ObjectModule.h"

#include "game/common/SceneUtilities.h"
#include "game/world/entity/Rotation.h"
#include "game/world/entity/Unit.h"
#include "zun/core/Debug.h"

namespace game {

ZUN_SCRIPT(ObjectModule)

void ObjectModule::Init(zun::Object& object) {
    Script::Init(object);
    self_ = object.GetPtr();
    SetNameOnce(object.GetName());
}

void ObjectModule::Setup(const ModuleCallbacks& unit) {
    // The base keeps the first four; concrete modules take the others from the argument when they need them.
    unit_ = ModuleCallbacks{.GetModuleLevelData = unit.GetModuleLevelData,
                            .GetGrid = unit.GetGrid,
                            .GetUnitPosition = unit.GetUnitPosition,
                            .GetUnit = unit.GetUnit};
    // Needs `unit_` stored above, as the lookup goes through its callback. A module without a
    // level reads the record of level 1.
    level_data_ = GetModuleLevelData(GetName(), GetLevel().value_or(1));
    zun::Assert(level_data_ != nullptr, "no level record for the module's level");
    // Without a record the rotation service is still added, with speed 0.
    const double speed = level_data_ ? level_data_->GetFloat("RotateSpeed") : 0;
    AddRotationService(speed, ReadStatesFromModel());

    zun::Object* object = GetObject();
    // From here on only the tags are handled, so a module with no unit or model may leave early
    // with its rotation in place.
    if (!unit_.GetUnit || !object || !object->GetModel()) return;
    const zun::DataPtr& model = object->GetModel()->GetData();
    if (!model->HasArray("Tags")) return;
    UnitObject carrier = unit_.GetUnit();
    auto* script = carrier ? carrier->GetScript<Unit>() : nullptr;
    if (!script) return;
    // Counted by the unit: two modules of one kind give a count of two. They are never taken back.
    for (const zun::DataPtr& tag : model->GetDataArray("Tags")) script->AddTag(tag->Get("Name"));
}

std::vector<ObjectModule::DirectionState> ObjectModule::ReadStatesFromModel() const {
    std::vector<DirectionState> states;
    zun::Object* object = GetObject();
    if (!object || !object->GetModel()) return states;
    for (const zun::DataPtr& item : object->GetModel()->GetData()->GetDataArray("IsometricStates"))
        states.emplace_back(item->GetFloat("Angle"), item->Get("ChildName"));
    return states;
}

void ObjectModule::AddRotationService(double speed, const std::vector<DirectionState>& states) {
    zun::Object* object = GetObject();
    if (!object) return;
    std::vector<RotationStateRecord> records;
    for (const auto& [angle, path] : states) {
        // Module angles are used as the model gives them, not through the platforms' preset directions.
        records.push_back(RotationStateRecord{.angle = angle, .child_path = path, .callback = [this] {
                                                  if (auto on_rotate = on_rotate_) on_rotate();
                                              }});
    }
    AddIsometricObjectRotationService(*this, *object, speed, records);
}

Service_Rotation* ObjectModule::GetRotation() const {
    return GetService<Service_Rotation>();
}

void ObjectModule::SetEnabled(bool enabled) {
    // Setting the same state again does nothing, so Enable never runs twice without a Disable
    // between.
    if (enabled == enabled_) return;
    // Stored before the hooks run: inside Enable, IsEnabled already answers true.
    enabled_ = enabled;
    if (enabled) {
        Enable();
    } else {
        Disable();
    }
}

void ObjectModule::Attach(zun::Object& parent) {
    if (zun::Object* object = GetObject()) object->AttachTo(parent);
}

void ObjectModule::Detach() {
    zun::Object* object = GetObject();
    if (!object) return;
    // Clears the offset of the old mount point, which would otherwise stay with the module.
    object->SetPosition({});
    object->Detach();
}

void ObjectModule::SetPosition(zun::Vector position) {
    if (zun::Object* object = GetObject()) object->SetPosition(position);
}

zun::DataPtr ObjectModule::GetModuleLevelData(const std::string& module, int level) const {
    return unit_.GetModuleLevelData ? unit_.GetModuleLevelData(module, level) : nullptr;
}

Grid* ObjectModule::GetGrid() const {
    return unit_.GetGrid ? unit_.GetGrid() : nullptr;
}

zun::Vector ObjectModule::GetUnitPosition() const {
    return unit_.GetUnitPosition ? unit_.GetUnitPosition() : zun::Vector{};
}

UnitObject ObjectModule::GetUnit() const {
    return unit_.GetUnit ? unit_.GetUnit() : nullptr;
}

void ObjectModule::SetOnMouseDownImpl(std::function<void()> callback) {
    if (zun::Object* object = GetObject()) AddMouseDownCallback(*object, std::move(callback));
}

void ObjectModule::SetOnMouseUpImpl(std::function<void()> callback) {
    if (zun::Object* object = GetObject()) AddMouseUpCallback(*object, std::move(callback));
}

}  // namespace game
