// The confirm panels of the unit design screen (its child "ConfirmOptions"): the ways to confirm the design on the
// carousel, each a panel with its price and a button. "Instant" pays gems and is done at once; "Timed" pays resources
// and is done after a build time (a shortage can be bought with gems); "Production" costs nothing here and shows the
// build time of one unit. When the design cannot be confirmed (no room on the hovercraft, nothing changed) a message
// stands in place of the instant and timed panels. A button closes the screen first, settles the payment through the
// base's windows and then hands the confirm to the screen. A price of 0 gems confirms at once, with no window.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "game/ui/unit/UnitScreenRecords.h"
#include "game/world/entity/UnitScheme.h"
#include "zun/math/Vector.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

struct ConfirmOptionsCallbacks {
    std::function<int()> GetUnitSize;
    std::function<std::function<double()>()> GetHovercraftCapacityGetter;
    std::function<UnitScheme()> GetDesignedScheme;
    std::function<UnitScheme()> GetPredefinedScheme;
    std::function<UnitScheme()> GetSchemeDifference;
    std::function<double(const UnitScheme& scheme, int quantity)> GetSchemeConstructionDuration;
    std::function<CostRows(const UnitScheme& scheme, int quantity)> GetResourceCostByUnitScheme;
    std::function<std::pair<int, CostRows>(const UnitScheme& scheme, int quantity)> GetGemsCostDataByScheme;
    std::function<std::pair<int, CostRows>(const CostRows& missing)> GetGemCostDataByMissingResources;
    std::function<ResourceTest(const CostRows& cost)> CheckIfEnoughResources;
    // The gem window "NotEnoughResources": the continuation once the gems are spent.
    NotEnoughResourcesOffer OnNotEnoughResources;
    std::function<void(const CostRows& cost)> SpendResources;
    // The gem window "GemSpend", the same way.
    std::function<void(int gems, const CostRows& gem_cost, std::function<void()> on_paid)> ConfirmGemSpend;
    std::function<void(bool is_instant)> ConfirmScheme;
    std::function<void()> CloseUnitDesignUI;
};

class ConfirmOptions : public zun::Script {
public:
    static constexpr zun::Vector kInstantCostPosition{160, 20};
    static constexpr zun::Vector kCostPosition{150, 20};
    static constexpr double kRowOverlap = 5;
    static constexpr const char* kUnitsSuffix = " x 1 unit";
    static constexpr const char* kNotAvailableModel = "UI/UnitDesign/ConfirmOptions/OptionsNotAvailable";

    void Setup(ConfirmOptionsCallbacks callbacks) { callbacks_ = std::move(callbacks); }
    void ShowInstantOption();
    void ShowTimedOption();
    void ShowProductionOption();

    // How many units the confirm covers: 1 without a capacity getter.
    int GetQuantity() const;

private:
    // The message of the first failing check, or nothing when the design can be confirmed.
    std::optional<std::string> FailingCheck() const;
    void ShowMessage(const std::string& key);
    zun::ObjectPtr AddPanel(const char* model);
    void PlaceRows(zun::Object& panel, const std::vector<UIRecord>& records, zun::Vector position);
    void SetButton(zun::Object& panel, std::function<void()> action);

    ConfirmOptionsCallbacks callbacks_;
};

}  // namespace game::ui
