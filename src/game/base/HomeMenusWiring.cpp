/*
 * Connects the base with its full-screen menus by giving each menu a set of callbacks and the base
 * a set of slots that open the menus. Install does this once; after that a slot call goes through
 * AfterFullScreenMenuShow to the menu, and closing the menu goes through FullScreenMenuHidden, so
 * the two calls have to stay paired. The callbacks hold the base weakly and find it again at each
 * call, falling back to a harmless answer when it is gone. The island menu's callbacks also start
 * the staging that shows a placed or replaced island.
 */
#include "game/base/HomeMenusWiring.h"

#include "game/base/Base.h"
#include "game/base/BaseUnits.h"
#include "game/base/IslandStaging.h"
#include "game/base/MenuCosts.h"
#include "game/base/WithBase.h"
#include "game/common/Camera.h"
#include "game/common/SceneUtilities.h"
#include "game/common/Sounds.h"
#include "game/common/WarningMessages.h"
#include "game/ui/dailyreward/DailyReward.h"
#include "game/ui/islands/IslandRolling.h"
#include "game/ui/modules/ModulesMenu.h"
#include "game/ui/shop/ShopMenu.h"
#include "game/ui/workshop/WorkshopUpgradeMenu.h"
#include "game/units/services/AttackUnitUpgrading.h"
#include "game/units/services/IslandsProvider.h"
#include "game/world/entity/Unit.h"
#include "game/world/grid/IslandManager.h"
#include "toolbox/Assertions.h"
#include "zun/core/Log.h"

