// The mine: a building the player places like any other, which acts only while its base is attacked. Armed by the
// battle-mode set-up (its "EnemyDetecting" switch), it looks at its own cell and the four side cells twice a second;
// every ground platform of another owner found there sets off one blast, which takes "Damage" from every unit within
// "DamageRadius" cells, the mine and friends included, shield first. Its "Targetable" carries "mine", which no
// acquirer holds, so no weapon ever aims at it. Its menu has no upgrade: "InfoButton" and "UnitRemove".
#pragma once

#include <string_view>

#include "game/world/components/ObjectPlatform.h"

namespace game {

class Component_MinePlatform : public ObjectPlatform {
public:
    static constexpr std::string_view kScriptName = "Component_MinePlatform";
    static constexpr std::string_view kRadiusObserver = "radius_observer";
    static constexpr double kDetectionsPerSecond = 2;
    // Straight-line distance between cell indices: the own cell and its four side cells, not the diagonals.
    static constexpr int kDetectionRadius = 1;
    static constexpr std::string_view kTriggeringLayer = "OnGround->Back";
    static constexpr std::string_view kMineFlag = "mine";

    void Bind(const PlatformCallbacks& unit) override;
    using ObjectPlatform::Bind;
    void SetContextMenu() override;

    // One blast at the mine's cell: the damage to every unit in the radius, then the explosion and the crater.
    void HandleExplosion();

private:
    void AddEnemiesInRadiusSearch();
    void DetectEnemies();
    void AddExplosionAnimation();

    double damage_ = 0;
    double damage_radius_ = 0;
};

}  // namespace game
