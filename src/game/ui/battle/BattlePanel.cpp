/*
 * Turns taps on battle buttons into calls to the callbacks given for them, and runs the cooldowns
 * that those callbacks ask for. An AbilityButton turns pointer events into one accepted release,
 * and the handler that BattlePanel set on it asks the input gate and calls the caller's callback.
 * That callback receives a closure that starts the cooldown, at once or later. Whether a button
 * takes presses (is_active_) and how it looks (enabled_) are separate states, which the panel must
 * keep in step. The panel's lists own the buttons, while the closures hold buttons and panel
 * weakly and do nothing once these are gone.
 */
#include "game/ui/battle/BattlePanel.h"

#include <fmt/core.h>

#include <algorithm>

#include "game/common/Effects.h"
#include "game/common/InputGate.h"
#include "game/ui/kit/ObjectContainer.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Log.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(AbilityButton)
ZUN_SCRIPT(BattlePanel)

namespace {

// InitWithData gives the picture this name, and the cooldown finds it by the same name to hide and
// show it.
constexpr const char* kIcon = "Icon";
constexpr const char* kText = "Text";
constexpr const char* kChargesCounter = "ChargesCounter";
constexpr const char* kDefaultLook = "default";
constexpr const char* kDisabledLook = "disabled";
constexpr double kPressedScale = 0.92;
// These are appended to the panel's own model path, so a panel made from "UI/BattlePanel" loads
// "UI/BattlePanel/SquadButton".
constexpr const char* kSquadButtonResource = "/SquadButton";
constexpr const char* kAbilityButtonResource = "/AbilityButton";
constexpr const char* kCancelButtonResource = "/CancelAbilityButton";

// Passes null through, for a null button as well as for one without the script, so callers need a
// single test.
AbilityButton* ScriptOf(const zun::ObjectPtr& button) {
    return button ? button->GetScript<AbilityButton>() : nullptr;
}

ObjectContainer* ContainerOf(const zun::Object& panel, const char* name) {
    zun::ObjectPtr container = panel.GetChild(name);
    return container ? container->GetScript<ObjectContainer>() : nullptr;
}

// Closures handed out (to the buttons, to battle mode, to the abilities) reach the panel through its object.
BattlePanel* PanelOf(const zun::WeakObject& weak) {
    zun::ObjectPtr held = weak.lock();
    return held ? held->GetScript<BattlePanel>() : nullptr;
}

}  // namespace

// ---- A button

void AbilityButton::Init(zun::Object& object) {
    Script::Init(object);
    uses_charges_ = false;
    is_active_ = true;
    is_pressed_ = false;
    // The handlers live on this script's own object.
    object.SetOnMouseDown([this](const zun::PointerEvent&) { Press(); });
    object.SetOnMouseUp([this](const zun::PointerEvent&) { Release(); });
    // Leaving only undoes the shrinking. The press stays pending, so a pointer that comes back and
    // is released on the button still counts.
    object.SetOnMouseLeave([this](const zun::PointerEvent&) {
        if (is_pressed_) object_->SetScale(1);
    });
    // These two calls bring the counter and the look in line with the fields, before InitWithData
    // applies the button's own record.
    UseChargesSystem(false);
    SetEnabled(true);
}

void AbilityButton::InitWithData(SkillData& data) {
    if (!data.name) data.name = kNoSkillName;
    skill_name_ = *data.name;
    if (data.icon) {
        data.icon->SetName(kIcon);
        // With its input off, the picture leaves taps on it to the button underneath.
        data.icon->InputSwitch().Set(false);
        // Below the texts and the charges counter, above the button's face.
        if (zun::ObjectPtr text = object_->GetChild(kText)) {
            data.icon->AttachBefore(*object_, *text);
        } else {
            data.icon->AttachTo(*object_);
        }
        FitIcon(*data.icon);
        // The text child is emptied, not removed, because the cooldown writes its countdown there.
        SetText("");
    } else {
        SetText(skill_name_);
    }
    // Must come before SetCharges, which ignores the value while the charges system is off.
    UseChargesSystem(data.charges.has_value());
    if (data.charges) SetCharges(*data.charges);
}

