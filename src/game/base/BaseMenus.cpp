/*
 * Carries out the buttons of a unit's menu: finishing timed work for gems, cancelling it for half
 * its cost, removing units, reinforcing troops and opening the base's menus. Install puts one
 * shared BaseMenus behind the base's slots, and OnUnitMenuButton picks a handler by button name.
 * Handlers for timed work fix the price or refund at the click, fill a ProcessMenuCallbacks and
 * hand it to FinishProcessForGems or CancelProcessWithRefund. Callbacks may run after a window has
 * stood open, so they hold units and the base weakly and look them up again.
 */
#include "game/base/BaseMenus.h"

#include <cmath>
#include <memory>
#include <utility>

#include "game/base/Base.h"
#include "game/base/BaseScenery.h"
#include "game/base/MenuCosts.h"
#include "game/base/PlayerHoldings.h"
#include "game/base/UnitScreensWiring.h"
#include "game/common/Sounds.h"
#include "game/ui/kit/ModalWindows.h"
#include "game/units/platforms/HovercraftPlatform.h"
#include "game/units/services/AttackUnitProduction.h"
#include "game/units/services/AttackUnitUpgrading.h"
#include "game/units/services/ContextMenu.h"
#include "game/units/services/ProcessMenuActions.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/ModuleMounting.h"
#include "game/world/entity/Unit.h"
#include "toolbox/TextFunctions.h"
#include "zun/core/Log.h"

