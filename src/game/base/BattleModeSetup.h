// Turns an enemy base, after its Setup, into the battlefield: battle music, the combat systems in and the home-only
// ones out, the defender's hovercraft hidden, every unit made an enemy unit that the player can neither select nor
// drag, the battle mode that runs the countdown, the deployment and the end, and the economy stopped while the mines
// arm. A collaborator of `Base`: it works through the base's public collaborators and leaves nothing behind but the
// systems and the battle mode it hands the base.
#pragma once

#include <functional>
#include <vector>

#include "game/world/entity/UnitObject.h"
#include "zun/scene/Object.h"

namespace game {

class Base;
class BattleMode;
struct BattleModeScreens;

class BattleModeSetup {
public:
    static constexpr const char* kMusicPath = "Sounds/BattleMode.ogg";
    // The camera shake that an ability's tap may use.
    static constexpr int kClickShakeIntensity = 20;
    static constexpr int kClickShakeStrength = 40;
    static constexpr double kClickShakeDuration = 1.1;

    BattleModeSetup(Base& base, Base& home_base) : base_(base), home_base_(home_base) {}

    void Run(std::vector<UnitObject> hovercrafts, std::function<void()> on_battle_finish);

    // The per-unit switch: no selection, and dragging only where a troop may be dragged at all.
    static void DisableUnitSelectionAndDragAndDrop(const UnitObject& unit);

private:
    void HideDefenderHovercraft();
    void ReplaceMusic();
    void AddCombatSystems();
    void RemoveHomeSystems();
    void MakeBattleMode(std::vector<UnitObject> hovercrafts, std::function<void()> on_battle_finish);
    void StopEconomyAndArmMines();

    Base& base_;
    Base& home_base_;
};

// What the battle mode needs of the screens, over the base's interface.
BattleModeScreens MakeBattleModeScreens(Base& base, Base& home_base);

}  // namespace game
