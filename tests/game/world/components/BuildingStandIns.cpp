// The building models name the buildings' own platform scripts, which live a layer above this one. Here the plain
// platform stands in for them, so that these tests keep using the real models of the buildings.
#include "game/world/components/ObjectPlatform.h"
#include "zun/scene/Script.h"

namespace game::testing {
namespace {

[[maybe_unused]] const bool building_stand_ins = [] {
    for (const char* name : {"Component_EngineerPlatform", "Component_TowerPlatform", "Component_HoverTowerPlatform",
                             "Component_PowerPlantPlatform", "Component_StoragePlatform", "Component_HQPlatform",
                             "Component_MinePlatform"}) {
        zun::RegisterScript(name, [] { return std::make_shared<ObjectPlatform>(); });
    }
    return true;
}();

}  // namespace
}  // namespace game::testing
