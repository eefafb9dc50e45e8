/*
 * Creates the info, upgrade and design screens under the base's UI and turns the menu buttons that
 * open them into full-screen flows. `Install` has to run first: it attaches the screens under
 * fixed names, by which the display functions find them later. Callbacks that need the base hold
 * its object weakly and look it up again when called, since a hook or a gem window may run them
 * late. A confirmed upgrade goes to `OnUpgradeDecision`, a confirmed design to the `on_confirm` of
 * its configuration, and these change the unit's platform, modules or production.
 */
#include "game/base/UnitScreensWiring.h"

#include <memory>
#include <utility>

#include "game/base/Base.h"
#include "game/base/BaseMenus.h"
#include "game/base/BaseScenery.h"
#include "game/base/ConstructionFlows.h"
#include "game/common/Effects.h"
#include "game/common/Sounds.h"
#include "game/systems/System_Power.h"
#include "game/ui/kit/ModalWindows.h"
#include "game/ui/unit/UnitDesign.h"
#include "game/ui/unit/UnitInfoMenu.h"
#include "game/ui/unit/UnitUpgradeMenu.h"
#include "game/units/services/AttackUnitProduction.h"
#include "game/units/services/UnitProductionCycles.h"
#include "game/world/components/TimedServices.h"
#include "game/world/entity/ConstructionEvents.h"
#include "game/world/entity/ModuleMounting.h"
#include "game/world/entity/Unit.h"
#include "game/world/entity/UnitSchemes.h"
#include "toolbox/TextFunctions.h"
#include "zun/core/Log.h"
#include "zun/data/Localization.h"
#include "zun/scene/Application.h"

