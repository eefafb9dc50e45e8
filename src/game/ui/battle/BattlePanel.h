// The battle panel ("UI/BattlePanel", named "BattlePanel"): the row of buttons that the player uses during a battle
// on an enemy base. One squad button per hovercraft (first to land its units, then to throw flares for the landed
// squad) and one ability button per ability that the landed units bring. The panel runs each button's cooldown with a
// countdown text, counts charges, pulses the squad button activated last and gives an activated ability a cancel
// button. It knows no battle rules: its callers describe each button with a `SkillData` and decide through callbacks
// what a press does and when a cooldown starts.
//
// The base makes one under its "BaseUI"; battle mode shows it, adds the squad buttons and removes them when the
// battle is left; the abilities' system adds, enables and removes the ability buttons. The tutorial reaches the first
// squad button as "BattlePanel->SquadButtonsContainer->SquadButton", so the squad buttons are named "SquadButton".
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game::ui {

inline constexpr const char* kBattlePanelModel = "UI/BattlePanel";
inline constexpr const char* kBattlePanelName = "BattlePanel";
inline constexpr const char* kNoSkillName = "<NO NAME>";
// The count of units aboard, which battle mode hangs on each squad button.
inline constexpr const char* kHovercraftUnitsQuantityTextModel = "UI/BattlePanel/HovercraftButtonUnitsQuantityText";

// One button's description.
struct SkillData {
    // The identity of an ability button, the text of a button without an icon and the first line of its countdown.
    std::optional<std::string> name;
    // The button's picture; the panel takes it, names it "Icon" and switches its input off.
    zun::ObjectPtr icon;
    double cooldown = 0;
    // Uses left; none means no limit.
    std::optional<int> charges;
};

// The script of every button of the panel, squad and ability buttons alike. A press counts only while the button is
// active, and a release only after a press made while it was active.
class AbilityButton : public zun::Script {
public:
    static constexpr double kMostIconGrowth = 1.6;

    void Init(zun::Object& object) override;
    // Takes the name (storing "<NO NAME>" into the record when it has none), the icon and the charges.
    void InitWithData(SkillData& data);
    // With charges the button becomes active only while some are left.
    void SetActive(bool value);
    bool IsActive() const { return is_active_; }
    // Shows or hides "ChargesCounter", drawn above the button.
    void UseChargesSystem(bool value);
    bool UsesCharges() const { return uses_charges_; }
    // Stores and shows the charges left; nothing without the charges system.
    void SetCharges(int value);
    int GetCharges() const { return charges_; }
    // The enabled look (disabled is greyed).
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    // The text over the button ("Text"), shown in place of the icon or beside the countdown.
    void SetText(const std::string& text);
    std::string GetText() const;
    const std::string& GetSkillName() const { return skill_name_; }
    void SetOnRelease(std::function<void()> on_release) { on_release_ = std::move(on_release); }

private:
    // Scales the icon to the model's "IconSize" (its longer side) and centres it on the button.
    void FitIcon(zun::Object& icon) const;
    void Press();
    void Release();

    std::string skill_name_;
    bool uses_charges_ = false;
    int charges_ = 0;
    bool is_active_ = true;
    bool is_pressed_ = false;
    bool enabled_ = true;
    std::function<void()> on_release_;
};

class BattlePanel : public zun::Script {
public:
    static constexpr const char* kSquadButtonsContainer = "SquadButtonsContainer";
    static constexpr const char* kAbilityButtonsContainer = "AbilityButtonsContainer";
    static constexpr const char* kCooldownTimeline = "Cooldown";

    using StartCooldown = std::function<void()>;
    using AddActivatedAnimation = std::function<void()>;
    using OnSquadActivate =
        std::function<void(const zun::ObjectPtr& button, StartCooldown start_cooldown, AddActivatedAnimation pulse)>;
    using OnButtonCooldownFinish = std::function<void(const zun::ObjectPtr& button)>;
    using OnAbilityActivate = std::function<void(StartCooldown start_cooldown)>;

    void Init(zun::Object& object) override;

    // A squad button at the end of the squad row; `on_activate` runs on an accepted release.
    zun::ObjectPtr AddSquadButton(SkillData data, OnSquadActivate on_activate,
                                  OnButtonCooldownFinish on_cooldown_finish = {});
    // Adds an ability button unless one of that name is there.
    void TryAddAbilityButton(SkillData data, OnAbilityActivate on_activate,
                             std::function<void()> on_cooldown_finish = {}, std::function<void()> on_cancel = {});
    // Adds an ability button; only one given `on_cancel` gets a cancel button while it is activated.
    void AddAbilityButton(SkillData data, OnAbilityActivate on_activate, std::function<void()> on_cooldown_finish = {},
                          std::function<void()> on_cancel = {});
    // Takes the first ability button of that name away; the buttons after it close up.
    void RemoveAbilityButton(const std::string& skill_name);
    // Sets the first ability button of that name active and enabled, or inactive and disabled.
    void SetAbilityButtonEnabled(const std::string& skill_name, bool enabled);
    // Stops the pulse of the squad button activated last, which returns to scale 1.
    void RemoveActivatedButtonAnimation();
    // Detaches every squad button; ability buttons stay.
    void RemoveButtons();

    const std::vector<zun::ObjectPtr>& GetSquadButtons() const { return squad_buttons_; }
    const std::vector<zun::ObjectPtr>& GetAbilityButtons() const { return special_buttons_; }
    bool HasActivatedButtonAnimation() const { return static_cast<bool>(remove_zooming_button_animation_); }

private:
    struct AbilityEntry;

    bool SkillButtonPresent(const std::string& skill_name) const;
    zun::ObjectPtr FindAbilityButton(const std::string& skill_name) const;
    zun::ObjectPtr CreateButton(const char* resource, const char* container);
    void AddCooldownOnButton(const zun::ObjectPtr& button, double duration, std::function<void()> on_finish);
    // Lays the ability buttons out again after one has gone.
    void RelayAbilityButtons();

    std::vector<zun::ObjectPtr> squad_buttons_;
    std::vector<zun::ObjectPtr> special_buttons_;
    // Cancel buttons, made unattached and attached at each activation, kept while their ability button stays.
    std::vector<std::pair<zun::WeakObject, zun::ObjectPtr>> cancel_buttons_;
    std::function<void()> remove_zooming_button_animation_;
};

}  // namespace game::ui