void AbilityButton::FitIcon(zun::Object& icon) const {
    zun::ModelPtr model = object_->GetModel();
    const double room = model ? model->GetData()->GetFloat("IconSize") : 0;
    std::optional<zun::Rect> box = icon.GetBoundsWithChildren();
    // Without a model, a positive "IconSize" or a box of some size there is no ratio to compute,
    // and the icon keeps its own scale and position.
    if (room <= 0 || !box || box->w <= 0 || box->h <= 0) return;
    // A unit's picture is baked at the game's zoom: it may grow a little, not so much that it blurs.
    const double scale = std::min(room / std::max(box->w, box->h), kMostIconGrowth);
    // With an "IconSize" of 80, a box of 100 by 40 gets scale 0.8. A box of 20 by 10 would need 4
    // and is held to 1.6.
    icon.SetScale(scale);
    // Moves the middle of the box, not the icon's origin, onto the button's origin. The offset is
    // scaled as well: a box with x 10 and w 100 has its middle at 60, which scale 0.8 brings to
    // 48, so the icon moves by -48.
    icon.SetPosition(zun::Vector{-(box->x + box->w / 2), -(box->y + box->h / 2)} * scale);
}

void AbilityButton::SetActive(bool value) {
    // A button that counts charges refuses to become active at 0 charges, and the end of a
    // cooldown relies on this.
    is_active_ = uses_charges_ ? value && charges_ > 0 : value;
    if (!is_active_) {
        // Drops a press under way, so that the release that follows it does nothing, and undoes
        // the shrinking.
        is_pressed_ = false;
        object_->SetScale(1);
    }
}

void AbilityButton::UseChargesSystem(bool value) {
    uses_charges_ = value;
    if (zun::ObjectPtr counter = object_->GetChild(kChargesCounter)) counter->RenderSwitch().Set(value);
}

void AbilityButton::SetCharges(int value) {
    if (!uses_charges_) return;
    // Only stores and shows the number. Whether the button is active is worked out at the next
    // SetActive call.
    charges_ = value;
    zun::ObjectPtr counter = object_->GetChild(kChargesCounter);
    zun::ObjectPtr text = counter ? counter->GetChild(kText) : nullptr;
    if (auto* component = text ? text->GetComponent<zun::Text>() : nullptr) component->SetText(std::to_string(value));
}

// Changes the look alone. Presses are decided by is_active_, so code that blocks a button must
// call SetActive too.
void AbilityButton::SetEnabled(bool enabled) {
    enabled_ = enabled;
    zun::ObjectPtr normal = object_->GetChild(kDefaultLook);
    zun::ObjectPtr disabled = object_->GetChild(kDisabledLook);
    // A button without a "disabled" look keeps its default one, or it would vanish when disabled.
    if (normal) normal->RenderSwitch().Set(enabled || !disabled);
    if (disabled) disabled->RenderSwitch().Set(!enabled);
}

void AbilityButton::SetText(const std::string& text) {
    zun::ObjectPtr child = object_->GetChild(kText);
    if (auto* component = child ? child->GetComponent<zun::Text>() : nullptr) component->SetText(text);
}

std::string AbilityButton::GetText() const {
    zun::ObjectPtr child = object_->GetChild(kText);
    auto* component = child ? child->GetComponent<zun::Text>() : nullptr;
    return component ? component->GetText() : std::string();
}

void AbilityButton::Press() {
    if (!is_active_) return;
    is_pressed_ = true;
    object_->SetScale(kPressedScale);
}

void AbilityButton::Release() {
    // Ignores a release whose press began elsewhere, or whose button was made inactive in between.
    if (!is_active_ || !is_pressed_) return;
    // The press is ended and the scale restored before the handler runs, so the handler finds the
    // button at rest.
    is_pressed_ = false;
    object_->SetScale(1);
    // A copy: the release may replace the handler or remove the button.
    std::function<void()> on_release = on_release_;
    if (on_release) on_release();
}

// ---- The panel

