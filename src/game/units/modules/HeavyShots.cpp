#include "game/units/modules/HeavyShots.h"

#include "game/common/ReusablesMap.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Helpers.h"
#include "zun/scene/Application.h"
#include "zun/scene/Audio.h"

namespace game {

zun::Vector GetMuzzlePoint(zun::Vector unit_position, const zun::Object* module_object) {
    return module_object ? unit_position + module_object->GetPosition() : unit_position;
}

zun::ObjectPtr TakeFromPool(std::string_view pool) {
    ReusablesPool* found = FindReusablesPool(pool);
    return found ? found->Get() : nullptr;
}

void ReturnToPool(std::string_view pool, zun::ObjectPtr object) {
    if (ReusablesPool* found = FindReusablesPool(pool)) found->Reuse(std::move(object));
}

void PlayShotSound(const std::string& path, double low_pitch, double high_pitch) {
    zun::Object& root = zun::GetApplication().GetGame();
    std::string name = path;
    for (int count = 1; root.GetComponentByName(name); ++count) name = path + std::to_string(count);
    zun::SoundOptions options;
    options.group = zun::SoundGroup::Sound;
    options.stream = false;
    options.cyclic = false;
    options.pan = 0;
    options.pitch = toolbox::GetRandom().Real(low_pitch, high_pitch);
    auto audio = root.AddComponent<zun::Audio>(name, path, options);
    // The handler lives on the component it removes.
    zun::Audio* self = audio.get();
    audio->SetOnFinish([self] { self->Remove(); });
}

std::vector<UnitObject> HoldUnitsInRadius(const Grid& grid, zun::CellIndex centre, double radius) {
    std::vector<UnitObject> held;
    for (Unit* unit : grid.GetUnitsInRadius(centre, radius))
        if (unit != nullptr)
            if (UnitObject object = unit->GetUnitObject()) held.push_back(std::move(object));
    return held;
}

bool IsGroundUnit(const UnitObject& unit) {
    Unit* script = GetUnit(unit);
    if (!script) return false;
    std::shared_ptr<IPlatform> platform = script->GetPlatform();
    if (!platform) return false;
    std::optional<std::string> layer = platform->GetGridLayer();
    return layer && (*layer == layers::kOnGroundBack || *layer == layers::kGroundFront);
}

bool HasOtherOwner(const UnitObject& candidate, const UnitObject& own_unit) {
    Unit* other = GetUnit(candidate);
    Unit* own = GetUnit(own_unit);
    if (!other || !own) return false;
    return other->GetOwner() != own->GetOwner();
}

}  // namespace game
