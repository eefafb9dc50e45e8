// The battle mode's screens over the interface: the battle panel under "BaseUI", the end-of-battle screen and the
// chest window, opened through the lobby's modal hook and paid into the home base's module holdings.
#include <memory>
#include <string>

#include "game/base/Base.h"
#include "game/base/BattleModeSetup.h"
#include "game/battle/BattleMode.h"
#include "game/ui/battle/BattlePanel.h"
#include "game/ui/battle/ChestRewardWindow.h"
#include "game/ui/battle/EndBattleScreen.h"
#include "zun/core/Log.h"

namespace game {

namespace {

// The panel is looked up by its path on each call instead of being kept, so a panel that is not
// there, or an object without the panel script, comes back as null and callers have to test for
// it.
ui::BattlePanel* PanelOf(Base& base) {
    zun::ObjectPtr panel = base.GetObject()->GetChild(std::string(Base::kBaseUI) + "->" + ui::kBattlePanelName);
    return panel ? panel->GetScript<ui::BattlePanel>() : nullptr;
}

// Null when the object carries no such script. The per-screen callbacks below dereference the
// result untested, so they may be given only objects that CreateEndBattleScreen has returned.
ui::EndBattleScreen* ScreenOf(zun::Object& screen) {
    return screen.GetScript<ui::EndBattleScreen>();
}

// Cards drawn from the chest go into the home base's holdings; a locked module is unlocked by its first cards.
ui::ChestRewardCallbacks MakeChestCallbacks(const std::function<Base*()>& home) {
    // Each callback holds a getter and asks it for the base when it is called, so each also has an
    // answer for a base that is gone: null data, nothing done, 0 cards, or no maximum.
    return ui::ChestRewardCallbacks{
        .GetModules = [home]() -> zun::DataPtr {
            Base* base = home();
            return base ? base->GetAttributesManager().Get(holding_names::kModules) : nullptr;
        },
        .IncreaseCardsCount =
            [home](const std::string& module, int count) {
                Base* base = home();
                PlayerModules* modules = base ? base->GetPlayerModules() : nullptr;
                // A zero or negative count is dropped before it reaches the holdings, so it can
                // neither take cards away nor unlock a module that received none.
                if (!modules || count <= 0) return;
                modules->SetCollectedModuleCardsBy(module, count);
                if (!modules->IsModuleUnlocked(module)) modules->UnlockModuleRequest(module);
            },
        .GetCurrentModuleCardsCount =
            [home](const std::string& module) {
                Base* base = home();
                PlayerModules* modules = base ? base->GetPlayerModules() : nullptr;
                return modules ? modules->GetCollectedModuleCards(module) : 0;
            },
        .GetMaxModuleCardsCount = [home](const std::string& module) -> std::optional<int> {
            Base* base = home();
            PlayerModules* modules = base ? base->GetPlayerModules() : nullptr;
            if (!modules) return std::nullopt;
            // The maximum belongs to the next level: a module at level 3 reads
            // RequiredQuantityToUpgrade from the data of level 4. Without data for that level the
            // answer is empty, which callers must keep apart from 0.
            zun::DataPtr next = base->GetModuleLevelData(module, modules->GetModuleLevel(module) + 1);
            if (!next) return std::nullopt;
            return static_cast<int>(next->GetInt("RequiredQuantityToUpgrade"));
        },
    };
}

}  // namespace

// Two bases are involved. The panel and the chest window belong to `base`, while the cards drawn
// from the chest are counted and stored through `home_base`; swapping the two getters would pay
// the reward into the attacked base.
BattleModeScreens MakeBattleModeScreens(Base& base, Base& home_base) {
    std::function<Base*()> self = base.Getter();
    std::function<Base*()> home = home_base.Getter();
    return BattleModeScreens{
        .HideBattlePanel =
            [self] {
                Base* held = self();
                ui::BattlePanel* panel = held ? PanelOf(*held) : nullptr;
                if (panel && panel->GetObject()) panel->GetObject()->SetVisible(false);
            },
        .RemoveButtons =
            [self] {
                Base* held = self();
                if (ui::BattlePanel* panel = held ? PanelOf(*held) : nullptr) panel->RemoveButtons();
            },
        .CreateEndBattleScreen = [](zun::Object& container) -> zun::ObjectPtr {
            zun::ObjectPtr screen = zun::CreateObject(ui::kEndBattleScreenModel);
            // A missing model and a model without the end-screen script are both refused before
            // anything is attached. Enter, ShowOutcome and the other screen callbacks rely on this
            // test, as they make none of their own.
            if (!screen || !ScreenOf(*screen)) return nullptr;
            screen->AttachTo(container);
            return screen;
        },
        .Enter = [](zun::Object& screen) { ScreenOf(screen)->Enter(); },
        .SetOnReturn = [](zun::Object& screen,
                          std::function<void()> on_return) { ScreenOf(screen)->SetOnReturn(std::move(on_return)); },
        .ShowOutcome = [](zun::Object& screen, bool victory) { ScreenOf(screen)->ShowOutcome(victory); },
        .AddLoss = [](zun::Object& screen, const zun::ObjectPtr& unit_image,
                      int lost) { ScreenOf(screen)->AddLoss(unit_image, lost); },
        .AddReward = [](zun::Object& screen, const std::string& resource,
                        double amount) { ScreenOf(screen)->AddReward(resource, amount); },
        .SetReturnButtonVisible = [](zun::Object& screen,
                                     bool visible) { ScreenOf(screen)->SetReturnButtonVisible(visible); },
        .OfferChest = [](zun::Object& screen,
                         std::function<void()> on_open) { ScreenOf(screen)->OfferChest(std::move(on_open)); },
        .OpenChestRewardWindow =
            [self, home] {
                Base* held = self();
                if (!held) return;
                ModalWindow window = held->CreateModalWindow(ui::kChestRewardWindowModel);
                // The cast gives null for a missing script as well as for one of another type, so
                // the single test below covers both.
                auto* chest = dynamic_cast<ui::ChestRewardWindow*>(window.script);
                if (!chest) {
                    zun::LogError("BattleMode: no chest reward window");
                    return;
                }
                chest->Setup(BattleMode::kChestCardKinds, BattleMode::kChestMostCards, MakeChestCallbacks(home));
            },
    };
}

}  // namespace game
