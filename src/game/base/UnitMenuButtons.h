// The eighteen buttons that a unit's context menu may hold, by the names that the platforms add them under and that
// key the base's map of handlers. Every handler plays the click, deselects the selected unit and then runs the
// button's action, which the menus and flows of the steps to come fill in.
#pragma once

#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 18> kSelectionUIButtons = {
    "InfoButton",
    "UnitRemove",
    "RollingUI",
    "InstantConstruction",
    "CancelConstruction",
    "UpgradeUnitUI",
    "InstantUpgrade",
    "CancelUpgrade",
    "UnitDesignUI",
    "HovercraftUnitScheme",
    "ReinforceTroops",
    "InstantUnitsDeploy",
    "CancelUnitsDeploy",
    "DefensiveUnitScheme",
    "EngineerUI",
    "WorkshopUI",
    "InstantAttackUnitPlatformUpgrade",
    "CancelAttackUnitPlatformUpgrade",
};

}  // namespace game
