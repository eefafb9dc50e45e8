// What the lobby connects a base to, and what it hands the base's set-up. The lobby sets the hooks before `Setup`
// (the map-button and daily-reward hooks of the home base and the battle-exit hook of an attacked base after it), and
// every callback that the base hands out reads them when it is called, not when it was made.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/base/PlayerHoldings.h"
#include "game/base/SaveQueue.h"
#include "toolbox/Value.h"
#include "zun/data/Model.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

// A window made through the lobby: its script and its object.
struct ModalWindow {
    zun::Script* script = nullptr;
    zun::ObjectPtr object;
};

struct BaseHooks {
    // The lobby's observable value of a resource ("Gem", "RedLiquid", ...); nothing for an unknown name.
    std::function<toolbox::Value*(std::string_view resource)> GetResourceValue;
    // Changes a resource's value by a signed amount (the "Resource" system calls it once it has capped a gain).
    std::function<void(const std::string& resource, double amount)> ChangeResourceAmmountBy;
    std::function<void(const std::string& resource, double amount, zun::Vector from, std::function<void()> on_finish)>
        AddResourceFlyingAnimation;
    std::function<void(double produced, double consumed, double required)> UpdatePowerIndicators;
    // Capacity is absent for resources without storage ("Gem", "BattleScore").
    std::function<void(const std::string& resource, double value, std::optional<double> capacity)> UpdateResourcePanel;
    std::function<void(const std::string& resource, double value, zun::Vector from, std::function<void()> on_finish)>
        ShowResourceFlyingAnimation;
    std::function<ModalWindow(const std::string& path)> CreateModalWindow;
    std::function<void(std::function<void()> on_finish)> OnFullScreenMenuShow;
    std::function<void(std::function<void()> on_finish)> OnFullScreenMenuHide;
    std::function<void()> DisplayDailyRewardMenu;
    std::function<void()> OnMapButtonPress;
    std::function<void()> OnBattleModeExit;
    // Names the screen the player is on for analytics ("UnitDesign", "HomeBase"); does nothing without analytics.
    std::function<void(std::string_view screen)> SetAnalyticsScreen;
};

// Reads a data array of a model, nothing when it has none: the saved-state reader of bases that are given their
// models as they stand (developer scenes, tests).
inline std::optional<std::vector<zun::DataPtr>> ReadModelArray(const zun::Model& model, std::string_view name) {
    if (!model.GetData()->HasArray(name)) return std::nullopt;
    return model.GetData()->GetDataArray(name);
}

// The arguments of `Setup`.
struct BaseSetup {
    OwnerAttributes attributes;
    // The "PlatformLevels", "ModuleLevels" and "Abilities" tables of the game parameters.
    zun::DataPtr platform_levels;
    zun::DataPtr module_levels;
    zun::DataPtr abilities;
    // Reads a data array of a model; nothing when the model has no such element. Required.
    std::function<std::optional<std::vector<zun::DataPtr>>(const zun::Model& model, std::string_view name)>
        GetElementFromSavedState;
    // Writes a data array into a model and saves the model into the profile; given to the home base only.
    std::function<void(const zun::Model& model, std::string_view name, const std::vector<zun::DataPtr>& element)>
        SaveElementState;
    // True for the home base only.
    std::function<bool()> IsBaseStateSavingEnabled;
    BaseServerChannel server;
};

}  // namespace game
