/*
 * Creates the build menu under a base's interface and connects it to the base's shelf, costs,
 * statistics and grid. The menu works on plain build types and reaches the base through callbacks
 * bound to a weak handle; costs are converted at this border in both directions. A confirmed order
 * goes on to the construction flow, which may come back to have the player choose between several
 * units on the grid. The base's DisplayBuildMenu slot opens the menu once Install has filled it.
 */
#include "game/base/BuildMenuWiring.h"

#include "game/base/Base.h"
#include "game/base/BaseMenus.h"
#include "game/base/ConstructionFlows.h"
#include "game/base/MenuCosts.h"
#include "game/base/WithBase.h"
#include "game/common/Sounds.h"
#include "game/systems/System_Power.h"
#include "game/systems/System_Statistic.h"
#include "game/ui/buildmenu/BuildMenu.h"
#include "game/ui/kit/ModalWindows.h"
#include "game/ui/unitselect/WorldSpaceUnitSelectMenu.h"
#include "game/world/grid/Cells.h"
#include "game/world/grid/Grid.h"
#include "toolbox/Helpers.h"
#include "zun/core/Log.h"

namespace game::build_menu {

namespace {

// Where the free-cell search of a new unit starts, as the construction flow places it.
constexpr CellIndex kSearchStart{50, 50};
// A percentage, so it is divided by 100 where it is used: a cost of 500 becomes 500 * 20 / 100 =
// 100.
constexpr double kShelvePricePercent = 20;

// Finds the menu by the name "BuildMenu", so the model's root object has to keep that name.
ui::BuildMenu* MenuOf(Base& base) {
    zun::ObjectPtr menu = base.GetObject()->GetChild(std::string(Base::kBaseUI) + "->BuildMenu");
    return menu ? menu->GetScript<ui::BuildMenu>() : nullptr;
}

// The card's unit fits nowhere on the islands: the player is told so, in a window of one button.
void ShowNoFreeSpaceWindow(Base& base) {
    ModalWindow window = base.CreateModalWindow(ui::kConfirmWindowModel);
    auto* script = dynamic_cast<ui::ConfirmWindow*>(window.script);
    if (!script) return;
    // The button handler is given to the window's own script. A strong handle in it would let the
    // window keep itself alive, so it holds a weak one and locks it on the click.
    zun::WeakObject weak_window = window.object;
    script->Setup("Message", toolbox::L("FreeSpaceNotExist"), [weak_window] {
        PlayAudio(Base::kClickSound);
        zun::ObjectPtr object = weak_window.lock();
        if (auto* held = object ? object->GetScript<ui::BasicModalWindow>() : nullptr) held->HideAndDetachWindow();
    });
}

// Where a callback has to return something, WithBase is also given a value to fall back on. The
// yes-or-no fallbacks are chosen to refuse: the limit counts as reached, requirements as not met,
// resources as not enough.
ui::BuildMenuCallbacks MakeCallbacks(const zun::WeakObject& weak) {
    ui::BuildMenuCallbacks c;
    c.GetShelvePlatformsSchemeList = WithBase(weak, std::vector<std::pair<std::string, UnitScheme>>{}, [](Base& base) {
        std::vector<std::pair<std::string, UnitScheme>> list;
        if (PlayerShelve* shelve = base.GetPlayerShelve()) {
            // The entries are moved from, which relies on the shelf handing out a list of its own
            // rather than its stored one.
            for (PlayerShelve::Entry& entry : shelve->GetShelvePlatformsSchemeList())
                list.emplace_back(std::move(entry.id), std::move(entry.scheme));
        }
        return list;
    });
    c.RemovePlatformFromShelve = WithBase(weak, [](Base& base, const std::string& id) {
        if (PlayerShelve* shelve = base.GetPlayerShelve()) shelve->RemovePlatform(id);
    });
    c.IsShelveNotEmpty = WithBase(weak, false, [](Base& base) {
        PlayerShelve* shelve = base.GetPlayerShelve();
        // A base without a shelf is reported the same way as one with an empty shelf.
        return shelve && shelve->GetOccupiedSlots() > 0;
    });
    c.ShowRemovePlatformConfirmWindow = WithBase(weak, [](Base& base, std::function<void()> on_confirm) {
        auto menus = std::make_shared<BaseMenus>(base);
        menus->ShowYesNoWindow("Platfrom permanent removal", "Do you confirm this action?",
                               [on_confirm = std::move(on_confirm)](const std::function<void()>& close) {
                                   // The confirmed action runs before the window closes. An empty
                                   // action is allowed and the window then just closes.
                                   if (on_confirm) on_confirm();
                                   close();
                               });
    });
    c.GetAvailablePower = WithBase(weak, 0.0, [](Base& base) {
        auto* power = base.GetSystems().Find<System_Power>();
        // No power system means no power to spare, not unlimited power.
        return power ? power->GetAvailablePower() : 0.0;
    });
    c.CreatePlatformWithModules = WithBase(weak, zun::ObjectPtr{}, [](Base& base, const UnitScheme& scheme) {
        UnitFactory* factory = base.GetUnitFactory();
        return factory ? zun::ObjectPtr(factory->CreatePlatformWithModules(scheme)) : zun::ObjectPtr{};
    });
    c.GetPlatformData = WithBase(
        weak, zun::DataPtr{}, [](Base& base, const std::string& platform) { return base.GetPlatformData(platform); });
    c.GetPlatformLevelData = WithBase(weak, zun::DataPtr{}, [](Base& base, const std::string& platform, int level) {
        return base.GetPlatformLevelData(platform, level);
    });
    // The shelf's price: putting a platform back costs a fifth of building it anew.
    c.GetResourceCostByUnitScheme =
        WithBase(weak, ui::BuildCostList{}, [](Base& base, const UnitScheme& scheme, int quantity) {
            CostManager* costs = base.GetCostManager();
            if (!costs) return ui::BuildCostList{};
            // The reduction is passed in as a function, so the cost manager applies it to the
            // values while working out the price, and the resulting list already holds the reduced
            // amounts.
            return ToBuildCostList(costs->GetResourceCostByUnitScheme(
                scheme, quantity, [](double value) { return value * kShelvePricePercent / 100; }));
        });
    // Needs no base, as the price comes from a static function. It returns the gems together with
    // the cost list the price was worked out with, both in the menu's own types.
    c.GetGemCostByMissingResources = [](const ui::BuildCostList& missing) {
        GemPrice price = CostManager::GetGemCostByResourcesCost(ToCostList(missing));
        return std::pair<int, ui::BuildCostList>{price.gems, ToBuildCostList(price.cost)};
    };
    c.SpendResources = WithBase(weak, SpendForMenu);
    c.CheckIfEnoughResources =
        WithBase(weak, ui::BuildResourceCheck{.enough = false},
                 [](Base& base, const ui::BuildCostList& cost) { return CheckForMenu(base, cost); });
    c.OnNotEnoughResources =
        WithBase(weak, [](Base& base, int gems, const ui::BuildCostList& gem_cost, const ui::GemPurchase& purchase,
                          std::function<void()> on_gem_spend_confirm) {
            // The gem price travels through the menu as a number and a list, and is put together
            // again here for the window. The handler on_gem_spend_confirm is passed on, not called
            // here.
            auto menus = std::make_shared<BaseMenus>(base);
            menus->ShowNotEnoughResourcesWindow(GemPrice{.gems = gems, .cost = ToCostList(gem_cost)}, purchase,
                                                std::move(on_gem_spend_confirm));
        });
    c.IsPlatformQuantityLimitReached = WithBase(weak, true, [](Base& base, const std::string& platform) {
        auto* statistic = base.GetSystems().Find<System_Statistic>();
        // Without statistics the limit counts as reached, the same answer as the fallback above,
        // so nothing can be built past a limit that could not be checked.
        return !statistic || statistic->IsPlatformLimitReached(platform);
    });
    c.CheckIfConstructionRequirementsMet = WithBase(weak, false, [](Base& base, const std::string& platform) {
        return construction::CheckIfConstructionRequirementsMet(base, platform);
    });
    c.GetUnitsQuantityByPlatform = WithBase(weak, 0, [](Base& base, const std::string& platform) {
        auto* statistic = base.GetSystems().Find<System_Statistic>();
        // Here missing statistics give 0, while the limit check above still refuses; the two
        // answers are not meant to be derived from each other.
        return statistic ? statistic->GetPlatformQuanityOnBase(platform) : 0;
    });
    c.HasAvailableSpaceForUnit = WithBase(weak, std::optional<zun::CellIndex>{}, [](Base& base, GridSize size) {
        Grid* grid = base.GetGridScript();
        // An empty result means no cell was found or there is no grid. The menu's size type is
        // turned into the grid's index type, with i and j kept in order.
        return grid ? grid->GetFreeCellIndexForObjectWithSize(CellIndex{size.i, size.j}, kSearchStart, {}, true)
                    : std::optional<zun::CellIndex>{};
    });
    c.OnNotEnoughSpaceForUnit = WithBase(weak, [](Base& base) {
        zun::Log("Build menu: no free space for the unit");
        ShowNoFreeSpaceWindow(base);
    });
    return c;
}

// The player picks the unit to build on with a "Select" button over each candidate, on the grid's front air layer.
void ChooseCandidateOnGrid(const zun::WeakObject& weak, const std::vector<UnitObject>& candidates,
                           std::function<void(UnitObject chosen)> on_choice) {
    // Each step below needs the one before it, and any that fails leaves the rest null, so the
    // single test of `menu` covers a lost base, grid, layer, model or script.
    zun::ObjectPtr base_object = weak.lock();
    Base* base = base_object ? Base::Of(*base_object) : nullptr;
    Grid* grid = base ? base->GetGridScript() : nullptr;
    zun::ObjectPtr layer = grid ? grid->GetChild(layers::kAirFront) : nullptr;
    zun::ObjectPtr menu_object = layer ? zun::CreateObject(ui::WorldSpaceUnitSelectMenu::kModelPath) : nullptr;
    auto* menu = menu_object ? menu_object->GetScript<ui::WorldSpaceUnitSelectMenu>() : nullptr;
    if (!menu) {
        // The choice is still answered when no menu can be shown: the first candidate is taken, or
        // an empty unit when there are none. The caller therefore has to accept an empty unit.
        on_choice(candidates.empty() ? UnitObject{} : candidates.front());
        return;
    }
    menu_object->AttachTo(*layer);
    zun::WeakObject weak_menu = menu_object;
    menu->Setup(candidates, [weak_menu, on_choice](const UnitObject& chosen) {
        // The lock keeps the menu object alive while it destroys itself. The menu is closed before
        // the choice is passed on, and the choice is passed on even if the menu has already gone.
        zun::ObjectPtr held = weak_menu.lock();
        if (auto* open = held ? held->GetScript<ui::WorldSpaceUnitSelectMenu>() : nullptr) open->Destroy();
        on_choice(chosen);
    });
}

}  // namespace

void Install(Base& base) {
    zun::Object& base_object = *base.GetObject();
    zun::ObjectPtr base_ui = base_object.GetChild(Base::kBaseUI);
    if (!base_ui) return;
    zun::ObjectPtr menu_object = zun::CreateObject(ui::kBuildMenuModel);
    auto* menu = menu_object ? menu_object->GetScript<ui::BuildMenu>() : nullptr;
    // Covers both a missing model and one without the menu script. Returning here leaves the
    // DisplayBuildMenu slot unfilled, so callers of the slot have to allow for that.
    if (!menu) {
        zun::LogError("Base: no build menu model");
        return;
    }
    menu_object->AttachTo(*base_ui);
    const zun::WeakObject weak = base_object.GetPtr();
    // The callbacks are in place before the menu can be opened, since the slot that opens it is
    // filled only at the end.
    menu->Setup(MakeCallbacks(weak));
    menu->SetOnClose(WithBase(weak, [](Base& found) { FullScreenMenuHidden(found); }));
    menu->SetOnConstructionConfirm(WithBase(weak, [](Base& found, const ui::BuildOrder& order) {
        // Passes on the charged cost along with the scheme, so the construction flow knows what
        // was paid for this order. The chooser gets its own weak handle, because it may run after
        // this call has returned.
        construction::ConfirmBuildMenuScheme(
            found, order.scheme, ToCostList(order.charged),
            [weak = zun::WeakObject(found.GetObject()->GetPtr())](const std::vector<UnitObject>& candidates,
                                                                  std::function<void(UnitObject chosen)> on_choice) {
                ChooseCandidateOnGrid(weak, candidates, std::move(on_choice));
            });
    }));
    base.GetSlots().DisplayBuildMenu = WithBase(weak, [weak](Base& found) {
        // Kept as a function and handed to AfterFullScreenMenuShow, which places the opening after
        // the show hook. It looks the base and the menu up again, as it holds only the weak
        // handle, and does nothing if either is gone.
        auto open = [weak] {
            zun::ObjectPtr object = weak.lock();
            Base* held = object ? Base::Of(*object) : nullptr;
            ui::BuildMenu* shown = held ? MenuOf(*held) : nullptr;
            if (!shown) return;
            // The show hook takes the base's input away with the HUD's; the menu lives under the base and needs it.
            object->InputSwitch().Set(true);
            shown->DisplayMenu({});
        };
        AfterFullScreenMenuShow(found, open);
    });
}

}  // namespace game::build_menu
