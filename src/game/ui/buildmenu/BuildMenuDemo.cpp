/*
 * Runs the build menu in a scene of its own, with simple callbacks in place of the base. Init
 * creates the menu, fills the callbacks, hands them over through Setup and only then opens it; the
 * "Open" button opens it again through the same OpenMenu. The resource check, the spending and the
 * gem offer all work on holdings_, so a purchase changes what later checks find. Results of the
 * menu's actions go to the log.
 */
#include "game/ui/buildmenu/BuildMenuDemo.h"

#include <fmt/core.h>

#include <algorithm>

#include "game/common/ButtonBehaviour.h"
#include "game/ui/buildmenu/BuildMenu.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/scene/Application.h"
#include "zun/scene/Sprite.h"

namespace game::ui {

ZUN_SCRIPT(BuildMenuDemo)

namespace {

// Joins the costs with commas for the log; an empty list reads "nothing".
std::string Describe(const BuildCostList& list) {
    std::string text;
    for (const BuildCost& cost : list)
        text += fmt::format("{}{} {}", text.empty() ? "" : ", ", zun::FormatNumber(cost.value), cost.resource);
    return text.empty() ? "nothing" : text;
}

// Null when the model cannot be had, which makes Init stop before it sets up the menu.
zun::DataPtr PlatformLevels() {
    zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel("Units/PlatformLevelData");
    return model ? model->GetData()->GetData("PlatformLevels") : nullptr;
}

}  // namespace

void BuildMenuDemo::Init(zun::Object& object) {
    Script::Init(object);
    zun::ObjectPtr menu_object = zun::CreateObject(kBuildMenuModel);
    if (!menu_object) return;
    menu_object->AttachTo(object);
    auto* menu = menu_object->GetScript<BuildMenu>();
    const zun::DataPtr levels = PlatformLevels();
    if (!menu || !levels) return;

    BuildMenuCallbacks c;
    c.GetAvailablePower = [] { return 12.0; };
    // The data pointer is captured by value because the menu calls this after Init has returned
    // and its locals are gone.
    c.GetPlatformData = [levels](const std::string& name) { return levels->GetData(name); };
    c.GetPlatformLevelData = [levels](const std::string& name, int level) -> zun::DataPtr {
        zun::DataPtr platform = levels->GetData(name);
        // Level 3 is looked up as "Level_3"; an unknown platform gives null before any level is
        // asked for.
        return platform ? platform->GetData(fmt::format("Level_{}", level)) : nullptr;
    };
    // The base hands over a real unit; this scene shows the platform's menu picture alone.
    c.CreatePlatformWithModules = [](const UnitScheme& scheme) {
        zun::ObjectPtr unit = zun::Object::Create(scheme.platform.value_or("Unit"));
        auto sprite = unit->AddComponent<zun::Sprite>(
            "", fmt::format("UI/Common/HighResolutionComponents/Platforms/{}/_1", scheme.platform.value_or("")));
        sprite->SetPivot({0.5, 0.5});
        const zun::Vector size = sprite->GetDrawSize();
        const double larger = std::max(size.x, size.y);
        // Fits the longer side to the card width of 450 and keeps the proportions: a 900 x 600
        // picture is scaled by 0.5 to 450 x 300. The check avoids dividing by zero when the
        // picture has no size.
        if (larger > 0) unit->SetScale(BuildMenu::kCardWidth / larger);
        return unit;
    };
    // One standing ExtractorBlue makes its card take the price of a further unit, from level 1 + 2
    // = 3 or the top level if that is lower. The other platforms show their first-unit price.
    c.GetUnitsQuantityByPlatform = [](const std::string& name) { return name == "ExtractorBlue" ? 1 : 0; };
    // Gives the tab that lists this platform a greyed card with the limit reason.
    c.IsPlatformQuantityLimitReached = [](const std::string& name) { return name == "Engineer"; };
    c.CheckIfConstructionRequirementsMet = [](const std::string&) { return true; };
    // Splits each cost into the part held and the part short: 300 held against a price of 500
    // gives 300 available and 200 missing. Holding exactly the price counts as enough.
    c.CheckIfEnoughResources = [this](const BuildCostList& cost) {
        BuildResourceCheck check;
        BuildCostList missing, available;
        for (const BuildCost& each : cost) {
            const double held = holdings_[each.resource];
            if (held < each.value) missing.push_back({each.resource, each.value - held});
            available.push_back({each.resource, std::min(held, each.value)});
        }
        check.enough = missing.empty();
        // The two lists are set only when they have entries; otherwise the fields keep their
        // defaults.
        if (!missing.empty()) check.missing = missing;
        if (!cost.empty()) check.available = available;
        return check;
    };
    // Subtracts without checking the holdings, so the caller has to have settled any shortage
    // first.
    c.SpendResources = [this](const BuildCostList& cost) {
        for (const BuildCost& each : cost) holdings_[each.resource] -= each.value;
    };
    c.GetGemCostByMissingResources = [](const BuildCostList& missing) {
        double total = 0;
        for (const BuildCost& each : missing) total += each.value;
        // One gem covers 20 missing units, summed over all resources and rounded down, but at
        // least one gem is asked: 250 missing costs 12 gems, 10 missing costs 1.
        const int gems = std::max(1, static_cast<int>(total / 20));
        return std::pair<int, BuildCostList>{gems, {{"Gem", static_cast<double>(gems)}}};
    };
    c.OnNotEnoughResources = [this](int gems, const BuildCostList& gem_cost, const GemPurchase&,
                                    std::function<void()> on_confirm) {
        zun::Log(fmt::format("Build menu demo: offered {} gems", gems));
        // With too few gems the continuation is not run, so the purchase ends here with nothing
        // deducted.
        if (holdings_["Gem"] < gems) return;
        for (const BuildCost& each : gem_cost) holdings_[each.resource] -= each.value;
        // Runs after the gems are deducted, so whatever continues the purchase already sees the
        // reduced holdings.
        on_confirm();
    };
    c.HasAvailableSpaceForUnit = [](GridSize size) -> std::optional<zun::CellIndex> {
        // The pretend grid has no 2 x 2 place left: the storages find no room.
        if (size.i == 2) return std::nullopt;
        return zun::CellIndex{50, 50};
    };
    c.OnNotEnoughSpaceForUnit = [] { zun::Log("Build menu demo: no free space"); };
    // The callbacks are moved into the menu, so every one has to be assigned to c before this
    // line.
    menu->Setup(std::move(c));
    menu->SetOnConstructionConfirm([](const BuildOrder& order) {
        zun::Log(fmt::format("Build menu demo: ordered {} at level {}, charged {}", order.scheme.platform.value_or(""),
                             order.scheme.level, Describe(order.charged)));
    });
    menu->SetOnClose([] { zun::Log("Build menu demo: menu closed"); });

    if (zun::ObjectPtr open = object.GetChild("Open")) {
        // The button's handler holds the scene weakly, so it does not keep alive the object that
        // owns the button. If the scene is gone by the time of a tap, lock gives null and nothing
        // happens.
        zun::WeakObject scene = object.GetPtr();
        SetDefaultButtonBehaviour(*open, [scene] {
            zun::ObjectPtr self = scene.lock();
            if (auto* demo = self ? self->GetScript<BuildMenuDemo>() : nullptr) demo->OpenMenu();
        });
    }
    zun::Log("Build menu demo started");
    OpenMenu();
}

// Finds the menu by its object name on every call instead of keeping a pointer, and does nothing
// if the child or its script is absent.
void BuildMenuDemo::OpenMenu() {
    zun::ObjectPtr menu_object = object_->GetChild("BuildMenu");
    if (auto* menu = menu_object ? menu_object->GetScript<BuildMenu>() : nullptr)
        menu->DisplayMenu([] { zun::Log("Build menu demo: menu shown"); });
}

}  // namespace game::ui