namespace game::unit_screens {

namespace {

constexpr const char* kConstructionSound = "Sounds/construction_started.ogg";
constexpr const char* kUnitDesignScreen = "UnitDesign";
constexpr const char* kHomeBaseScreen = "HomeBase";

// Copies the rows one for one in their order; two rows of the same resource stay two records and
// are not added up.
CostList ToCostList(const ui::CostRows& rows) {
    CostList costs;
    for (const ui::BuildCost& each : rows) costs.push_back(CostRecord{.resource = each.resource, .value = each.value});
    return costs;
}

ui::CostRows ToRows(const CostList& list) {
    ui::CostRows rows;
    for (const CostRecord& each : list) rows.push_back(ui::BuildCost{.resource = each.resource, .value = each.value});
    return rows;
}

// Keeps "no list" apart from "an empty list": an absent value stays absent and does not turn into
// zero rows.
std::optional<ui::CostRows> ToRows(const std::optional<CostList>& list) {
    if (!list) return std::nullopt;
    return ToRows(*list);
}

// The gems come first in the pair, then the resource rows that belong to the price.
std::pair<int, ui::CostRows> ToPrice(const GemPrice& price) {
    return {price.gems, ToRows(price.cost)};
}

// The pointer owns nothing, as the lock taken here ends with the function. Use it at once and do
// not store it: a callback that runs later calls `BaseOf` again, as the lambdas below do.
Base* BaseOf(const zun::WeakObject& weak) {
    zun::ObjectPtr object = weak.lock();
    return object ? Base::Of(*object) : nullptr;
}

// A callable that reaches the base through its object; `fallback` while the base is gone.
template <typename Result, typename Action>
auto WithBase(const zun::WeakObject& weak, Result fallback, Action action) {
    // The type of `fallback` fixes the return type: 0.0 makes the callable return a double, while
    // a plain 0 would make it an int and cut off fractions of what `action` returns. The base is
    // looked up at each call, so a screen may keep the callable longer than the base lives.
    return [weak, fallback, action](auto&&... args) -> Result {
        Base* base = BaseOf(weak);
        if (!base) return fallback;
        return action(*base, std::forward<decltype(args)>(args)...);
    };
}

template <typename Action>
auto WithBase(const zun::WeakObject& weak, Action action) {
    // The form for actions without a result: once the base is gone the call does nothing, and
    // whatever `action` returns is dropped.
    return [weak, action](auto&&... args) {
        if (Base* base = BaseOf(weak)) action(*base, std::forward<decltype(args)>(args)...);
    };
}

template <class Screen>
Screen* ScreenOf(Base& base, const char* name) {
    // The path reads "<base UI>-><name>", so the name must be the one that the install functions
    // gave the screen. The result is null when the screen was not installed or carries another
    // script, and the display functions test for that before they open anything.
    zun::ObjectPtr screen = base.GetObject()->GetChild(std::string(Base::kBaseUI) + "->" + name);
    return screen ? screen->GetScript<Screen>() : nullptr;
}

ui::WorldSpaceCallbacks MakeWorldCallbacks(const zun::WeakObject& weak) {
    // Used by all three screens, so a change here reaches each of them. In this and the other
    // callback structs below, the fields have to stand in the order of their declaration, as C++
    // demands of designated initializers.
    return ui::WorldSpaceCallbacks{
        .GetCamera = WithBase(weak, static_cast<Camera*>(nullptr), [](Base& base) { return base.GetCamera(); }),
        // The blur hook on the base's "BlurLayer": it draws nothing, as the fade of each screen covers the world.
        .AddBlurEffect = WithBase(weak, Remover([] {}),
                                  [](Base& base) {
                                      // Without the layer the screen still gets a remover that can
                                      // be called and does nothing, the same as when the base is
                                      // gone, so it needs no test before calling it.
                                      zun::ObjectPtr layer = base.GetObject()->GetChild(Base::kBlurLayer);
                                      return layer ? AddBlurEffect(*layer) : Remover([] {});
                                  }),
        .CreatePlatformWithModules =
            WithBase(weak, zun::ObjectPtr{},
                     [](Base& base, const UnitScheme& scheme) {
                         // No module levels are passed, so the preview's modules are made at the
                         // levels that the factory's own callback gives.
                         UnitFactory* factory = base.GetUnitFactory();
                         return factory ? zun::ObjectPtr(factory->CreatePlatformWithModules(scheme)) : zun::ObjectPtr{};
                     }),
    };
}

auto MakeResourceTest(const zun::WeakObject& weak) {
    // Without a base or a resource manager the answer is "not enough", so a screen that asks first
    // does not go on to spend. A real answer carries the missing and the available amounts over as
    // rows.
    return WithBase(weak, ui::ResourceTest{.enough = false}, [](Base& base, const ui::CostRows& cost) {
        ResourceManager* resources = base.GetResourceManager();
        if (!resources) return ui::ResourceTest{.enough = false};
        ResourceCheck check = resources->CheckIfEnoughResources(ToCostList(cost));
        return ui::ResourceTest{
            .enough = check.enough, .missing = ToRows(check.missing), .available = ToRows(check.available)};
    });
}

auto MakeSpend(const zun::WeakObject& weak) {
    // Spends without testing the balance and reports nothing back: the test is a callback of its
    // own, made by `MakeResourceTest`.
    return WithBase(weak, [](Base& base, const ui::CostRows& cost) {
        if (ResourceManager* resources = base.GetResourceManager()) resources->SpendResources(ToCostList(cost));
    });
}

auto MakeNotEnoughResourcesWindow(const zun::WeakObject& weak) {
    // Nothing is paid here. `paid` is handed on to the window, and the menus object is made anew
    // for each window and held here only during the call.
    return WithBase(weak, [](Base& base, int gems, const ui::CostRows& gem_cost, const ui::GemPurchase& purchase,
                             std::function<void()> paid) {
        auto menus = std::make_shared<BaseMenus>(base);
        menus->ShowNotEnoughResourcesWindow(GemPrice{.gems = gems, .cost = ToCostList(gem_cost)}, purchase,
                                            std::move(paid));
    });
}

auto MakeGemWindow(const zun::WeakObject& weak, std::string spend_type) {
    // `spend_type` is copied into the callable, so one maker serves several kinds of spending.
    // Both screens that use it pass "GemSpend"; the gem window for a second running process is
    // opened by `OnUpgradeDecision` directly, under "ProcessRunning".
    return WithBase(weak, [spend_type](Base& base, int gems, const ui::CostRows& gem_cost, std::function<void()> paid) {
        auto menus = std::make_shared<BaseMenus>(base);
        menus->ShowConfirmGemSpendWindow(spend_type, GemPrice{.gems = gems, .cost = ToCostList(gem_cost)},
                                         std::move(paid));
    });
}

double AvailablePower(Base& base) {
    auto* power = base.GetSystems().Find<System_Power>();
    // A base without the power system counts as having no power at all, the same answer the
    // callbacks give when the base is gone.
    return power ? power->GetAvailablePower() : 0.0;
}

void ShowNotEnoughPowerWindow(Base& base, const std::string& platform, int level, double required, double available) {
    ModalWindow window = base.CreateModalWindow(ui::kConfirmWindowModel);
    auto* script = dynamic_cast<ui::ConfirmWindow*>(window.script);
    if (!script) return;
    zun::Localization& texts = zun::GetApplication().GetLocalization();
    // The text's placeholders: {1} required, {2} available, {3} the platform, {4} the level.
    const std::string text = toolbox::GetTextWithSubstitutedValues(
        texts.GetWord("NotEnoughPowerForUpgrade"),
        {toolbox::TextArgument(required), toolbox::TextArgument(available),
         toolbox::TextArgument(texts.Has(platform) ? texts.GetWord(platform) : platform),
         toolbox::TextArgument(level)});
    // The button's callback is kept by the window's own script, so a strong pointer in it would
    // have the window keep itself alive.
    zun::WeakObject weak_window = window.object;
    script->Setup("Not Enough Power", text, [weak_window] {
        PlayAudio(Base::kClickSound);
        zun::ObjectPtr object = weak_window.lock();
        if (auto* held = object ? object->GetScript<ui::BasicModalWindow>() : nullptr) held->HideAndDetachWindow();
    });
}

void InstallInfoMenu(zun::Object& base_ui, const zun::WeakObject& weak) {
    zun::ObjectPtr object = zun::CreateObject(ui::kUnitInfoMenuModel);
    auto* menu = object ? object->GetScript<ui::UnitInfoMenu>() : nullptr;
    // A missing model costs only this screen: it is logged, nothing is attached, and
    // `DisplayUnitInfoMenu` later finds no screen and returns before the HUD is touched. The other
    // two install functions work the same way.
    if (!menu) {
        zun::LogError("Base: no unit info screen model");
        return;
    }
    object->SetName(kUnitInfoMenuName);
    object->AttachTo(base_ui);
    menu->Setup(ui::UnitInfoCallbacks{
        .world = MakeWorldCallbacks(weak),
        .GetPlatformLevelData = WithBase(weak, zun::DataPtr{},
                                         [](Base& found, const std::string& platform, int level) {
                                             return found.GetPlatformLevelData(platform, level);
                                         }),
        .GetAvailablePower = WithBase(weak, 0.0, [](Base& found) { return AvailablePower(found); }),
        .CreateUnitByPath = WithBase(weak, zun::ObjectPtr{},
                                     [](Base& found, const std::string& path) {
                                         // Takes the prebuilt way of the factory, for units that
                                         // are known by a model path and not by a scheme.
                                         UnitFactory* factory = found.GetUnitFactory();
                                         return factory ? zun::ObjectPtr(factory->Create(path)) : zun::ObjectPtr{};
                                     }),
    });
}

void InstallUpgradeMenu(zun::Object& base_ui, const zun::WeakObject& weak) {
    zun::ObjectPtr object = zun::CreateObject(ui::kUnitUpgradeMenuModel);
    auto* menu = object ? object->GetScript<ui::UnitUpgradeMenu>() : nullptr;
    if (!menu) {
        zun::LogError("Base: no unit upgrade screen model");
        return;
    }
    object->SetName(kUnitUpgradeMenuName);
    object->AttachTo(base_ui);
    menu->Setup(ui::UnitUpgradeCallbacks{
        .world = MakeWorldCallbacks(weak),
        .GetPlatformLevelData = WithBase(weak, zun::DataPtr{},
                                         [](Base& found, const std::string& platform, int level) {
                                             return found.GetPlatformLevelData(platform, level);
                                         }),
        .GetAvailablePower = WithBase(weak, 0.0, [](Base& found) { return AvailablePower(found); }),
        .ShowNotEnoughPowerModalWindow = WithBase(
            weak, [](Base& found, const std::string& platform, int level, double required,
                     double available) { ShowNotEnoughPowerWindow(found, platform, level, required, available); }),
        .GetGemCostByDuration = [](double seconds) { return ToPrice(CostManager::GetGemCostByDuration(seconds)); },
        .GetGemCostByMissingResources =
            [](const ui::CostRows& missing) {
                return ToPrice(CostManager::GetGemCostByResourcesCost(ToCostList(missing)));
            },
        .CheckIfEnoughResources = MakeResourceTest(weak),
        .SpendResources = MakeSpend(weak),
        .RefundResources = WithBase(weak,
                                    [](Base& found, const ui::CostRows& cost) {
                                        // The function passed along hands each value back
                                        // unchanged, so the rollback works with the full amounts:
                                        // 100 stays 100.
                                        if (ResourceManager* resources = found.GetResourceManager())
                                            resources->RollbackResourceSpend(ToCostList(cost),
                                                                             [](double value) { return value; });
                                    }),
        .ConfirmGemSpend = MakeGemWindow(weak, "GemSpend"),
        .OnNotEnoughResources = MakeNotEnoughResourcesWindow(weak),
    });
}

void InstallDesign(zun::Object& base_ui, const zun::WeakObject& weak) {
    zun::ObjectPtr object = zun::CreateObject(ui::kUnitDesignModel);
    auto* design = object ? object->GetScript<ui::UnitDesign>() : nullptr;
    if (!design) {
        zun::LogError("Base: no unit design screen model");
        return;
    }
    object->SetName(kUnitDesignName);
    object->AttachTo(base_ui);
    design->Setup(ui::UnitDesignCallbacks{
        .world = MakeWorldCallbacks(weak),
        .GetPlatformLevelData = WithBase(weak, zun::DataPtr{},
                                         [](Base& found, const std::string& platform, int level) {
                                             return found.GetPlatformLevelData(platform, level);
                                         }),
        .GetModuleLevel = WithBase(weak, 1,
                                   [](Base& found, const std::string& module) {
                                       // Without the player's modules a module counts as level 1
                                       // here and as locked in the next callback, the same answers
                                       // as for a base that is gone.
                                       PlayerModules* modules = found.GetPlayerModules();
                                       return modules ? modules->GetModuleLevel(module) : 1;
                                   }),
        .IsModuleUnlocked = WithBase(weak, false,
                                     [](Base& found, const std::string& module) {
                                         PlayerModules* modules = found.GetPlayerModules();
                                         return modules && modules->IsModuleUnlocked(module);
                                     }),
        .GetGemsCostDataByUnitScheme = WithBase(weak, std::pair<int, ui::CostRows>{},
                                                [](Base& found, const UnitScheme& scheme, int quantity) {
                                                    // Without a cost manager the pair is
                                                    // value-initialized: 0 gems and no rows. The other
                                                    // cost callbacks of this screen fall back in the
                                                    // same manner, to empty rows or a duration of 0.
                                                    CostManager* costs = found.GetCostManager();
                                                    return costs ? ToPrice(
                                                                       costs->GetGemCostByUnitScheme(scheme, quantity))
                                                                 : std::pair<int, ui::CostRows>{};
                                                }),
        .GetResourceCostByUnitScheme =
            WithBase(weak, ui::CostRows{},
                     [](Base& found, const UnitScheme& scheme, int quantity) {
                         CostManager* costs = found.GetCostManager();
                         return costs ? ToRows(costs->GetResourceCostByUnitScheme(scheme, quantity)) : ui::CostRows{};
                     }),
        .GetGemCostDataByMissingResources =
            [](const ui::CostRows& missing) {
                return ToPrice(CostManager::GetGemCostByResourcesCost(ToCostList(missing)));
            },
        .GetSchemeConstructionDuration =
            WithBase(weak, 0.0,
                     [](Base& found, const UnitScheme& scheme, int quantity) {
                         CostManager* costs = found.GetCostManager();
                         return costs ? costs->GetSchemeConstructionDuration(scheme, quantity) : 0.0;
                     }),
        .GetModuleCostData = WithBase(weak, ui::CostRows{},
                                      [](Base& found, const std::string& module) {
                                          CostManager* costs = found.GetCostManager();
                                          return costs ? ToRows(costs->GetModuleCost(module)) : ui::CostRows{};
                                      }),
        .GetModuleConstructionDuration = WithBase(weak, 0.0,
                                                  [](Base& found, const std::string& module) {
                                                      CostManager* costs = found.GetCostManager();
                                                      return costs ? costs->GetModuleConstructionDuration(module) : 0.0;
                                                  }),
        .CheckIfEnoughResources = MakeResourceTest(weak),
        .SpendResources = MakeSpend(weak),
        .ConfirmGemSpend = MakeGemWindow(weak, "GemSpend"),
        .OnNotEnoughResources = MakeNotEnoughResourcesWindow(weak),
    });
}

// The full-screen bracket around a screen: the show hook, then `open`, which gives the base its input back when the
// screen has appeared.
void OpenFullScreen(Base& base, std::function<void()> open) {
    // The hook takes `open` over and may run it later, so `open` must not hold a bare reference to
    // the base or the unit; the callers capture weak pointers and look both up again. Without a
    // hook the screen opens within this call.
    if (base.Hooks().OnFullScreenMenuShow) {
        base.Hooks().OnFullScreenMenuShow(std::move(open));
    } else {
        open();
    }
}

std::function<void()> HideHook(const zun::WeakObject& weak) {
    // The empty argument means that nothing is to run once the HUD is back.
    return WithBase(weak, [](Base& found) {
        if (found.Hooks().OnFullScreenMenuHide) found.Hooks().OnFullScreenMenuHide({});
    });
}

void SetAnalyticsScreen(Base& base, std::string_view screen) {
    if (base.Hooks().SetAnalyticsScreen) base.Hooks().SetAnalyticsScreen(screen);
}

std::function<void()> GiveInputBack(const zun::WeakObject& weak) {
    // Works on the base's object alone and needs no `Base` script. It only switches the input on,
    // so it is safe to run when the input is on already.
    return [weak] {
        if (zun::ObjectPtr object = weak.lock()) object->InputSwitch().Set(true);
    };
}

// What sets one use of the shared design screen apart from another: the hovercraft, a building's
// redesign and the factory's defender each fill in one of these, and `DisplayUnitDesignMenu` does
// the rest.
struct DesignConfiguration {
    std::string interface_type;
    std::vector<std::string> options;
    // The schemes on offer. `predefined` is the one the screen starts from, and with a single
    // entry here there is no other platform to choose.
    std::vector<UnitScheme> schemes;
    UnitScheme predefined;
    // Receives the finished design and a function that confirms it. A policy that does not call
    // the function refuses the design, and `on_confirm` is then not reached.
    ui::UnitDesign::SchemeConfirmPolicy policy;
    // May be empty, in which case the screen's capacity getter is left as it is.
    std::function<double()> capacity;
    // After the screen's confirm (payment done).
    std::function<void(Base& base, const UnitScheme& scheme, bool is_instant)> on_confirm;
};

// There is one design screen for all uses, so callbacks, schemes, policy and options are set again
// on every opening, before the show hook runs. The unit is held weakly throughout: if it
// disappears before the screen comes up, nothing is displayed.
void DisplayUnitDesignMenu(Base& base, const UnitObject& unit, DesignConfiguration configuration) {
    ui::UnitDesign* design = ScreenOf<ui::UnitDesign>(base, kUnitDesignName);
    if (!design || !unit) return;
    const zun::WeakObject weak = base.GetObject()->GetPtr();
    const zun::WeakObject weak_unit = unit;
    // `on_confirm` is copied into the callable because `configuration` ends with this function,
    // while the confirm comes after it.
    design->SetOnConfirm(
        [weak, weak_unit, on_confirm = configuration.on_confirm](const UnitScheme& scheme, bool is_instant) {
            Base* found = BaseOf(weak);
            if (!found) return;
            // The screen's close has handed the HUD back already; the confirm may come later, from a gem window,
            // when another screen may have opened meanwhile, and a second hide would show the HUD over it.
            if (on_confirm) on_confirm(*found, scheme, is_instant);
        });
    design->SetOnClose(WithBase(weak, [](Base& found) {
        if (found.Hooks().OnFullScreenMenuHide) found.Hooks().OnFullScreenMenuHide({});
        SetAnalyticsScreen(found, kHomeBaseScreen);
    }));
    design->SetPredefinedScheme(configuration.predefined);
    design->SetPlatformSchemes(configuration.schemes);
    design->SetSchemeConfirmPolicy(configuration.policy);
    design->SetInterfaceType(configuration.interface_type);
    design->SetSchemeConfirmOptions(configuration.options);
    if (configuration.capacity) design->SetHovercraftCapacityGetter(configuration.capacity);
    SetAnalyticsScreen(base, kUnitDesignScreen);
    // The setup above has used the screen found at the start. This part may run later, so it finds
    // base, unit and screen again and does not rely on the earlier pointers.
    OpenFullScreen(base, [weak, weak_unit] {
        Base* found = BaseOf(weak);
        zun::ObjectPtr held_unit = weak_unit.lock();
        ui::UnitDesign* screen = found ? ScreenOf<ui::UnitDesign>(*found, kUnitDesignName) : nullptr;
        if (!screen || !held_unit) return;
        screen->DisplayMenu(held_unit, GiveInputBack(weak));
    });
}

// Null when there is no object, when the object is no unit, or when the unit has no platform, so
// callers test once for all three. Keep the shared pointer while using a service taken from the
// platform, since the service comes as a bare pointer.
std::shared_ptr<IPlatform> PlatformOf(const UnitObject& unit) {
    Unit* found = unit ? GetUnit(unit) : nullptr;
    return found ? found->GetPlatform() : nullptr;
}

void StartPlatformUpgrading(Base& base, const UnitObject& unit) {
    std::shared_ptr<IPlatform> platform = PlatformOf(unit);
    auto* upgrading = platform ? platform->GetService<Service_Upgrading>() : nullptr;
    if (!upgrading) return;
    const zun::WeakObject weak = base.GetObject()->GetPtr();
    const zun::WeakObject weak_unit = unit;
    // Set before `Start`, so that a finish cannot come before anyone listens. The time is passed
    // on when the service gives one; an instant upgrade broadcasts the same event without a time.
    upgrading->SetOnFinish([weak, weak_unit](std::optional<ProcessTime> finish_time) {
        Base* found = BaseOf(weak);
        zun::ObjectPtr held = weak_unit.lock();
        if (!found || !held) return;
        found->GetSystems().Broadcast(UnitUpgradeFinished{
            held, finish_time ? std::optional<TimeStamp>(static_cast<TimeStamp>(*finish_time)) : std::nullopt});
    });
    // A fresh upgrade is announced with the unit alone, before the service starts and saves its start time.
    base.GetSystems().Broadcast(UnitUpgradeStarted{unit, std::nullopt});
    if (Unit* held = GetUnit(unit)) zun::Log("Unit upgrade started " + held->GetNameToDisplay());
    upgrading->Start();
}

// Takes one of three ways: an instant upgrade, a timed one when nothing else is being built, or a
// timed one behind a gem window when something is. `declined` is called when the unit or its
// platform is gone, so that the menu gets an answer then too.
void OnUpgradeDecision(Base& base, const UnitObject& unit, const ui::UpgradeDecision& decision) {
    std::shared_ptr<IPlatform> platform = PlatformOf(unit);
    Unit* held = unit ? GetUnit(unit) : nullptr;
    if (!platform || !held) {
        if (decision.declined) decision.declined();
        return;
    }
    if (decision.is_instant) {
        // The approval, which settles the payment, comes before the level changes. A platform at
        // level 3 is then raised straight to level 4 without its upgrading service, which is why
        // the finish is broadcast here, and the save comes last so that the record holds the new
        // level.
        if (decision.on_upgrade_approved) decision.on_upgrade_approved();
        const std::string name = platform->GetName();
        held->UpgradePlatformLevel(platform->GetLevel() + 1);
        base.GetSystems().Broadcast(UnitUpgradeFinished{unit, std::nullopt});
        base.SaveUnitIfSavingEnabled(unit);
        zun::Log("Unit upgraded at once " + name);
        return;
    }
    const zun::WeakObject weak = base.GetObject()->GetPtr();
    const zun::WeakObject weak_unit = unit;
    // Alone, the upgrade starts before its resources are spent; after the gems of a second process the resources go
    // first, and the upgrade starts once all is paid.
    auto try_start_upgrade = [weak, weak_unit, on_upgrade_approved = decision.on_upgrade_approved,
                              declined = decision.declined](bool paid_first) {
        // This runs at once or much later from the gem window, so base and unit are looked up
        // again. If either is gone, the decision is declined and neither the approval nor the
        // upgrade happens.
        Base* found = BaseOf(weak);
        zun::ObjectPtr target = weak_unit.lock();
        if (!found || !target) {
            if (declined) declined();
            return;
        }
        if (paid_first && on_upgrade_approved) on_upgrade_approved();
        StartPlatformUpgrading(*found, target);
        if (!paid_first && on_upgrade_approved) on_upgrade_approved();
    };
    // A single construction or upgrade costs no extra gems. When one is already running, the next
    // has to be paid for in the window below.
    if (!construction::IsConstructionOrUpgradeRunning(base)) {
        try_start_upgrade(false);
        return;
    }
    auto menus = std::make_shared<BaseMenus>(base);
    // Confirming starts the upgrade with `paid_first` set, and the window also receives `declined`
    // for the other outcome. The purchase names the level to be reached: for a platform at level 3
    // it says 4.
    menus->ShowConfirmGemSpendWindow(
        "ProcessRunning", CostManager::GetGemCostOfAdditionalUpgrade(),
        [try_start_upgrade] { try_start_upgrade(true); }, decision.declined, {},
        ui::GemPurchase{.item = platform->GetName(), .level = platform->GetLevel() + 1});
}

}  // namespace

// Needs the base's UI child to be there already; without it nothing is installed and the buttons
// open nothing. Each call makes and attaches new screens, so it belongs at one place in the base's
// setup.
void Install(Base& base) {
    zun::ObjectPtr base_ui = base.GetObject()->GetChild(Base::kBaseUI);
    if (!base_ui) return;
    const zun::WeakObject weak = base.GetObject()->GetPtr();
    InstallDesign(*base_ui, weak);
    InstallInfoMenu(*base_ui, weak);
    InstallUpgradeMenu(*base_ui, weak);
}

// Returns whether the name is one of the five handled here, not whether a screen opened:
// "UpgradeUnitUI" on a unit without a platform opens nothing and still gives true. For other
// names, such as "RollingUI", it gives false and leaves them to the caller.
bool OnUnitMenuButton(Base& base, std::string_view button, const UnitObject& unit) {
    if (button == "InfoButton") {
        DisplayUnitInfoMenu(base, unit);
    } else if (button == "UpgradeUnitUI") {
        DisplayUnitUpgradeMenu(base, unit);
    } else if (button == "UnitDesignUI") {
        OnUnitDesignUIButtonClick(base, unit);
    } else if (button == "HovercraftUnitScheme") {
        OnHovercraftUnitSchemeButtonClick(base, unit);
    } else if (button == "DefensiveUnitScheme") {
        OnDefensiveUnitSchemeButtonClick(base, unit);
    } else {
        return false;
    }
    return true;
}

void DisplayUnitInfoMenu(Base& base, const UnitObject& unit) {
    // Tested before the show hook, so that the HUD is not hidden for a screen that cannot open. No
    // platform is asked for, unlike in the upgrade menu, so units made from a prebuilt model can
    // be shown as well.
    if (!ScreenOf<ui::UnitInfoMenu>(base, kUnitInfoMenuName) || !unit) return;
    const zun::WeakObject weak = base.GetObject()->GetPtr();
    const zun::WeakObject weak_unit = unit;
    OpenFullScreen(base, [weak, weak_unit] {
        Base* found = BaseOf(weak);
        zun::ObjectPtr held = weak_unit.lock();
        auto* menu = found ? ScreenOf<ui::UnitInfoMenu>(*found, kUnitInfoMenuName) : nullptr;
        if (menu && held) menu->DisplayMenu(held, HideHook(weak), GiveInputBack(weak));
    });
}

void DisplayUnitUpgradeMenu(Base& base, const UnitObject& unit) {
    // A unit without a platform has no level to raise, so the menu stays closed and the HUD is
    // left alone.
    if (!ScreenOf<ui::UnitUpgradeMenu>(base, kUnitUpgradeMenuName) || !PlatformOf(unit)) return;
    const zun::WeakObject weak = base.GetObject()->GetPtr();
    const zun::WeakObject weak_unit = unit;
    OpenFullScreen(base, [weak, weak_unit] {
        Base* found = BaseOf(weak);
        zun::ObjectPtr held = weak_unit.lock();
        auto* menu = found ? ScreenOf<ui::UnitUpgradeMenu>(*found, kUnitUpgradeMenuName) : nullptr;
        if (!menu || !held) return;
        // The decision may arrive when the base or the unit is gone. It is then declined, so that
        // the menu is not left without an answer.
        auto on_confirm = [weak, weak_unit](const ui::UpgradeDecision& decision) {
            Base* base_now = BaseOf(weak);
            zun::ObjectPtr target = weak_unit.lock();
            if (!base_now || !target) {
                if (decision.declined) decision.declined();
                return;
            }
            // No hide here: the menu's close has handed the HUD back (see the design screen's confirm).
            OnUpgradeDecision(*base_now, target, decision);
            PlayAudio(kConstructionSound);
        };
        menu->DisplayMenu(held, on_confirm, HideHook(weak), GiveInputBack(weak));
    });
}

void OnHovercraftUnitSchemeButtonClick(Base& base, const UnitObject& hovercraft) {
    Unit* held = hovercraft ? GetUnit(hovercraft) : nullptr;
    std::shared_ptr<Service_AttackUnitProduction> production =
        held ? held->GetService<Service_AttackUnitProduction>() : nullptr;
    if (!production) return;
    // With no design yet the platform stays unset and the modules are empty. No platform in the
    // list below then matches, and each one is offered bare.
    UnitScheme predefined = production->GetCurrentScheme().value_or(UnitScheme{.platform = std::nullopt});
    if (!production->GetCurrentScheme()) predefined.modules.clear();
    predefined.predefined = true;
    std::vector<UnitScheme> schemes;
    zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel(kAttackUnitsPlatformsModel);
    PlayerAttackPlatform* platforms = base.GetPlayerAttackPlatforms();
    for (const std::string& name : model ? model->GetData()->GetValueArray("Platforms") : std::vector<std::string>{}) {
        // The current design takes the place of its platform in the model's order and keeps its
        // own modules and level. With platforms A, B and C and a current design on B, the list is
        // a bare A, B as designed and a bare C, where the bare ones have the player's level for
        // them, or 1 when that is not available.
        if (predefined.platform && *predefined.platform == name) {
            schemes.push_back(predefined);
            continue;
        }
        schemes.push_back(UnitScheme{.platform = name, .level = platforms ? platforms->GetPlatformLevel(name) : 1});
    }
    const zun::WeakObject weak_unit = hovercraft;
    DisplayUnitDesignMenu(base, hovercraft,
                          DesignConfiguration{
                              .interface_type = ui::kGarageInterface,
                              .options = {"Instant", "Timed"},
                              .schemes = std::move(schemes),
                              .predefined = predefined,
                              .policy =
                                  [predefined](const UnitScheme& designed, std::function<void()> confirm) {
                                      // An unchanged design is not confirmed: confirming leads to
                                      // `Start` on the production service, and nothing would be
                                      // different afterwards.
                                      if (!IsSchemesEquals(predefined, designed)) confirm();
                                  },
                              .capacity = [weak_unit]() -> double {
                                  // The capacity is read from the service on each request, so the
                                  // screen sees its present value. It is 0 once the unit or the
                                  // service is gone.
                                  zun::ObjectPtr object = weak_unit.lock();
                                  Unit* unit = object ? GetUnit(object) : nullptr;
                                  auto service = unit ? unit->GetService<Service_AttackUnitProduction>() : nullptr;
                                  return service ? service->GetCapacity() : 0;
                              },
                              .on_confirm =
                                  [weak_unit](Base& found, const UnitScheme& scheme, bool is_instant) {
                                      zun::ObjectPtr object = weak_unit.lock();
                                      Unit* unit = object ? GetUnit(object) : nullptr;
                                      auto service = unit ? unit->GetService<Service_AttackUnitProduction>() : nullptr;
                                      if (!service) return;
                                      UnitScheme design = scheme;
                                      // The mark tells the screen which scheme it started from and
                                      // has no place in a design that is produced and saved.
                                      design.predefined.reset();
                                      // An instant order is a normal start that is finished at
                                      // once, so both kinds go through the same service. The save
                                      // follows both calls and records the state they leave
                                      // behind.
                                      service->Start(design);
                                      if (is_instant) service->Finish();
                                      found.SaveUnitIfSavingEnabled(object);
                                      zun::Log("Hovercraft production started " + design.platform.value_or(""));
                                  },
                          });
}

namespace {

// The unit-design screen on this one building: world-space, instant or timed, a policy that always confirms.
void PrepareUnitDesignMenu(Base& base, const UnitObject& building, const UnitScheme& predefined,
                           std::function<void(Base& base, const UnitScheme& scheme, bool is_instant)> on_confirm) {
    // The building's own scheme is the only one offered, so its platform cannot be exchanged.
    // `ApplyBuildingRedesign` relies on that: it replaces modules and leaves the platform as it
    // is.
    DisplayUnitDesignMenu(base, building,
                          DesignConfiguration{
                              .interface_type = ui::kWorldSpaceInterface,
                              .options = {"Instant", "Timed"},
                              .schemes = {predefined},
                              .predefined = predefined,
                              .policy = [](const UnitScheme&, std::function<void()> confirm_sheme) { confirm_sheme(); },
                              .capacity = {},
                              .on_confirm = std::move(on_confirm),
                          });
}

}  // namespace

void OnUnitDesignUIButtonClick(Base& base, const UnitObject& building) {
    Unit* held = building ? GetUnit(building) : nullptr;
    std::optional<UnitScheme> current = held ? GetUnitScheme(*held) : std::nullopt;
    // A unit that yields no scheme has nothing to redesign, and the screen does not open.
    if (!current) return;
    UnitScheme predefined = *current;
    predefined.predefined = true;
    const zun::WeakObject weak_unit = building;
    PrepareUnitDesignMenu(base, building, predefined,
                          [weak_unit](Base& found, const UnitScheme& scheme, bool is_instant) {
                              if (zun::ObjectPtr object = weak_unit.lock())
                                  ApplyBuildingRedesign(found, object, scheme, is_instant);
                          });
}

// The design is for the unit that the factory produces, not for the factory itself, so it comes
// from the production service and goes back there. With "Production" as the single option there is
// no choice between instant and timed, and the confirm ignores that flag.
void OnDefensiveUnitSchemeButtonClick(Base& base, const UnitObject& factory) {
    Unit* held = factory ? GetUnit(factory) : nullptr;
    std::shared_ptr<Service_DefensiveUnitProduction> production =
        held ? held->GetService<Service_DefensiveUnitProduction>() : nullptr;
    if (!production) return;
    UnitScheme predefined = production->GetUnitScheme();
    predefined.predefined = true;
    const zun::WeakObject weak_unit = factory;
    DisplayUnitDesignMenu(base, factory,
                          DesignConfiguration{
                              .interface_type = ui::kGarageInterface,
                              .options = {"Production"},
                              .schemes = {predefined},
                              .predefined = predefined,
                              .policy = [](const UnitScheme&, std::function<void()> confirm_sheme) { confirm_sheme(); },
                              .capacity = {},
                              .on_confirm =
                                  [weak_unit](Base& found, const UnitScheme& scheme, bool) {
                                      zun::ObjectPtr object = weak_unit.lock();
                                      Unit* unit = object ? GetUnit(object) : nullptr;
                                      auto service =
                                          unit ? unit->GetService<Service_DefensiveUnitProduction>() : nullptr;
                                      if (!service) return;
                                      UnitScheme design = scheme;
                                      design.predefined.reset();
                                      // Only replaces the scheme held by the service; unlike the
                                      // hovercraft's confirm, it starts and finishes nothing here.
                                      service->SetUnitScheme(design);
                                      found.SaveUnitIfSavingEnabled(object);
                                      zun::Log("Factory defender set " + design.platform.value_or(""));
                                  },
                          });
}

void ApplyBuildingRedesign(Base& base, const UnitObject& building, const UnitScheme& scheme, bool is_instant) {
    Unit* held = building ? GetUnit(building) : nullptr;
    // Copied before any module is touched. Once the new modules are mounted the unit would yield
    // the new design, and the scheme that a cancel returns to would be lost.
    std::optional<UnitScheme> current = held ? GetUnitScheme(*held) : std::nullopt;
    if (!current) return;
    // A design confirmed as it stood changes nothing, but the unit is saved all the same.
    if (IsSchemesEquals(*current, scheme)) {
        base.SaveUnitIfSavingEnabled(building);
        return;
    }
    // The old modules all go before the first new one is mounted, so that each mount point is
    // free: a point that changes from module A to module B would otherwise still be taken.
    UnmountModulesFromUnit(*held);
    PlayerModules* modules = base.GetPlayerModules();
    MountModulesOnUnit(*held, scheme.modules,
                       [modules](const std::string& module) { return modules ? modules->GetModuleLevel(module) : 1; });
    std::shared_ptr<IPlatform> platform = held->GetPlatform();
    auto* construction = platform ? platform->GetService<Service_Construction>() : nullptr;
    // An instant redesign, or a platform without a construction service, skips the timed part: the
    // new modules are mounted already and only the save remains.
    if (!is_instant && construction) {
        // The rebuild takes the time of every module of the new design, kept ones too, but not the platform's: a
        // resumed rebuild is timed the same way. A cancel brings the old modules back.
        UnitScheme modules_only = scheme;
        modules_only.platform.reset();
        modules_only.predefined.reset();
        construction->SetConstructionScheme(modules_only);
        // The previous scheme keeps its platform, in contrast to the construction scheme above,
        // and loses only the mark that the screen uses.
        UnitScheme previous = *current;
        previous.predefined.reset();
        construction->SetPreviousScheme(previous);
        // A rebuild is no new building: it announces nothing, and once done its new modules turn idly.
        PlayAudio(kConstructionSound);
        zun::WeakObject weak_building = building;
        // Set before `Start`, so that the finish finds it. The building is held weakly, because
        // the service that keeps this callback is part of the building.
        construction->SetOnFinish([weak_building](std::optional<ProcessTime>) {
            zun::ObjectPtr held_building = weak_building.lock();
            Unit* rebuilt = held_building ? GetUnit(held_building) : nullptr;
            if (!rebuilt) return;
            BaseScenery::StartUnitModulesRotation(*rebuilt);
            zun::Log("Unit rebuilt " + rebuilt->GetNameToDisplay());
        });
        construction->Start();
    }
    // Comes after `Start`, so the record is written from a unit whose rebuild is already running,
    // with its previous scheme in place.
    base.SaveUnitIfSavingEnabled(building);
    zun::Log("Unit redesigned " + held->GetNameToDisplay());
}

}  // namespace game::unit_screens