void BattlePanel::Init(zun::Object& object) {
    Script::Init(object);
    squad_buttons_.clear();
    special_buttons_.clear();
}

zun::ObjectPtr BattlePanel::CreateButton(const char* resource, const char* container_name) {
    zun::ObjectPtr button = zun::CreateObject(object_->GetModelPath() + resource);
    ObjectContainer* container = ContainerOf(*object_, container_name);
    // All three are checked before anything is attached, so a null result leaves the panel
    // unchanged, and callers may use the script of a returned button without testing it.
    if (!button || !ScriptOf(button) || !container) {
        zun::LogError(fmt::format("Battle panel: no button {} or no {}", resource, container_name));
        return nullptr;
    }
    container->Add(button);
    return button;
}

zun::ObjectPtr BattlePanel::AddSquadButton(SkillData data, OnSquadActivate on_activate,
                                           OnButtonCooldownFinish on_cooldown_finish) {
    zun::ObjectPtr button = CreateButton(kSquadButtonResource, kSquadButtonsContainer);
    if (!button) return nullptr;
    squad_buttons_.push_back(button);
    // Copied out because the closures below outlive the record.
    const double cooldown = data.cooldown;
    // The closures live on the button, a descendant of this panel; they reach the button weakly.
    zun::WeakObject weak = button;
    zun::WeakObject panel = object_->GetPtr();
    ScriptOf(button)->SetOnRelease([panel, weak, cooldown, on_activate, on_cooldown_finish] {
        zun::ObjectPtr held = weak.lock();
        BattlePanel* self = PanelOf(panel);
        // The gate is asked at each release, not when the button is made, so a change in what
        // input is allowed takes effect at once.
        if (!held || !self || !AllowsInput(held.get())) return;
        // The earlier pulse stops at any accepted release, even if the callback then starts none.
        self->RemoveActivatedButtonAnimation();
        // The caller may keep this and run it much later, so it looks up the button and the panel
        // again and does nothing if either has gone.
        StartCooldown start = [panel, weak, cooldown, on_cooldown_finish] {
            zun::ObjectPtr target = weak.lock();
            BattlePanel* owner = PanelOf(panel);
            if (!target || !owner) return;
            owner->AddCooldownOnButton(target, cooldown, [weak, on_cooldown_finish] {
                zun::ObjectPtr finished = weak.lock();
                if (finished && on_cooldown_finish) on_cooldown_finish(finished);
            });
        };
        AddActivatedAnimation pulse = [panel, weak] {
            zun::ObjectPtr target = weak.lock();
            BattlePanel* owner = PanelOf(panel);
            if (!target || !owner) return;
            // The stored closure is the only means to stop a pulse. Overwriting it while one runs
            // would leave that button pulsing for good, so the old one is stopped first.
            owner->RemoveActivatedButtonAnimation();
            owner->remove_zooming_button_animation_ = AddZoomingButtonAnimation(*target);
        };
        if (on_activate) on_activate(held, std::move(start), std::move(pulse));
    });
    ScriptOf(button)->InitWithData(data);
    return button;
}

void BattlePanel::TryAddAbilityButton(SkillData data, OnAbilityActivate on_activate,
                                      std::function<void()> on_cooldown_finish, std::function<void()> on_cancel) {
    // A record without a name skips the check and is added each time.
    if (data.name && SkillButtonPresent(*data.name)) return;
    AddAbilityButton(std::move(data), std::move(on_activate), std::move(on_cooldown_finish), std::move(on_cancel));
}

