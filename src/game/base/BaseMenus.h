// The base's small windows and the handlers behind a unit's context-menu buttons. The gem-spend window confirms every
// payment in gems and reports a dismissal, so that a flow that charged beforehand can give the charge back; the yes/no
// windows confirm cancellations and removals. The handlers of the process buttons (finish for gems, cancel for half
// the price) guard against a menu or window that outlives its process: when the process no longer runs at the press
// or at the confirmation, they only close.
//
// The menus never hold the base: they reach it through its object, and do nothing once it is gone.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/base/Economy.h"
#include "game/ui/kit/ModalWindows.h"
#include "game/world/entity/UnitObject.h"
#include "zun/scene/Object.h"

namespace game {

class Base;
class Service_Construction;
class Unit;

// Shared: the windows it opens keep it while they are open.
class BaseMenus : public std::enable_shared_from_this<BaseMenus> {
public:
    static constexpr const char* kClickSound = "Sounds/button_click.ogg";

    explicit BaseMenus(Base& base);

    // Fills the base's slots for the context menu and its buttons.
    static void Install(Base& base);

    // Nothing opens and nothing runs for a price of 0 or less. `still_wanted`, when given, is asked at the payment
    // before the gems are tested; a no only closes. `on_dismissed` runs when the window closes unpaid or the gems
    // were short.
    void ShowConfirmGemSpendWindow(const std::string& spend_type, const GemPrice& price, std::function<void()> on_paid,
                                   std::function<void()> on_dismissed = {}, std::function<bool()> still_wanted = {},
                                   const std::optional<ui::GemPurchase>& purchase = std::nullopt);
    // The window "NotEnoughResources", which says what the gems buy.
    void ShowNotEnoughResourcesWindow(const GemPrice& price, const ui::GemPurchase& purchase,
                                      std::function<void()> on_paid, std::function<void()> on_dismissed = {});
    void ShowNotEnoughGemsWindow();
    // The accept step gets the window's close; the refuse button only closes.
    void ShowYesNoWindow(const std::string& title, const std::string& text,
                         std::function<void(const std::function<void()>& close)> on_accept);

    // The action of a context-menu button, after the click and the deselection.
    void OnUnitMenuButton(std::string_view button, const UnitObject& unit);

private:
    Base* GetBase() const;
    void FinishForGems(const UnitObject& unit, std::string_view service, double duration);
    // The gem price of the platform's construction or of its next level's upgrade, then the finish.
    void InstantConstructionImplementation(const UnitObject& unit, const std::string& platform, int level);
    void OnInstantUnitUpgradeButtonClick(const UnitObject& unit, const std::string& platform, int level);
    // The workshop's and the engineer's buttons run their opener at once.
    static void OnWorkshopUIButtonClick(const std::function<void()>& action);
    static void OnEngineerUIButtonClick(const std::function<void()>& open_modules_menu);
    void OnUnitConstructionCancelButtonClick(const UnitObject& unit);
    void RollBackModules(Service_Construction& construction, Unit& unit) const;
    void OnUnitUpgradeCancelButtonClick(const UnitObject& unit);
    void RemoveUnit(const UnitObject& unit);
    void InstantAttackUnitPlatformUpgrade(const UnitObject& unit);
    void CancelAttackUnitPlatformUpgrade(const UnitObject& unit);
    void InstantUnitsDeploy(const UnitObject& unit);
    void CancelUnitsDeploy(const UnitObject& unit);
    void ReinforceTroopsOnHovercraft(const UnitObject& unit);
    std::pair<std::optional<std::string>, zun::DataPtr> WorkshopNextLevel(const UnitObject& unit) const;
    struct TroopLoad {
        UnitScheme scheme;
        int quantity = 0;
        CostList cost;
    };
    std::optional<TroopLoad> GetResourceCostDataByUnitScheme(const UnitObject& unit) const;

    zun::WeakObject base_object_;
};

}  // namespace game