namespace game::home_menus {

namespace {

// The menu is looked up by path at each opening, so no pointer to it is kept between openings.
ui::ShopMenu* ShopOf(Base& base) {
    zun::ObjectPtr menu = base.GetObject()->GetChild(std::string(Base::kBaseUI) + "->ShopMenu");
    return menu ? menu->GetScript<ui::ShopMenu>() : nullptr;
}

// The camera's pans onto the engineer's building and back.
constexpr double kEngineerPanTime = 0.7;
constexpr double kEngineerScale = 2.7;

zun::ObjectPtr ModulesMenuObject(Base& base) {
    return base.GetObject()->GetChild(std::string(Base::kBaseUI) + "->ModulesMenu");
}

// Carries on_finish through in either case: without a camera or a unit it is called at once, so
// that a menu waiting for the pan still opens.
void PanOnto(Base& base, const UnitObject& unit, double scale, std::function<void()> on_finish) {
    Camera* camera = base.GetCamera();
    if (!camera || !unit) {
        if (on_finish) on_finish();
        return;
    }
    zun::Object& camera_object = *camera->GetObject();
    // The offset from the camera object is divided by the scale the camera has now, not by the
    // scale it is going to. A unit 270 to the right of the camera object at a current scale of 2
    // gives a target x of 135.
    const zun::Vector target = (unit->GetGlobalPosition() - camera_object.GetPosition()) / camera_object.GetScale().x;
    camera->PanTo(target, zun::Scale{scale, scale}, kEngineerPanTime, Camera::PanEasing::Quadratic,
                  Camera::PanAcceleration::InOut, std::move(on_finish));
}

ui::ModulesMenuCallbacks ModulesMenuCallbacksOf(const zun::WeakObject& weak) {
    // The name is kept as a view inside the returned callback, so holding may only be given text
    // that outlives the menu, such as the literals below.
    auto holding = [weak](std::string_view name) {
        return WithBase(weak, zun::DataPtr{}, [name](Base& base) {
            const OwnerAttributes& attributes = base.GetAttributesManager();
            // Get is a function that may be unset; the menu then receives null data, just as it
            // does when the base is gone.
            return attributes.Get ? attributes.Get(name) : nullptr;
        });
    };
    // The second argument of WithBase is the answer for a base that no longer exists. For the
    // resource check it is "not enough", so a menu that outlives its base cannot go on to a
    // purchase.
    return {
        .CheckIfEnoughResources = WithBase(weak, ui::BuildResourceCheck{.enough = false}, CheckForMenu),
        .SpendResources = WithBase(weak, SpendForMenu),
        .GetGemCostDataByMissingResources =
            [](const ui::BuildCostList& missing) {
                // Each missing resource is rounded up to whole gems on its own before the sum. Two
                // shortages worth 1.2 and 1.3 gems therefore cost 2 + 2 = 4, not 3.
                return static_cast<double>(CostManager::GetGemCostByResourcesCost(ToCostList(missing)).gems);
            },
        .GetPlayerVehiclesData = holding("AttackPlatforms"),
        .GetPlayerModulesData = holding("Modules"),
        .GetGameVehiclesData =
            WithBase(weak, zun::DataPtr{}, [](Base& base) { return base.GetLevelTables().platform_levels; }),
        .GetGameModulesData =
            WithBase(weak, zun::DataPtr{}, [](Base& base) { return base.GetLevelTables().module_levels; }),
        .SetPlayerAttribute = WithBase(weak,
                                       [](Base& base, const std::string& element, const zun::DataPtr& data) {
                                           const OwnerAttributes& attributes = base.GetAttributesManager();
                                           if (attributes.Set) attributes.Set(element, data);
                                       }),
    };
}

// The engineer's button: the full-screen bracket, a pan onto the building, then the menu; closing hides it, ends the
// bracket and pans back.
void DisplayModulesMenu(const zun::WeakObject& weak, const UnitObject& unit) {
    Base* base = nullptr;
    if (zun::ObjectPtr object = weak.lock()) base = Base::Of(*object);
    if (!base) return;
    // The building may be removed while the menu is open, so it is held weakly as well, and
    // PanOnto accepts the null that results.
    zun::WeakObject weak_unit = unit;
    auto open = [weak, weak_unit] {
        zun::ObjectPtr object = weak.lock();
        Base* held = object ? Base::Of(*object) : nullptr;
        if (!held) return;
        // The menu is shown from the end of the pan, not beside it. Base and menu are looked up
        // afresh there, since either may have gone while the camera moved.
        PanOnto(*held, weak_unit.lock(), kEngineerScale, [weak, weak_unit] {
            zun::ObjectPtr object = weak.lock();
            Base* found = object ? Base::Of(*object) : nullptr;
            zun::ObjectPtr menu_object = found ? ModulesMenuObject(*found) : nullptr;
            auto* menu = menu_object ? menu_object->GetScript<ui::ModulesMenu>() : nullptr;
            if (!menu) return;
            SetVisible(std::vector<zun::ObjectPtr>{menu_object}, true);
            // Turns the base's input back on, which the full-screen bracket takes away; the menu
            // hangs under the base and would get no input without it.
            menu->DisplayMenu([weak] {
                if (zun::ObjectPtr base_object = weak.lock()) base_object->InputSwitch().Set(true);
            });
            zun::WeakObject weak_menu = menu_object;
            menu->SetOnclose([weak, weak_unit, weak_menu] {
                // The menu is hidden before the base is looked up, so it disappears even when
                // there is no base left to end the bracket on.
                if (zun::ObjectPtr held_menu = weak_menu.lock())
                    SetVisible(std::vector<zun::ObjectPtr>{held_menu}, false);
                zun::ObjectPtr base_object = weak.lock();
                Base* closing = base_object ? Base::Of(*base_object) : nullptr;
                if (!closing) return;
                FullScreenMenuHidden(*closing);
                // Scale 1 is the zoom the camera returns to, still centred on the engineer's
                // building.
                PanOnto(*closing, weak_unit.lock(), 1, {});
            });
        });
    };
    AfterFullScreenMenuShow(*base, open);
}

// The island screen's adding and replacing, with their staging on the base.
void LoadIsland(Base& base, const std::string& setting) {
    IslandManager* islands = base.GetIslandManager();
    std::optional<IslandManager::PlacedIsland> placed =
        islands ? islands->PlaceIslandToRandomPosition(setting) : std::nullopt;
    // Without an island manager or a free place there is nothing to stage, and the base stays as
    // it is.
    if (!placed) return;
    IslandStagingCallbacks staging = base.GetIslandStagingCallbacks();
    // The existing hook is copied out before the field is overwritten, so that the new hook can
    // still call it. Only this local copy of the callbacks changes.
    auto attach = staging.AttachToBaseCamera;
    staging.AttachToBaseCamera = [attach](const zun::ObjectPtr& object) {
        PlayAudio(IslandStaging::kAttachSound);
        if (attach) attach(object);
    };
    IslandStaging::LoadIslandAnimation(placed->island, staging);
}

// The grid is changed first and the animation plays afterwards: ReplaceIsland has already swapped
// the units when the staging starts, so the old ones are shown from the records collected here.
void ReplaceIsland(Base& base, const std::string& setting) {
    IslandManager* islands = base.GetIslandManager();
    std::optional<IslandManager::Replacement> replacement = islands ? islands->ReplaceIsland(setting) : std::nullopt;
    if (!replacement) return;
    std::vector<StagedRemoval> removed;
    for (std::size_t k = 0; k < replacement->removed.size(); ++k) {
        // The lists removed and removed_positions run in parallel, so index k must mean the same
        // unit in both. A unit without a script or a grid element still gets a record, with an
        // empty path.
        Unit* unit = GetUnit(replacement->removed[k]);
        zun::ObjectPtr element = unit ? unit->GetChildWithGridElementComponent() : nullptr;
        removed.push_back({element ? element->GetModelPath() : "", replacement->removed_positions[k],
                           unit ? unit->GetCategory() : std::nullopt});
    }
    std::vector<StagedTransit> transit;
    for (const auto& building : replacement->transit) transit.push_back({building.path, building.position});
    // The same callbacks serve both halves: the removal gets them now, and the loading of the new
    // island gets a copy when the removal has finished.
    IslandStagingCallbacks staging = base.GetIslandStagingCallbacks();
    UnitObject island = replacement->island;
    IslandStaging::RemoveIslandAnimation(island, removed, transit, staging,
                                         [island, staging] { IslandStaging::LoadIslandAnimation(island, staging); });
}

int ProvidedIslandsLimit(Base& base) {
    std::vector<UnitObject> providers = base.GetUnits().GetUnitsByService(Service_IslandsProvider::kName);
    // The limit is read from one provider only, so a second one would not add to it. With no
    // provider the limit is 0.
    toolbox::Assert(providers.size() == 1, "A base needs exactly one islands provider");
    Unit* unit = providers.empty() ? nullptr : GetUnit(providers.front());
    auto service = unit ? unit->GetService<Service_IslandsProvider>() : nullptr;
    return service ? service->GetProvidedIslandsLimit() : 0;
}

ui::IslandRollingCallbacks IslandRollingCallbacksOf(const zun::WeakObject& weak) {
    // Closing is wired here once, at setup, whereas the engineer's and the workshop's menus
    // receive their close handlers at each opening.
    return {
        .GetGrid = WithBase(weak, static_cast<Grid*>(nullptr), [](Base& base) { return base.GetGridScript(); }),
        .OnClose = WithBase(weak, [](Base& base) { FullScreenMenuHidden(base); }),
        .LoadIsland = WithBase(weak, LoadIsland),
        .GetIslandsQuantity = WithBase(weak, 0,
                                       [](Base& base) {
                                           IslandManager* islands = base.GetIslandManager();
                                           return islands ? islands->GetIslandsQuantity() : 0;
                                       }),
        .ReplaceIsland = WithBase(weak, ReplaceIsland),
        .AddWarning = WithBase(weak,
                               [](Base& base, const std::string& message) {
                                   // The warning is put on the base's own UI object, so nothing is
                                   // shown when that child is absent.
                                   if (zun::ObjectPtr screen = base.GetObject()->GetChild(Base::kBaseUI))
                                       AddWarningMessageAndShiftToTop(message, *screen);
                               }),
        .GetProvidedIslandsLimit = WithBase(weak, 0, ProvidedIslandsLimit),
    };
}

void DisplayIslandRollingMenu(const zun::WeakObject& weak) {
    zun::ObjectPtr object = weak.lock();
    Base* base = object ? Base::Of(*object) : nullptr;
    if (!base) return;
    // The screen is looked up inside the callback, after the bracket has begun, and not when the
    // slot is called.
    auto open = [weak] {
        zun::ObjectPtr held = weak.lock();
        zun::ObjectPtr screen = held ? held->GetChild(std::string(Base::kBaseUI) + "->IslandRolling") : nullptr;
        auto* rolling = screen ? screen->GetScript<ui::IslandRolling>() : nullptr;
        if (!rolling) return;
        rolling->DisplayMenu([weak] {
            if (zun::ObjectPtr base_object = weak.lock()) base_object->InputSwitch().Set(true);
        });
    };
    AfterFullScreenMenuShow(*base, open);
}

ui::WorkshopMenuCallbacks WorkshopMenuCallbacksOf(const zun::WeakObject& weak) {
    return {
        .CheckIfEnoughResources = WithBase(weak, ui::BuildResourceCheck{.enough = false}, CheckForMenu),
        .SpendResources = WithBase(weak, SpendForMenu),
        .GetPlayerVehiclesData = WithBase(weak, zun::DataPtr{},
                                          [](Base& base) {
                                              const OwnerAttributes& attributes = base.GetAttributesManager();
                                              return attributes.Get ? attributes.Get("AttackPlatforms") : nullptr;
                                          }),
        .GetGameVehiclesData =
            WithBase(weak, zun::DataPtr{}, [](Base& base) { return base.GetLevelTables().platform_levels; }),
        .FindAttackUnitUpgrading = WithBase(
            weak, static_cast<Service_AttackUnitUpgrading*>(nullptr),
            [](Base& base) -> Service_AttackUnitUpgrading* {
                // Returns the first such service in the order of the unit list. The pointer is
                // borrowed and does not keep the service alive, so the menu should ask again
                // instead of storing it.
                for (const UnitObject& unit : base.GetUnits().GetUnitsByService(Service_AttackUnitUpgrading::kName)) {
                    Unit* found = GetUnit(unit);
                    if (auto service = found ? found->GetService<Service_AttackUnitUpgrading>() : nullptr)
                        return service.get();
                }
                return nullptr;
            }),
    };
}

// The workshop's button: the full-screen bracket and the menu that comes with the base scene; closing hides it.
void DisplayWorkshopMenu(const zun::WeakObject& weak) {
    zun::ObjectPtr object = weak.lock();
    Base* base = object ? Base::Of(*object) : nullptr;
    zun::ObjectPtr menu_object =
        object ? object->GetChild(std::string(Base::kBaseUI) + "->WorkshopUpgradeMenu") : nullptr;
    auto* menu = menu_object ? menu_object->GetScript<ui::WorkshopUpgradeMenu>() : nullptr;
    // The menu is checked before the bracket begins; a base without this menu would otherwise lose
    // its input with no screen to close.
    if (!base || !menu) return;
    zun::WeakObject weak_menu = menu_object;
    auto open = [weak, weak_menu] {
        zun::ObjectPtr held = weak_menu.lock();
        auto* shown = held ? held->GetScript<ui::WorkshopUpgradeMenu>() : nullptr;
        if (!shown) return;
        SetVisible(std::vector<zun::ObjectPtr>{held}, true);
        // The first callback gives the base its input back. The second runs at closing and hides
        // the menu first, then ends the bracket if the base still exists.
        shown->Open(
            [weak] {
                if (zun::ObjectPtr base_object = weak.lock()) base_object->InputSwitch().Set(true);
            },
            [weak, weak_menu] {
                if (zun::ObjectPtr hidden = weak_menu.lock()) SetVisible(std::vector<zun::ObjectPtr>{hidden}, false);
                zun::ObjectPtr base_object = weak.lock();
                Base* closing = base_object ? Base::Of(*base_object) : nullptr;
                if (closing) FullScreenMenuHidden(*closing);
            });
    };
    AfterFullScreenMenuShow(*base, open);
}

// A missing model is logged and gives null, so Install leaves out that one menu and goes on with
// the rest.
zun::ObjectPtr Make(const char* model_path) {
    zun::ObjectPtr menu = zun::CreateObject(model_path);
    if (!menu) zun::LogError(std::string("Base: no menu model ") + model_path);
    return menu;
}

}  // namespace

// Needs the base's UI child to exist already; without it no menu is made and no slot is filled.
void Install(Base& base) {
    zun::Object& base_object = *base.GetObject();
    zun::ObjectPtr base_ui = base_object.GetChild(Base::kBaseUI);
    if (!base_ui) return;
    // The slots belong to the base and the menus hang below it, so a strong pointer in their
    // callbacks would make the base keep itself alive.
    const zun::WeakObject weak = base_object.GetPtr();

    if (zun::ObjectPtr shop = Make(ui::ShopMenu::kModelPath)) {
        if (auto* menu = shop->GetScript<ui::ShopMenu>()) {
            // The value from the shop is added as a signed change to the "Gem" amount, so a pack
            // of 80 raises 20 gems to 100.
            menu->Setup(WithBase(weak, [](Base& found, double value) { found.ChangeResourceAmmountBy("Gem", value); }));
            menu->SetOnClose(WithBase(weak, [](Base& found) { FullScreenMenuHidden(found); }));
        }
        shop->AttachTo(*base_ui);
    }
    // The slot is filled even when the shop could not be made; the opening then ends at the null
    // check on the menu.
    base.GetSlots().DisplayShopMenu = WithBase(weak, [weak](Base& found) {
        auto open = [weak] {
            zun::ObjectPtr object = weak.lock();
            Base* held = object ? Base::Of(*object) : nullptr;
            ui::ShopMenu* shown = held ? ShopOf(*held) : nullptr;
            if (!shown) return;
            // The show hook takes the base's input away; the shop lives under the base and needs it.
            object->InputSwitch().Set(true);
            shown->DisplayMenu({});
        };
        AfterFullScreenMenuShow(found, open);
    });

    if (zun::ObjectPtr modules = Make(ui::ModulesMenu::kModelPath)) {
        // Setup comes before attaching, so the menu has its callbacks by the time it joins the
        // base's tree.
        if (auto* menu = modules->GetScript<ui::ModulesMenu>()) menu->Setup(ModulesMenuCallbacksOf(weak));
        modules->AttachTo(*base_ui);
    }
    base.GetSlots().DisplayModulesMenu = [weak](const UnitObject& unit) { DisplayModulesMenu(weak, unit); };

    if (zun::ObjectPtr rolling = Make(ui::IslandRolling::kModelPath)) {
        if (auto* screen = rolling->GetScript<ui::IslandRolling>()) screen->Setup(IslandRollingCallbacksOf(weak));
        rolling->AttachTo(*base_ui);
    }
    base.GetSlots().DisplayIslandRollingMenu = [weak] { DisplayIslandRollingMenu(weak); };

    // This menu is already part of the base scene, so it is found by name and only set up, neither
    // created nor attached.
    if (zun::ObjectPtr workshop = base_ui->GetChild("WorkshopUpgradeMenu")) {
        if (auto* menu = workshop->GetScript<ui::WorkshopUpgradeMenu>()) menu->Setup(WorkshopMenuCallbacksOf(weak));
    }
    base.GetSlots().DisplayWorkshopMenu = [weak](const UnitObject&) { DisplayWorkshopMenu(weak); };

    // Neither callbacks nor a slot are given here, because the base does not open this window.
    if (zun::ObjectPtr daily = Make(ui::DailyReward::kModelPath)) daily->AttachTo(*base_ui);
}

}  // namespace game::home_menus