void BattlePanel::AddAbilityButton(SkillData data, OnAbilityActivate on_activate,
                                   std::function<void()> on_cooldown_finish, std::function<void()> on_cancel) {
    zun::ObjectPtr button = CreateButton(kAbilityButtonResource, kAbilityButtonsContainer);
    if (!button) return;
    special_buttons_.push_back(button);
    zun::WeakObject weak = button;
    // Stays empty when there is no cancel callback. Locking it then gives null, so the closures
    // below need no separate flag.
    zun::WeakObject weak_cancel;
    if (on_cancel) {
        zun::ObjectPtr cancel = zun::CreateObject(object_->GetModelPath() + kCancelButtonResource);
        if (cancel) {
            // Made unattached and attached at each activation: the panel keeps it meanwhile.
            cancel_buttons_.emplace_back(weak, cancel);
            weak_cancel = cancel;
            zun::Object* raw = cancel.get();
            // The cancel button does not ask the input gate. Its handler lives on itself.
            raw->SetOnMouseUp([raw, on_cancel](const zun::PointerEvent&) {
                // Detaching does not destroy the cancel button, because cancel_buttons_ still owns
                // it, and the next activation attaches it again.
                raw->Detach();
                on_cancel();
            });
        }
    }
    const double cooldown = data.cooldown;
    zun::WeakObject panel = object_->GetPtr();
    // Made once and copied into every activation. The cancel button goes first, because an ability
    // whose cooldown has begun can no longer be cancelled.
    StartCooldown start = [panel, weak, weak_cancel, cooldown, on_cooldown_finish] {
        if (zun::ObjectPtr cancel = weak_cancel.lock()) cancel->Detach();
        zun::ObjectPtr target = weak.lock();
        BattlePanel* owner = PanelOf(panel);
        // A removed button is no longer the panel's: nothing to cool down.
        if (!target || !owner || !target->GetParent()) return;
        // Ability buttons are greyed during their cooldown, while squad buttons keep their look.
        // AddCooldownOnButton restores it at the end.
        ScriptOf(target)->SetEnabled(false);
        owner->AddCooldownOnButton(target, cooldown, [on_cooldown_finish] {
            if (on_cooldown_finish) on_cooldown_finish();
        });
    };
    ScriptOf(button)->SetOnRelease([panel, weak, weak_cancel, start, on_activate] {
        zun::ObjectPtr held = weak.lock();
        BattlePanel* self = PanelOf(panel);
        if (!held || !self || !AllowsInput(held.get())) return;
        zun::ObjectPtr cancel = weak_cancel.lock();
        zun::ObjectPtr container = self->GetObject()->GetChild(kAbilityButtonsContainer);
        // A repeated release while the cancel button is already shown does not attach it a second
        // time.
        if (cancel && container && !cancel->GetParent()) {
            // Attached directly and not through the container script's Add, so that it lies over
            // its ability button instead of taking a place in the row.
            cancel->AttachTo(*container);
            cancel->SetPosition(held->GetPosition());
        }
        // Runs after the cancel button is shown. An ability that starts its cooldown at once then
        // takes it down again; in the opposite order it would stay up through the cooldown.
        if (on_activate) on_activate(start);
    });
    ScriptOf(button)->InitWithData(data);
}

bool BattlePanel::SkillButtonPresent(const std::string& skill_name) const {
    return static_cast<bool>(FindAbilityButton(skill_name));
}

zun::ObjectPtr BattlePanel::FindAbilityButton(const std::string& skill_name) const {
    for (const zun::ObjectPtr& button : special_buttons_) {
        if (AbilityButton* script = ScriptOf(button); script && script->GetSkillName() == skill_name) return button;
    }
    return nullptr;
}

void BattlePanel::RemoveAbilityButton(const std::string& skill_name) {
    // This local pointer keeps the button alive once the list has let go of it, as the steps below
    // still use it.
    zun::ObjectPtr button = FindAbilityButton(skill_name);
    if (!button) return;
    special_buttons_.erase(std::find(special_buttons_.begin(), special_buttons_.end(), button));
    // Its cancel button goes with it; a cooldown start that the ability still calls finds nothing to change.
    std::erase_if(cancel_buttons_, [&button](const auto& entry) {
        zun::ObjectPtr owner = entry.first.lock();
        // Keeps only entries whose ability button is alive and is not this one, so entries of
        // buttons already destroyed are dropped along the way.
        if (owner && owner != button) return false;
        entry.second->Detach();
        return true;
    });
    if (ObjectContainer* container = ContainerOf(*object_, kAbilityButtonsContainer)) {
        container->Remove(*button);
    } else {
        button->Detach();
    }
    // Must follow the removal, since it copies the positions that the remaining buttons have by
    // then.
    RelayAbilityButtons();
}

