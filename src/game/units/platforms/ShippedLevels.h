// The shipped level tables read directly, for the developer scenes that stand units up without a base.
#pragma once

#include <string>

#include "game/world/entity/UnitCallbacks.h"
#include "zun/data/DataStorage.h"

namespace game {

// The record "Level_<level>" of `name` in the table of the model; nothing when any of them is absent.
zun::DataPtr ShippedLevelRecord(const char* table_model, const char* table, const std::string& name, int level);
zun::DataPtr ShippedPlatformLevel(const std::string& platform, int level);
zun::DataPtr ShippedModuleLevel(const std::string& module, int level);

// An owner whose units read the shipped levels, mount modules at level 1 and leave the scene when destroyed;
// each scene adds what else its units ask of it.
UnitOwnerCallbacks ShippedLevelsOwner();

}  // namespace game
