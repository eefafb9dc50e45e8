/*
 * Each Show method adds one panel with its cost rows and a button that carries out that choice.
 * The instant and timed options first ask FailingCheck and show its message in place of a panel;
 * the production option has no such check. What a button needs is worked out when its panel is
 * made and captured by value, because a click closes the design screen before it does anything
 * else. ConfirmScheme gets true from the instant option and false from the other two.
 */
#include "game/ui/unit/ConfirmOptions.h"

#include <cmath>

#include "game/common/InputGate.h"
#include "game/ui/kit/UIComposers.h"
#include "game/ui/kit/UIFactories.h"
#include "game/ui/kit/UIManager.h"
#include "game/ui/unit/WorldSpaceUI.h"
#include "game/world/entity/UnitSchemes.h"
#include "toolbox/TextFunctions.h"

namespace game::ui {

ZUN_SCRIPT(ConfirmOptions)

namespace {

// Names the record group in MakeCostRecords and is the key under which PlaceRows finds the
// finished rows, so both must use the same string.
constexpr const char* kPlayerResource = "PlayerResource";
constexpr const char* kInstantModel = "UI/UnitDesign/ConfirmOptions/InstantOption";
constexpr const char* kTimedModel = "UI/UnitDesign/ConfirmOptions/TimedOption";
constexpr const char* kProductionModel = "UI/UnitDesign/ConfirmOptions/ProductionOption";
constexpr const char* kNotAvailableName = "OptionsNotAvailable";

}  // namespace

int ConfirmOptions::GetQuantity() const {
    return UnitsPerHovercraft(
        callbacks_.GetHovercraftCapacityGetter ? callbacks_.GetHovercraftCapacityGetter() : std::function<double()>{},
        callbacks_.GetUnitSize ? callbacks_.GetUnitSize() : 0);
}

// Returns the text key of the first obstacle, or nullopt when the option may be offered. Lack of
// space comes before an unchanged design, and the schemes are compared only when both getters are
// set.
std::optional<std::string> ConfirmOptions::FailingCheck() const {
    if (GetQuantity() == 0) return std::string("NotEnoughSpaceOnHovercraft");
    if (callbacks_.GetDesignedScheme && callbacks_.GetPredefinedScheme &&
        IsSchemesEquals(callbacks_.GetDesignedScheme(), callbacks_.GetPredefinedScheme()))
        return std::string("UnitSchemeIsEqualToPrevious");
    return std::nullopt;
}

void ConfirmOptions::ShowMessage(const std::string& key) {
    // Looked up by name, so when two options fail they share one message and the later text
    // replaces the earlier.
    zun::ObjectPtr message = object_->GetChild(kNotAvailableName);
    if (!message) {
        message = zun::CreateObject(kNotAvailableModel);
        if (!message) return;
        message->SetName(kNotAvailableName);
        message->AttachTo(*object_);
    }
    SetObjectText(message->GetChild("Text") ? message->GetChild("Text") : message, Localized(key));
}

zun::ObjectPtr ConfirmOptions::AddPanel(const char* model) {
    zun::ObjectPtr panel = zun::CreateObject(model);
    if (!panel) return nullptr;
    // Panels stand side by side, in the order the screen asks for them.
    const double step = object_->GetModel() ? object_->GetModel()->GetData()->GetFloat("PanelStep", 430) : 430;
    // The child count is taken before attaching: with the default step the first panel stands at
    // 0, the second at 430 and the third at 860. Any other child of the object takes up a place
    // too.
    panel->SetPosition({step * static_cast<double>(object_->GetChildCount()), 0});
    panel->AttachTo(*object_);
    return panel;
}

void ConfirmOptions::PlaceRows(zun::Object& panel, const std::vector<UIRecord>& records, zun::Vector position) {
    UIManager manager;
    manager.Register(std::make_shared<PlayerResourceFactory>(), std::make_shared<PlayerResourceComposer>());
    // A column upwards, each row its height less 5 above the one before.
    auto compositions = manager.CreateUI(records, [](zun::Object& element, double offset) {
        SpaceAmount(element);
        element.SetPosition({0, -offset});
        // The result is the next row's offset: a row 50 high placed at offset 45 sits at y -45 and
        // returns 90.
        return element.GetSizeWithChildren().y + offset - kRowOverlap;
    });
    zun::ObjectPtr holder = panel.GetChild("CostContainer");
    if (auto found = compositions.find(kPlayerResource); found != compositions.end() && holder) {
        found->second->AttachTo(*holder);
        found->second->SetPosition(position);
    }
}

void ConfirmOptions::SetButton(zun::Object& panel, std::function<void()> action) {
    zun::ObjectPtr button = panel.GetChild("Button");
    if (!button) return;
    // A raw pointer, since the handler belongs to the button itself; a shared one would make the
    // button keep itself alive.
    zun::Object* raw = button.get();
    button->SetOnMouseUp([raw, action = std::move(action)](const zun::PointerEvent&) {
        if (!AllowsInput(raw)) return;
        // A copy: the close that comes first removes this panel.
        std::function<void()> run = action;
        run();
    });
}

void ConfirmOptions::ShowInstantOption() {
    if (std::optional<std::string> message = FailingCheck()) {
        ShowMessage(*message);
        return;
    }
    const int quantity = GetQuantity();
    const UnitScheme difference = callbacks_.GetSchemeDifference ? callbacks_.GetSchemeDifference() : UnitScheme{};
    // The price covers only the difference between the schemes, for as many units as the
    // hovercraft takes. It comes as a gem count for the panel and as cost rows for the resource
    // check and the spending window.
    auto [gems, gem_cost] = callbacks_.GetGemsCostDataByScheme
                                ? callbacks_.GetGemsCostDataByScheme(difference, quantity)
                                : std::pair<int, CostRows>{0, CostRows{}};
    zun::ObjectPtr panel = AddPanel(kInstantModel);
    if (!panel) return;
    // Only decides how the price is shown: when the gems fall short, a Gem row is passed as
    // missing. The button works either way.
    const ResourceTest test =
        callbacks_.CheckIfEnoughResources ? callbacks_.CheckIfEnoughResources(gem_cost) : ResourceTest{};
    PlaceRows(
        *panel,
        MakeCostRecords(kPlayerResource, "Instant",
                        CostRows{BuildCost{.resource = "Gem", .value = static_cast<double>(gems)}},
                        test.enough ? std::nullopt : std::optional<CostRows>(CostRows{BuildCost{.resource = "Gem"}})),
        kInstantCostPosition);
    // The callbacks are copied, not reached through this, so the handler can go on after the
    // close.
    SetButton(*panel, [callbacks = callbacks_, gems = gems, gem_cost = gem_cost] {
        if (callbacks.CloseUnitDesignUI) callbacks.CloseUnitDesignUI();
        auto confirm = [callbacks] {
            if (callbacks.ConfirmScheme) callbacks.ConfirmScheme(true);
        };
        // A design that only takes modules off costs no gems: it is confirmed at once, with no window.
        if (gems <= 0 || !callbacks.ConfirmGemSpend) {
            confirm();
            return;
        }
        // The confirmation is handed over and not run here; the scheme is confirmed only if the
        // receiver calls it.
        callbacks.ConfirmGemSpend(gems, gem_cost, confirm);
    });
}

void ConfirmOptions::ShowTimedOption() {
    if (std::optional<std::string> message = FailingCheck()) {
        ShowMessage(*message);
        return;
    }
    const int quantity = GetQuantity();
    const UnitScheme difference = callbacks_.GetSchemeDifference ? callbacks_.GetSchemeDifference() : UnitScheme{};
    const CostRows cost = callbacks_.GetResourceCostByUnitScheme
                              ? callbacks_.GetResourceCostByUnitScheme(difference, quantity)
                              : CostRows{};
    const ResourceTest test =
        callbacks_.CheckIfEnoughResources ? callbacks_.CheckIfEnoughResources(cost) : ResourceTest{};
    const double duration =
        callbacks_.GetSchemeConstructionDuration ? callbacks_.GetSchemeConstructionDuration(difference, quantity) : 0;
    zun::ObjectPtr panel = AddPanel(kTimedModel);
    if (!panel) return;
    PlaceRows(*panel, MakeCostRecords(kPlayerResource, toolbox::GetTimeString(duration), cost, test.missing),
              kCostPosition);
    // The cost and the test are those from the making of the panel; a click does not ask for them
    // again.
    SetButton(*panel, [callbacks = callbacks_, cost, test] {
        if (callbacks.CloseUnitDesignUI) callbacks.CloseUnitDesignUI();
        // With enough resources the full cost is spent, and only then is the scheme confirmed.
        if (test.enough) {
            if (callbacks.SpendResources) callbacks.SpendResources(cost);
            if (callbacks.ConfirmScheme) callbacks.ConfirmScheme(false);
            return;
        }
        auto [gems, gem_cost] = callbacks.GetGemCostDataByMissingResources
                                    ? callbacks.GetGemCostDataByMissingResources(test.missing.value_or(CostRows{}))
                                    : std::pair<int, CostRows>{0, CostRows{}};
        // On a shortage, test.missing is what gets priced in gems, while this spends
        // test.available instead of the full cost. Spending waits inside the confirmation, so
        // nothing is taken if the gem purchase is not confirmed.
        auto confirm = [callbacks, payable = test.available] {
            if (payable && !payable->empty() && callbacks.SpendResources) callbacks.SpendResources(*payable);
            if (callbacks.ConfirmScheme) callbacks.ConfirmScheme(false);
        };
        // With no gems to pay, or nobody to ask, the confirmation runs at once.
        if (gems <= 0 || !callbacks.OnNotEnoughResources) {
            confirm();
            return;
        }
        const UnitScheme designed = callbacks.GetDesignedScheme ? callbacks.GetDesignedScheme() : UnitScheme{};
        callbacks.OnNotEnoughResources(
            gems, gem_cost,
            GemPurchase{.item = designed.platform.value_or(""), .missing = test.missing.value_or(CostRows{})}, confirm);
    });
}

// Shows the building time of one unit of the whole design, not of the difference, and charges
// nothing: the rows get no cost and the button spends no resources.
void ConfirmOptions::ShowProductionOption() {
    zun::ObjectPtr panel = AddPanel(kProductionModel);
    if (!panel) return;
    const UnitScheme designed = callbacks_.GetDesignedScheme ? callbacks_.GetDesignedScheme() : UnitScheme{};
    // Rounded up, so 12.3 is shown as 13 and a part of a second is never dropped.
    const double duration =
        std::ceil(callbacks_.GetSchemeConstructionDuration ? callbacks_.GetSchemeConstructionDuration(designed, 1) : 0);
    PlaceRows(*panel,
              MakeCostRecords(kPlayerResource, toolbox::GetTimeString(duration) + kUnitsSuffix, {}, std::nullopt),
              kCostPosition);
    SetButton(*panel, [callbacks = callbacks_] {
        if (callbacks.CloseUnitDesignUI) callbacks.CloseUnitDesignUI();
        if (callbacks.ConfirmScheme) callbacks.ConfirmScheme(false);
    });
}

}  // namespace game::ui
