// The module models name the modules' own scripts ("Component_YellowGun"), which live a layer above this one. Here
// the plain module stands in for every one of them, so that these tests keep using the real models.
#include "game/world/components/ObjectModule.h"
#include "zun/scene/Script.h"

namespace game::testing {
namespace {

[[maybe_unused]] const bool module_stand_ins = [] {
    for (const char* name : {"AimedMissileLauncher",
                             "DoomLaser",
                             "DroneSpawner",
                             "ElectromagneticBomb",
                             "Flamethrower",
                             "Healer",
                             "Laser",
                             "MicrowaveEmitter",
                             "MiniGun",
                             "Mortar",
                             "PurpleGun",
                             "TeslaCannon",
                             "Tornado",
                             "YellowGun",
                             "LocalRepair",
                             "MovementBoost",
                             "PowerShield",
                             "Radar",
                             "Ray",
                             "Stealth",
                             "Suicide"}) {
        zun::RegisterScript(std::string("Component_") + name, [] { return std::make_shared<ObjectModule>(); });
    }
    return true;
}();

}  // namespace
}  // namespace game::testing
