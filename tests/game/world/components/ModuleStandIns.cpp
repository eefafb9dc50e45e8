// The module and troop models name their own scripts ("Component_YellowGun", "Component_TrackedPlatform"), which live
// a layer above this one. Here the plain module and the plain platform stand in for them, so that these tests keep
// using the real models.
#include "game/world/components/ObjectModule.h"
#include "game/world/components/ObjectPlatform.h"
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

[[maybe_unused]] const bool troop_stand_ins = [] {
    for (const char* name : {"Defensive", "Drone", "Heavy", "Minion", "Quadrocopter", "Tracked", "Wheeled"})
        zun::RegisterScript(std::string("Component_") + name + "Platform",
                            [] { return std::make_shared<ObjectPlatform>(); });
    return true;
}();

}  // namespace
}  // namespace game::testing
