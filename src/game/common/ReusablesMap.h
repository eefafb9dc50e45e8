// The named object pools: one registry from pool name to ReusablesPool that lives for the whole run, filled once at
// start-up with the thirty pools of shots, explosions, flames, bars and area tiles, each with the preparation its
// objects get on every take. A taken object is the taker's until given back; takers attach and place it anew.
//
// The registry is made at start-up and must be released (ReleaseReusablePools) before the engine goes, since the
// pools hold scene objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/common/ReusablesPool.h"
#include "toolbox/Map.h"

namespace game {

using ReusablesMap = toolbox::Map<std::shared_ptr<ReusablesPool>>;

// The registry; empty until CreateReusablePools.
ReusablesMap& GetReusablesMap();
// The pool of a name, or nothing.
ReusablesPool* FindReusablesPool(std::string_view name);

// An empty pool whose objects are made from the model path and prepared by `init` (nothing when absent).
std::shared_ptr<ReusablesPool> CreateReusableObjectsPool(std::string model_path,
                                                         std::function<void(zun::Object&)> init = {});
// The special-area tiles, filled with kSpecialAreaTileCount objects at once.
std::shared_ptr<ReusablesPool> CreateSpecialAreaTilesPool();
// Registers the thirty pools, once, before the first environment starts.
void CreateReusablePools();
// Empties the registry and frees every idle object.
void ReleaseReusablePools();
// The scene objects that the idle objects of every pool hold, each with its descendants.
std::size_t CountPooledObjects();

namespace pools {
inline constexpr std::size_t kSpecialAreaTileCount = 3000;
inline constexpr std::string_view kSpecialAreaTiles = "SpecialAreaTiles";
inline constexpr std::string_view kProgressBar = "Common/ProgressBar";
inline constexpr std::string_view kObjectWithSprite = "Common/Empty/ObjectWithSprite";
inline constexpr std::string_view kDestroyExplosion = "Units/_Animations/Destroy/Explosion";
inline constexpr std::string_view kProgressBarDivider = "Common/ProgressBar/Divider";
inline constexpr std::string_view kAimedMissile = "Units/_Components/Modules/AimedMissileLauncher/Missile";
inline constexpr std::string_view kMissileLaunchSmoke = "MissileLaunchSmoke";
inline constexpr std::string_view kAimedMissileLauncherExplosionFire = "AimedMissileLauncherExplosionFire";
inline constexpr std::string_view kAimedMissileLauncherExplosion = "AimedMissileLauncherExplosion";
inline constexpr std::string_view kMortarBullet = "Units/_Components/Modules/Mortar/Bullet";
inline constexpr std::string_view kMortarExplosionFire = "MortarExplosionFire";
inline constexpr std::string_view kMortarExplosion = "MortarExplosion";
inline constexpr std::string_view kExplosionAnimation = "ExplosionAnimation";
inline constexpr std::string_view kHoleAnimation = "HoleAnimation";
inline constexpr std::string_view kBigExplosion = "BigExplosion";
inline constexpr std::string_view kExtraExplosion = "ExtraExplosion";
inline constexpr std::string_view kMiddleExplosion = "MiddleExplosion";
inline constexpr std::string_view kSmallExplosion = "SmallExplosion";
inline constexpr std::string_view kPurpleGunBullet = "Units/_Components/Modules/PurpleGun/Bullet";
inline constexpr std::string_view kPurpleGunExplosion = "Units/_Components/Modules/PurpleGun/Explosion";
inline constexpr std::string_view kYellowGunBullet = "Units/_Components/Modules/YellowGun/Bullet";
inline constexpr std::string_view kYellowGunExplosion = "Units/_Components/Modules/YellowGun/Explosion";
inline constexpr std::string_view kMiniGunBullet = "Units/_Components/Modules/MiniGun/Bullet";
inline constexpr std::string_view kMiniGunExplosion = "Units/_Components/Modules/MiniGun/Explosion";
inline constexpr std::string_view kTeslaCannonExplosion = "Units/_Components/Modules/TeslaCannon/Explosion";
inline constexpr std::string_view kTeslaCannonBullet = "Units/_Components/Modules/TeslaCannon/Bullet";
inline constexpr std::string_view kTeslaCannonMuzzleFlash = "Units/_Components/Modules/TeslaCannon/MuzzleFlash";
inline constexpr std::string_view kTornadoMissile = "Units/_Components/Modules/Tornado/Missile";
inline constexpr std::string_view kTornadoExplosion = "TornadoExplosion";
inline constexpr std::string_view kFlamethrowerFlame = "Flamethrower_Flame";
}  // namespace pools

}  // namespace game
