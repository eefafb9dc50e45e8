// The home base's unit screens: the unit design, unit info and unit upgrade screens, made once under the base's
// "BaseUI" and answered by the base. A unit's context-menu buttons open them ("InfoButton", "UpgradeUnitUI",
// "UnitDesignUI", "HovercraftUnitScheme", "DefensiveUnitScheme"), and their confirms become the base's upgrade,
// redesign and production flows. Every screen is bracketed by the lobby's full-screen hooks.
#pragma once

#include <string_view>

#include "game/world/entity/UnitObject.h"
#include "game/world/entity/UnitScheme.h"

namespace game {

class Base;

namespace unit_screens {

inline constexpr const char* kUnitDesignName = "UnitDesign";
inline constexpr const char* kUnitInfoMenuName = "UnitInfoMenu";
inline constexpr const char* kUnitUpgradeMenuName = "UnitUpgradeMenu";
inline constexpr const char* kAttackUnitsPlatformsModel = "Units/AttackUnitsPlatforms";

// Makes the three screens and hands them the base's answers. They reach the base through its object.
void Install(Base& base);
// Opens the screen of a context-menu button; false for a button that opens none of them.
bool OnUnitMenuButton(Base& base, std::string_view button, const UnitObject& unit);

void DisplayUnitInfoMenu(Base& base, const UnitObject& unit);
void DisplayUnitUpgradeMenu(Base& base, const UnitObject& unit);
// The three configurations of the design screen.
void OnHovercraftUnitSchemeButtonClick(Base& base, const UnitObject& hovercraft);
void OnUnitDesignUIButtonClick(Base& base, const UnitObject& building);
void OnDefensiveUnitSchemeButtonClick(Base& base, const UnitObject& factory);

// What a building's confirmed redesign does: the new modules go on at once; unless instant, the building rebuilds
// them over a construction of the changed part, and a cancel brings the old modules back.
void ApplyBuildingRedesign(Base& base, const UnitObject& building, const UnitScheme& scheme, bool is_instant);

}  // namespace unit_screens

}  // namespace game
