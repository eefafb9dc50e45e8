/*
 * Puts the battle start screen and the battle panel under a base's interface and fills the base
 * slots through which other code opens the one and adds ability buttons to the other. The slot
 * functions keep a weak handle to the base's object and turn it back into a base on each call, so
 * they do not keep the base alive. The screens are not stored either: after Install they are found
 * again by their path under the interface.
 */
#include "game/base/BattleScreensWiring.h"

#include "game/base/Base.h"
#include "game/common/WarningMessages.h"
#include "game/systems/System_AbilityUI.h"
#include "game/ui/battle/BattlePanel.h"
#include "game/ui/battle/BattleStartScreen.h"
#include "game/units/platforms/HovercraftPlatform.h"
#include "game/units/services/AttackUnitProduction.h"
#include "game/world/entity/Unit.h"
#include "zun/core/Log.h"
#include "zun/data/Localization.h"
#include "zun/scene/Application.h"

namespace game::battle_screens {

// Callers get a raw pointer and the temporary strong handle is released on return, so the pointer
// is for use at once and should not be kept.
Base* BaseOf(const zun::WeakObject& weak) {
    zun::ObjectPtr object = weak.lock();
    return object ? Base::Of(*object) : nullptr;
}

namespace {

ui::BattleStartScreen* StartScreenOf(Base& base) {
    zun::ObjectPtr screen = base.GetObject()->GetChild(std::string(Base::kBaseUI) + "->" + ui::kBattleStartScreenName);
    return screen ? screen->GetScript<ui::BattleStartScreen>() : nullptr;
}

// Returns null, after logging, when the model cannot be made. Otherwise the object is already
// attached, so a caller may drop the result.
zun::ObjectPtr MakeUnder(zun::Object& base_ui, const char* model) {
    zun::ObjectPtr object = zun::CreateObject(model);
    if (!object) {
        zun::LogError(std::string("Base: no model ") + model);
        return nullptr;
    }
    object->AttachTo(base_ui);
    return object;
}

// A hovercraft counts when it holds units now: a running batch is first brought up to the clock.
bool IsLoaded(const UnitObject& hovercraft) {
    Unit* unit = hovercraft ? GetUnit(hovercraft) : nullptr;
    std::shared_ptr<Service_AttackUnitProduction> production =
        unit ? unit->GetService<Service_AttackUnitProduction>() : nullptr;
    if (!production) return false;
    // The stored quantity can lag behind while a batch is running, so it is updated before being
    // read. Without this, units finished since the last update would be missed.
    if (production->GetProductionStartTime()) production->ForceUpdate();
    return production->GetCurrentUnitsQuantity() > 0;
}

// A loaded hovercraft's record gives its troops and its running batch back to its production service.
ui::BattlePanel* FindPanel(const zun::WeakObject& weak) {
    Base* base = BaseOf(weak);
    zun::ObjectPtr panel =
        base ? base->GetObject()->GetChild(std::string(Base::kBaseUI) + "->" + ui::kBattlePanelName) : nullptr;
    return panel ? panel->GetScript<ui::BattlePanel>() : nullptr;
}

// The ability buttons as the ability systems use them, on this base's panel.
AbilityPanel MakeAbilityPanel(const zun::WeakObject& weak) {
    // Each function searches for the panel again, so a button call made after the base or its
    // panel has gone is ignored. That also means on_activate and the other handlers are dropped
    // without being called.
    return AbilityPanel{
        .TryAddAbilityButton =
            [weak](AbilityButtonData data, std::function<void(std::function<void()> start_cooldown)> on_activate,
                   std::function<void()> on_cooldown_finish, std::function<void()> on_cancel) {
                ui::BattlePanel* panel = FindPanel(weak);
                if (!panel) return;
                panel->TryAddAbilityButton(
                    ui::SkillData{
                        .name = data.name, .icon = data.icon, .cooldown = data.cooldown, .charges = data.charges},
                    std::move(on_activate), std::move(on_cooldown_finish), std::move(on_cancel));
            },
        .SetAbilityButtonEnabled =
            [weak](const std::string& name, bool enabled) {
                if (ui::BattlePanel* panel = FindPanel(weak)) panel->SetAbilityButtonEnabled(name, enabled);
            },
        .RemoveAbilityButton =
            [weak](const std::string& name) {
                if (ui::BattlePanel* panel = FindPanel(weak)) panel->RemoveAbilityButton(name);
            },
    };
}

void DisplayBattleScreen(Base& base) {
    // With no hovercraft in the list the player gets only the warning; the menu and its show hook
    // are left alone.
    if (base.GetUnits().GetHovercrafts().empty()) {
        AddWarningMessageAndShiftToTop(zun::GetApplication().GetLocalization().GetWord(kEmptyHovercraftKey),
                                       *base.GetObject());
        return;
    }
    ui::BattleStartScreen* screen = StartScreenOf(base);
    if (!screen) return;
    screen->DisplayMenu();
    if (base.Hooks().OnFullScreenMenuShow) base.Hooks().OnFullScreenMenuShow({});
    // The show hook takes the base's input away with the HUD's; the screen lives under the base and needs it.
    base.GetObject()->InputSwitch().Set(true);
}

}  // namespace

void Install(Base& base) {
    zun::Object& base_object = *base.GetObject();
    zun::ObjectPtr base_ui = base_object.GetChild(Base::kBaseUI);
    // A base without an interface gets no screens, and its slots stay as they were.
    if (!base_ui) return;
    const zun::WeakObject weak = base_object.GetPtr();
    if (zun::ObjectPtr screen_object = MakeUnder(*base_ui, ui::kBattleStartScreenModel)) {
        if (auto* screen = screen_object->GetScript<ui::BattleStartScreen>()) {
            // The hide hook undoes what the show hook did in DisplayBattleScreen, so the two have
            // to stay paired.
            screen->SetOnMenuHide([weak] {
                Base* found = BaseOf(weak);
                if (found && found->Hooks().OnFullScreenMenuHide) found->Hooks().OnFullScreenMenuHide({});
            });
        }
    }
    // The result is not needed, because PanelOf and FindPanel look the panel up by name.
    MakeUnder(*base_ui, ui::kBattlePanelModel);
    base.GetSlots().DisplayBattleScreen = [weak] {
        if (Base* found = BaseOf(weak)) DisplayBattleScreen(*found);
    };
    Base::Slots& slots = base.GetSlots();
    slots.GetAbilityPanel = [weak] { return MakeAbilityPanel(weak); };
    // An existing test is kept, so whoever wants a different one has to set it before Install.
    if (!slots.IsHovercraftLoaded) slots.IsHovercraftLoaded = IsLoaded;
}

}  // namespace game::battle_screens