namespace game {
namespace {

// Applied to refunded amounts: 400 gives back 200, and 25 gives 12.5, with no rounding here.
constexpr double Half(double value) {
    return value / 2;
}

// The service of type S on the unit's platform now, or nothing.
template <class S>
std::function<Service_TimeDependent*()> ServiceLookup(const UnitObject& unit) {
    // The search is repeated at each call, because the unit, its platform or the service may have
    // gone since the callback was made. The result has the common base type, so callers cast it
    // back to the service they need.
    return [weak = zun::WeakObject(unit)]() -> Service_TimeDependent* {
        zun::ObjectPtr held = weak.lock();
        Unit* found = held ? GetUnit(held) : nullptr;
        std::shared_ptr<IPlatform> platform = found ? found->GetPlatform() : nullptr;
        return platform ? platform->GetService<S>() : nullptr;
    };
}

std::shared_ptr<IPlatform> PlatformOf(const UnitObject& unit) {
    Unit* found = unit ? GetUnit(unit) : nullptr;
    return found ? found->GetPlatform() : nullptr;
}

std::string DisplayName(const UnitObject& unit) {
    Unit* found = unit ? GetUnit(unit) : nullptr;
    return found ? found->GetNameToDisplay() : std::string();
}

}  // namespace

// Held weakly, since the base owns the menus through its slot; a strong pointer here would close a
// circle and neither would be freed.
BaseMenus::BaseMenus(Base& base) : base_object_(base.GetObject() ? base.GetObject()->GetPtr() : nullptr) {}

void BaseMenus::Install(Base& base) {
    // It must be made as a shared pointer, because the handlers call shared_from_this. The slot's
    // closure is the lasting owner, and windows that are open add their own share.
    auto menus = std::make_shared<BaseMenus>(base);
    Base::Slots& slots = base.GetSlots();
    slots.OnUnitMenuButton = [menus](std::string_view button, const UnitObject& unit) {
        // Held for the dispatch: a handler may replace the slots it was called through.
        std::shared_ptr<BaseMenus> held = menus;
        held->OnUnitMenuButton(button, unit);
    };
    slots.MakeContextMenu = [](const UnitObject& unit) -> zun::ObjectPtr {
        Unit* found = unit ? GetUnit(unit) : nullptr;
        if (!found) return nullptr;
        // Only a unit that has the selection service gets a menu. A missing service and one of
        // another type both end as null after the cast.
        auto service =
            std::dynamic_pointer_cast<Service_SelectionByClick>(found->GetService(Service_SelectionByClick::kName));
        return service ? CreateInterfaceMenu(*service) : nullptr;
    };
}

// Finds the base afresh and gives null once its object is gone. Code that runs later should call
// this again instead of keeping the raw pointer.
Base* BaseMenus::GetBase() const {
    zun::ObjectPtr object = base_object_.lock();
    return object ? Base::Of(*object) : nullptr;
}

void BaseMenus::ShowConfirmGemSpendWindow(const std::string& spend_type, const GemPrice& price,
                                          std::function<void()> on_paid, std::function<void()> on_dismissed,
                                          std::function<bool()> still_wanted,
                                          const std::optional<ui::GemPurchase>& purchase) {
    // A price of zero or fewer gems opens no window and calls neither callback, so nothing is
    // granted through this path for free.
    if (price.gems <= 0) return;
    Base* base = GetBase();
    if (!base) return;
    ModalWindow window = base->CreateModalWindow(ui::kConfirmGemSpendWindowModel);
    auto* script = dynamic_cast<ui::ConfirmGemSpendWindow*>(window.script);
    if (!script) {
        // Without a usable window the player can never answer, so the caller is told at once that
        // the offer was dismissed.
        if (on_dismissed) on_dismissed();
        return;
    }
    // Runs when the player accepts, perhaps long after the window opened. It shares ownership of
    // the menus, because the window may outlast the slot that owned them, but it takes the base
    // weakly.
    auto buy = [this, self = shared_from_this(), weak = base_object_, cost = price.cost, on_paid, on_dismissed,
                still_wanted] {
        zun::ObjectPtr object = weak.lock();
        Base* held = object ? Base::Of(*object) : nullptr;
        if (!held || !held->GetResourceManager()) return;
        // Asked before any gems are spent: if the process ended by itself while the window was
        // open, the player must not pay for finishing it. This exit calls neither callback.
        if (still_wanted && !still_wanted()) return;
        // The balance is checked at the moment of buying, since it may have changed while the
        // window stood open. Too few gems opens the other window and counts as a dismissal.
        if (!held->GetResourceManager()->CheckIfEnoughResources(cost).enough) {
            ShowNotEnoughGemsWindow();
            if (on_dismissed) on_dismissed();
            return;
        }
        // Payment comes first, so on_paid can take the gems as already spent.
        held->GetResourceManager()->SpendResources(cost);
        if (on_paid) on_paid();
    };
    // The closure above copied on_dismissed, so moving the original into the window here does not
    // empty the copy that the closure uses.
    script->Setup(spend_type, price.gems, std::move(buy), std::move(on_dismissed));
    if (purchase) script->SetPurchase(*purchase);
}

void BaseMenus::ShowNotEnoughResourcesWindow(const GemPrice& price, const ui::GemPurchase& purchase,
                                             std::function<void()> on_paid, std::function<void()> on_dismissed) {
    // The empty function in fifth place is still_wanted: with no condition set, the purchase goes
    // ahead whatever has happened to the unit meanwhile.
    ShowConfirmGemSpendWindow("NotEnoughResources", price, std::move(on_paid), std::move(on_dismissed), {}, purchase);
}

void BaseMenus::ShowNotEnoughGemsWindow() {
    Base* base = GetBase();
    if (!base) return;
    ModalWindow window = base->CreateModalWindow(ui::kNotEnoughGemsWindowModel);
    if (auto* script = dynamic_cast<ui::NotEnoughGemsWindow*>(window.script)) script->Setup();
}

// Accepting does not close the window by itself. on_accept receives a close function and must call
// it, which lets the caller act before or after the window goes.
void BaseMenus::ShowYesNoWindow(const std::string& title, const std::string& text,
                                std::function<void(const std::function<void()>& close)> on_accept) {
    Base* base = GetBase();
    if (!base) return;
    ModalWindow window = base->CreateModalWindow(ui::kYesNoWindowModel);
    auto* script = dynamic_cast<ui::YesNoWindow*>(window.script);
    if (!script) return;
    // The window's own script receives this closure, so a strong pointer would make the window
    // keep itself alive. Calling close after the window has gone does nothing.
    zun::WeakObject weak_window = window.object;
    std::function<void()> close = [weak_window] {
        zun::ObjectPtr object = weak_window.lock();
        if (auto* held = object ? object->GetScript<ui::BasicModalWindow>() : nullptr) held->HideAndDetachWindow();
    };
    script->Setup(title, text, [on_accept = std::move(on_accept), close] {
        PlayAudio(kClickSound);
        if (on_accept) on_accept(close);
    });
}

void BaseMenus::OnUnitMenuButton(std::string_view button, const UnitObject& unit) {
    Base* base = GetBase();
    // The unit screens are offered the button first, and one they take goes no further. The
    // handlers below rely on the check that follows: the base and the unit's platform exist when
    // they start.
    if (base && unit_screens::OnUnitMenuButton(*base, button, unit)) return;
    std::shared_ptr<IPlatform> platform = PlatformOf(unit);
    if (!base || !platform) return;
    const std::string name = DisplayName(unit);
    const int level = platform->GetLevel();
    if (button == "InstantConstruction") {
        InstantConstructionImplementation(unit, name, level);
    } else if (button == "InstantUpgrade") {
        OnInstantUnitUpgradeButtonClick(unit, name, level);
    } else if (button == "CancelConstruction") {
        OnUnitConstructionCancelButtonClick(unit);
    } else if (button == "CancelUpgrade") {
        OnUnitUpgradeCancelButtonClick(unit);
    } else if (button == "UnitRemove") {
        RemoveUnit(unit);
    } else if (button == "InstantAttackUnitPlatformUpgrade") {
        InstantAttackUnitPlatformUpgrade(unit);
    } else if (button == "CancelAttackUnitPlatformUpgrade") {
        CancelAttackUnitPlatformUpgrade(unit);
    } else if (button == "InstantUnitsDeploy") {
        InstantUnitsDeploy(unit);
    } else if (button == "CancelUnitsDeploy") {
        CancelUnitsDeploy(unit);
    } else if (button == "ReinforceTroops") {
        ReinforceTroopsOnHovercraft(unit);
    } else if (button == "WorkshopUI") {
        // The raw base pointer is good here because OnWorkshopUIButtonClick runs the action before
        // it returns; the closure is not kept. The engineer's button works in the same way.
        OnWorkshopUIButtonClick([base, unit] {
            if (base->GetSlots().DisplayWorkshopMenu) base->GetSlots().DisplayWorkshopMenu(unit);
        });
    } else if (button == "RollingUI") {
        if (base->GetSlots().DisplayIslandRollingMenu) base->GetSlots().DisplayIslandRollingMenu();
    } else if (button == "EngineerUI") {
        OnEngineerUIButtonClick([base, unit] {
            if (base->GetSlots().DisplayModulesMenu) base->GetSlots().DisplayModulesMenu(unit);
        });
    }
}

void BaseMenus::InstantConstructionImplementation(const UnitObject& unit, const std::string& platform, int level) {
    // A construction reads the record of the unit's present level, while an upgrade reads the next
    // one: a unit at level 3 is priced from record 3 while being built and from record 4 while
    // being upgraded. Without a record the duration is 0.
    zun::DataPtr record = GetBase()->GetPlatformLevelData(platform, level);
    FinishForGems(unit, Service_Construction::kName, record ? record->GetFloat("ConstructionDuration") : 0);
}

void BaseMenus::OnInstantUnitUpgradeButtonClick(const UnitObject& unit, const std::string& platform, int level) {
    zun::DataPtr record = GetBase()->GetPlatformLevelData(platform, level + 1);
    FinishForGems(unit, Service_Upgrading::kName, record ? record->GetFloat("UpgradingDuration") : 0);
}

void BaseMenus::OnWorkshopUIButtonClick(const std::function<void()>& action) {
    action();
}

void BaseMenus::OnEngineerUIButtonClick(const std::function<void()>& open_modules_menu) {
    open_modules_menu();
}

// The price comes from the whole duration in the record, not from the time left, and is fixed when
// the button is pressed. Any service name other than the construction's is treated as an upgrade.
void BaseMenus::FinishForGems(const UnitObject& unit, std::string_view service, double duration) {
    const bool construction = service == Service_Construction::kName;
    ProcessMenuCallbacks callbacks;
    callbacks.FindService =
        construction ? ServiceLookup<Service_Construction>(unit) : ServiceLookup<Service_Upgrading>(unit);
    const GemPrice price = CostManager::GetGemCostByDuration(duration);
    callbacks.ShowConfirmGemSpendWindow = [this, self = shared_from_this(), price](std::function<bool()> still_wanted,
                                                                                   std::function<void()> on_paid) {
        ShowConfirmGemSpendWindow("GemSpend", price, std::move(on_paid), {}, std::move(still_wanted));
    };
    // The service is looked up again, because time has passed since the click. The flag lets just
    // one of the two casts be tried, and if the service has gone nothing is finished.
    callbacks.Apply = [find = callbacks.FindService, construction] {
        Service_TimeDependent* found = find();
        if (auto* held = construction ? dynamic_cast<Service_Construction*>(found) : nullptr) held->Finish();
        if (auto* held = !construction ? dynamic_cast<Service_Upgrading*>(found) : nullptr) held->Finish();
    };
    FinishProcessForGems(callbacks);
}

void BaseMenus::RollBackModules(Service_Construction& construction, Unit& unit) const {
    // A called-off rebuild gives the unit back the modules it had before, at the player's levels, turning idly. The
    // service keeps the previous scheme (only an instant finish drops it); without a start time a load ignores it.
    if (std::optional<UnitScheme> previous = construction.GetPreviousScheme()) {
        // The modules of the called-off rebuild come off first, so the previous ones are mounted
        // on a cleared unit. Without the player's module levels, each is mounted at level 1.
        UnmountModulesFromUnit(unit);
        PlayerModules* levels = GetBase() ? GetBase()->GetPlayerModules() : nullptr;
        MountModulesOnUnit(unit, previous->modules,
                           [levels](const std::string& module) { return levels ? levels->GetModuleLevel(module) : 1; });
    }
    if (std::shared_ptr<IPlatform> platform = unit.GetPlatform()) {
        // Runs whether or not there was a previous scheme, so modules that stayed on the unit get
        // their idle turning too. Empty mount points are passed over.
        platform->ForEachMountPoint([](MountIndex, MountPoint& point) {
            if (point.GetModule()) BaseScenery::StartModulePeriodicalRotation(*point.GetModule());
        });
    }
}

// Needs a live base and platform, which OnUnitMenuButton has checked. The cost is read and copied
// now, so the refund does not depend on the unit still being there later; with no record the cost
// list is empty.
void BaseMenus::OnUnitConstructionCancelButtonClick(const UnitObject& unit) {
    Base* base = GetBase();
    zun::DataPtr record = base->GetPlatformLevelData(DisplayName(unit), PlatformOf(unit)->GetLevel());
    const CostList cost = record ? ReadCost(record->GetData("ConstructionCost")) : CostList{};
    ProcessMenuCallbacks callbacks;
    callbacks.FindService = ServiceLookup<Service_Construction>(unit);
    callbacks.RefundHalf = [this, self = shared_from_this(), cost] {
        if (Base* held = GetBase(); held && held->GetResourceManager())
            held->GetResourceManager()->RollbackResourceSpend(cost, Half);
    };
    // Both schemes are read and the modules put back before Cancel, so nothing here depends on
    // what the service holds after it. If the construction has already ended, the lookup finds no
    // service and the unit is left alone.
    callbacks.Apply = [this, self = shared_from_this(), find = callbacks.FindService, weak = zun::WeakObject(unit)] {
        auto* service = dynamic_cast<Service_Construction*>(find());
        if (!service) return;
        // A rebuild of modules keeps its unit; a new unit goes when its construction is called off.
        const bool modules = service->GetConstructionScheme() && !service->GetConstructionScheme()->modules.empty();
        zun::ObjectPtr held_unit = weak.lock();
        Base* held = GetBase();
        if (Unit* unit = held_unit ? GetUnit(held_unit) : nullptr) RollBackModules(*service, *unit);
        service->Cancel();
        if (modules || !held_unit || !held) return;
        held->GetUnits().RemoveUnitsFromBase({held_unit});
        zun::Log("Cancel unit construction " + DisplayName(held_unit));
    };
    callbacks.ShowConfirmWindow =
        [this, self = shared_from_this()](std::function<void(const std::function<void()>& close)> on_accept) {
            ShowYesNoWindow("Construction Cancellation", "Are you sure?", std::move(on_accept));
        };
    CancelProcessWithRefund(callbacks);
}

void BaseMenus::OnUnitUpgradeCancelButtonClick(const UnitObject& unit) {
    Base* base = GetBase();
    // The price paid was that of the level being upgraded to, hence plus 1: calling off an upgrade
    // from level 2 refunds half of the "UpgradeCost" in record 3.
    zun::DataPtr record = base->GetPlatformLevelData(DisplayName(unit), PlatformOf(unit)->GetLevel() + 1);
    const CostList cost = record ? ReadCost(record->GetData("UpgradeCost")) : CostList{};
    ProcessMenuCallbacks callbacks;
    callbacks.FindService = ServiceLookup<Service_Upgrading>(unit);
    callbacks.RefundHalf = [this, self = shared_from_this(), cost] {
        if (Base* held = GetBase(); held && held->GetResourceManager())
            held->GetResourceManager()->RollbackResourceSpend(cost, Half);
    };
    callbacks.Apply = [find = callbacks.FindService] {
        if (auto* service = dynamic_cast<Service_Upgrading*>(find())) service->Cancel();
    };
    // Told once the window has begun to close.
    callbacks.AfterClose = [this, self = shared_from_this(), weak = zun::WeakObject(unit)] {
        zun::ObjectPtr held_unit = weak.lock();
        if (Base* held = GetBase(); held && held_unit)
            held->GetSystems().Broadcast(
                UnitUpgradeCanceled{held_unit, static_cast<TimeStamp>(toolbox::GetTimeInSeconds())});
    };
    callbacks.ShowConfirmWindow =
        [this, self = shared_from_this()](std::function<void(const std::function<void()>& close)> on_accept) {
            ShowYesNoWindow("Upgrade Cancellation", "Are you sure?", std::move(on_accept));
        };
    CancelProcessWithRefund(callbacks);
}

// The kind under upgrade in the workshop and its record at the player's level plus 1; nothing while idle.
std::pair<std::optional<std::string>, zun::DataPtr> BaseMenus::WorkshopNextLevel(const UnitObject& unit) const {
    Base* base = GetBase();
    // The lookup is made and called on the spot, so this gives the state of the workshop now. A
    // later call may find another upgrade or none.
    auto* workshop = dynamic_cast<Service_AttackUnitUpgrading*>(ServiceLookup<Service_AttackUnitUpgrading>(unit)());
    std::optional<Service_AttackUnitUpgrading::Upgrade> running = workshop ? workshop->GetPlatform() : std::nullopt;
    if (!base || !running) return {std::nullopt, nullptr};
    // The level in the running upgrade is the one it started from: a kind at level 2 uses record
    // 3. The kind is returned even when the table has no such record, so the second part needs its
    // own null check.
    return {running->kind, base->GetPlatformLevelData(running->kind, running->level + 1)};
}

void BaseMenus::InstantAttackUnitPlatformUpgrade(const UnitObject& unit) {
    // Only the record is needed here. An idle workshop and a level past the end of the table both
    // give null, and so a duration of 0.
    zun::DataPtr record = WorkshopNextLevel(unit).second;
    const GemPrice price = CostManager::GetGemCostByDuration(record ? record->GetFloat("UpgradingDuration") : 0);
    ProcessMenuCallbacks callbacks;
    callbacks.FindService = ServiceLookup<Service_AttackUnitUpgrading>(unit);
    callbacks.ShowConfirmGemSpendWindow = [this, self = shared_from_this(), price](std::function<bool()> still_wanted,
                                                                                   std::function<void()> on_paid) {
        ShowConfirmGemSpendWindow("GemSpend", price, std::move(on_paid), {}, std::move(still_wanted));
    };
    auto call_unit_upgrade_finished_reaction = [this, self = shared_from_this(), weak = zun::WeakObject(unit)] {
        zun::ObjectPtr held_unit = weak.lock();
        if (Base* held = GetBase(); held && held_unit)
            held->GetSystems().Broadcast(AttackUnitUpgradeFinished{held_unit});
    };
    // The upgrade is finished before the event goes out, so those who listen to it run after the
    // workshop's own work is done.
    callbacks.Apply = [find = callbacks.FindService, call_unit_upgrade_finished_reaction] {
        if (auto* workshop = dynamic_cast<Service_AttackUnitUpgrading*>(find())) workshop->FinishUpgradeInstantly();
        call_unit_upgrade_finished_reaction();
    };
    FinishProcessForGems(callbacks);
}

void BaseMenus::CancelAttackUnitPlatformUpgrade(const UnitObject& unit) {
    // Read before the window opens, while the upgrade still runs; once it is cancelled there would
    // be no running kind to find the cost by.
    zun::DataPtr record = WorkshopNextLevel(unit).second;
    const CostList cost = record ? ReadCost(record->GetData("UpgradeCost")) : CostList{};
    ProcessMenuCallbacks callbacks;
    callbacks.FindService = ServiceLookup<Service_AttackUnitUpgrading>(unit);
    callbacks.RefundHalf = [this, self = shared_from_this(), cost] {
        if (Base* held = GetBase(); held && held->GetResourceManager())
            held->GetResourceManager()->RollbackResourceSpend(cost, Half);
    };
    callbacks.Apply = [find = callbacks.FindService] {
        if (auto* workshop = dynamic_cast<Service_AttackUnitUpgrading*>(find())) workshop->Cancel();
    };
    callbacks.ShowConfirmWindow =
        [this, self = shared_from_this()](std::function<void(const std::function<void()>& close)> on_accept) {
            ShowYesNoWindow("Upgrade Cancellation", "Are you sure?", std::move(on_accept));
        };
    CancelProcessWithRefund(callbacks);
}

// The hovercraft's troops: its current design and a full load of it, which reinforcing and cancelling price.
std::optional<BaseMenus::TroopLoad> BaseMenus::GetResourceCostDataByUnitScheme(const UnitObject& unit) const {
    Base* base = GetBase();
    auto* troops = dynamic_cast<Service_AttackUnitProduction*>(ServiceLookup<Service_AttackUnitProduction>(unit)());
    if (!base || !troops || !troops->GetCurrentScheme()) return std::nullopt;
    const UnitScheme scheme = *troops->GetCurrentScheme();
    zun::DataPtr record = scheme.platform ? base->GetPlatformLevelData(*scheme.platform, scheme.level) : nullptr;
    // The number of units is rounded down to whole ones: a capacity of 20 with units of size 3
    // gives 6, not 6.67. Without a record the size counts as 1, and a size of 0 or less gives no
    // units, which avoids dividing by zero.
    const double size = record ? static_cast<double>(record->GetInt("UnitSize", 1)) : 1;
    const int quantity = size > 0 ? static_cast<int>(std::floor(troops->GetCapacity() / size)) : 0;
    CostManager* costs = base->GetCostManager();
    return TroopLoad{scheme, quantity, costs ? costs->GetResourceCostByUnitScheme(scheme, quantity) : CostList{}};
}

void BaseMenus::InstantUnitsDeploy(const UnitObject& unit) {
    Base* base = GetBase();
    auto* troops = dynamic_cast<Service_AttackUnitProduction*>(ServiceLookup<Service_AttackUnitProduction>(unit)());
    if (!base || !troops || !troops->GetCurrentScheme() || !base->GetCostManager()) return;
    // Priced on the units that can still be produced, unlike reinforcing and cancelling, which use
    // a full load.
    const GemPrice price = base->GetCostManager()->GetGemCostByUnitScheme(
        *troops->GetCurrentScheme(), troops->GetAvailableForProductionUnitsQuantity());
    ProcessMenuCallbacks callbacks;
    callbacks.FindService = ServiceLookup<Service_AttackUnitProduction>(unit);
    callbacks.ShowConfirmGemSpendWindow = [this, self = shared_from_this(), price](std::function<bool()> still_wanted,
                                                                                   std::function<void()> on_paid) {
        ShowConfirmGemSpendWindow("GemSpend", price, std::move(on_paid), {}, std::move(still_wanted));
    };
    callbacks.Apply = [find = callbacks.FindService] {
        auto* service = dynamic_cast<Service_AttackUnitProduction*>(find());
        // The batch may have ended by itself while the player was deciding, so Finish is called
        // only if production is still going on.
        if (service && service->IsInProgress()) service->Finish();
    };
    FinishProcessForGems(callbacks);
}

void BaseMenus::CancelUnitsDeploy(const UnitObject& unit) {
    // The refund is based on a full load of the current design: where that costs 300 of a
    // resource, 150 comes back. With no design the cost list is empty, but the cancellation can
    // still go ahead.
    std::optional<TroopLoad> load = GetResourceCostDataByUnitScheme(unit);
    const CostList cost = load ? load->cost : CostList{};
    ProcessMenuCallbacks callbacks;
    callbacks.FindService = ServiceLookup<Service_AttackUnitProduction>(unit);
    callbacks.RefundHalf = [this, self = shared_from_this(), cost] {
        if (Base* held = GetBase(); held && held->GetResourceManager())
            held->GetResourceManager()->RollbackResourceSpend(cost, Half);
    };
    callbacks.Apply = [find = callbacks.FindService] {
        if (auto* service = dynamic_cast<Service_AttackUnitProduction*>(find())) service->Cancel();
    };
    callbacks.ShowConfirmWindow =
        [this, self = shared_from_this()](std::function<void(const std::function<void()>& close)> on_accept) {
            ShowYesNoWindow("Units Deploy Cancellation", "Are you sure?", std::move(on_accept));
        };
    CancelProcessWithRefund(callbacks);
}

void BaseMenus::ReinforceTroopsOnHovercraft(const UnitObject& unit) {
    Base* base = GetBase();
    std::optional<TroopLoad> load = GetResourceCostDataByUnitScheme(unit);
    if (!base || !load || !base->GetResourceManager()) return;
    // Shared by both ways of paying. After a gem purchase it may run much later, so it starts from
    // a weak unit and finds the platform and service again, doing nothing if one is missing.
    auto proceed = [weak = zun::WeakObject(unit)] {
        zun::ObjectPtr held = weak.lock();
        Unit* found = held ? GetUnit(held) : nullptr;
        std::shared_ptr<IPlatform> platform = found ? found->GetPlatform() : nullptr;
        auto* troops = platform ? platform->GetService<Service_AttackUnitProduction>() : nullptr;
        if (!troops) return;
        troops->Reinforce();
        // Reinforcing starts production, so the hovercraft's menu is switched to the deploying one
        // afterwards. A platform of another type keeps the menu it has.
        if (auto* hovercraft = dynamic_cast<Component_Hovercraft*>(platform.get())) hovercraft->SetDeployContextMenu();
    };
    const ResourceCheck check = base->GetResourceManager()->CheckIfEnoughResources(load->cost);
    // With enough resources the load is paid for and started at once, without a window.
    if (check.enough) {
        base->GetResourceManager()->SpendResources(load->cost);
        proceed();
        return;
    }
    // Gems are asked only for what is missing: if a load costs 500 and 200 of that is missing, the
    // price is worked out on 200. The same missing list is shown in the window.
    const GemPrice gem_cost_data_by_missing_resources =
        CostManager::GetGemCostByResourcesCost(check.missing.value_or(CostList{}));
    const std::optional<CostList> available = check.available;
    const ui::GemPurchase purchase{.item = load->scheme.platform.value_or(""),
                                   .missing = ToBuildCostList(check.missing.value_or(CostList{}))};
    ShowNotEnoughResourcesWindow(
        gem_cost_data_by_missing_resources, purchase, [this, self = shared_from_this(), available, proceed] {
            // Runs once the gems are paid and takes the part the player already had. That amount
            // was fixed when the window opened, and an empty or absent list spends nothing, but
            // the troops are reinforced in either case.
            if (Base* held = GetBase(); held && held->GetResourceManager() && available && !available->empty())
                held->GetResourceManager()->SpendResources(*available);
            proceed();
        });
}

void BaseMenus::RemoveUnit(const UnitObject& unit) {
    // Nothing is removed until the player confirms, and this path gives no refund. The unit is
    // held weakly, so an open window does not keep it alive.
    ShowYesNoWindow(
        "Unit removal", "Do you confirm unit removal?",
        [this, self = shared_from_this(), weak = zun::WeakObject(unit)](const std::function<void()>& close) {
            zun::ObjectPtr held_unit = weak.lock();
            Base* held = GetBase();
            if (held && held_unit) {
                // The name is read while the unit is still on the base, for the log line after its
                // removal.
                const std::string name = DisplayName(held_unit);
                held->GetUnits().RemoveUnitsFromBase({held_unit});
                zun::Log("Remove unit " + name);
            }
            // Called outside the check above, so the window closes even if the unit or the base
            // went away before the answer.
            if (close) close();
        });
}

}  // namespace game