void BattlePanel::RelayAbilityButtons() {
    // A cancel button shown over a button that moved follows it.
    for (const auto& [owner, cancel] : cancel_buttons_) {
        zun::ObjectPtr held = owner.lock();
        // A cancel button that is not shown is skipped, as its next activation positions it
        // anyway.
        if (held && cancel->GetParent()) cancel->SetPosition(held->GetPosition());
    }
}

void BattlePanel::SetAbilityButtonEnabled(const std::string& skill_name, bool enabled) {
    zun::ObjectPtr button = FindAbilityButton(skill_name);
    // A name without a button gives a null script, and the call does nothing.
    AbilityButton* script = ScriptOf(button);
    // The button's own enabled state is compared: a button disabled this way can be enabled again.
    if (!script || script->IsEnabled() == enabled) return;
    script->SetActive(enabled);
    script->SetEnabled(enabled);
}

void BattlePanel::RemoveActivatedButtonAnimation() {
    if (!remove_zooming_button_animation_) return;
    // The field is emptied before the closure runs, so a call back into this method finds nothing
    // left to stop. The explicit null is needed because a moved-from std::function has no
    // specified content.
    std::function<void()> remove = std::move(remove_zooming_button_animation_);
    remove_zooming_button_animation_ = nullptr;
    remove();
}

void BattlePanel::RemoveButtons() {
    for (const zun::ObjectPtr& button : squad_buttons_) {
        if (ObjectContainer* container = ContainerOf(*object_, kSquadButtonsContainer)) {
            container->Remove(*button);
        } else {
            button->Detach();
        }
    }
    // Cleared after the loop, which still reads the pointers. Squad buttons added later start a
    // new list.
    squad_buttons_.clear();
}

void BattlePanel::AddCooldownOnButton(const zun::ObjectPtr& button, double duration, std::function<void()> on_finish) {
    AbilityButton* script = ScriptOf(button);
    if (!script) return;
    // The button takes no presses from here until the timeline's last step.
    script->SetActive(false);
    // A charge is taken when the cooldown starts, not at the press, so a use cancelled before then
    // costs nothing.
    if (script->UsesCharges()) script->SetCharges(script->GetCharges() - 1);
    zun::Object* raw = button.get();
    const std::string name = script->GetSkillName();
    zun::ObjectPtr icon = button->GetChild(kIcon);
    if (icon) {
        // The picture makes room for the countdown text and is not updated while hidden.
        icon->RenderSwitch().Set(false);
        icon->UpdateSwitch().Set(false);
    }
    // The timeline lives on the button it changes.
    auto timeline = button->AddComponent<zun::Timeline>(kCooldownTimeline);
    // The first tween sets the value to the full duration in no time, and the second takes it to 0
    // over that duration. With 5 seconds the text runs from the name with "5.0" under it down to
    // "0.0".
    timeline
        ->BindSetter([script, name](std::span<const double> values) {
            script->SetText(fmt::format("{}:\n{:.1f}", name, std::max(0.0, values[0])));
        })
        .Tween(0, {duration})
        .Tween(duration, {0})
        .Call([raw, script, name, on_finish] {
            // For a button on its last charge, the count went from 1 to 0 at the start, so this
            // call leaves it inactive, and the branch below greys it again.
            script->SetActive(true);
            script->SetEnabled(true);
            if (script->UsesCharges() && script->GetCharges() <= 0) {
                script->SetText(name + ":\nout of\ncharges");
                script->SetEnabled(false);
            } else {
                script->SetText(name + ":\nready");
            }
            if (on_finish) on_finish();
            // With a picture, the text is cleared again, so "ready" or "out of charges" stays only
            // on a button without one. As on_finish runs before this, a text that it sets on a
            // button with a picture is cleared as well.
            if (zun::ObjectPtr shown = raw->GetChild(kIcon)) {
                shown->RenderSwitch().Set(true);
                shown->UpdateSwitch().Set(true);
                script->SetText("");
            }
        })
        .SetRemoveOnFinish(true);
}

}  // namespace game::ui
