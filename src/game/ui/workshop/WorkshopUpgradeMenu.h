// The workshop's screen: one card per attack-platform kind with its picture, its level now and next, the price and
// the time of the next level. Picking an affordable kind pays its price, starts its upgrade in the workshop and closes
// the screen; while an upgrade runs the screen names it and starts no other. Locked kinds are drawn dark and kinds at
// their top level read "MAX". The screen is not handed the workshop: it finds the workshop's upgrading service.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/ui/buildmenu/BuildMenuCatalogue.h"
#include "zun/data/DataStorage.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {
class Service_AttackUnitUpgrading;
}

namespace game::ui {

struct WorkshopMenuCallbacks {
    std::function<BuildResourceCheck(const BuildCostList& cost)> CheckIfEnoughResources;
    std::function<void(const BuildCostList& cost)> SpendResources;
    // The holdings element "AttackPlatforms" and the level table "PlatformLevels".
    std::function<zun::DataPtr()> GetPlayerVehiclesData;
    std::function<zun::DataPtr()> GetGameVehiclesData;
    // The base's workshop process, or nothing without a workshop.
    std::function<Service_AttackUnitUpgrading*()> FindAttackUnitUpgrading;
};

class WorkshopUpgradeMenu : public zun::Script {
public:
    static constexpr const char* kCardModel = "UI/WorkshopUpgradeMenu/Card";
    static constexpr double kCardStep = 360;

    void Setup(WorkshopMenuCallbacks callbacks) { callbacks_ = std::move(callbacks); }
    // Builds the cards from the current holdings and fades in; `on_show_animation_finish` at the end, `on_close` when
    // the screen closes, by a start or by its close button.
    void Open(std::function<void()> on_show_animation_finish, std::function<void()> on_close);
    void Close();

private:
    void FillCards();
    void StartUpgrade(const std::string& kind, const BuildCostList& price);

    WorkshopMenuCallbacks callbacks_;
    std::function<void()> on_close_;
};

}  // namespace game::ui
