// The battle's abilities: a landing squad brings the ray or the stealth once per battle, the interface turns each into
// one button, the ray is armed by a press and fired at the next tap by every ray carrier, a cancel disarms it, the
// stealth hides the player's carriers at the press, and the last carrier's fall takes the button away.
#include <gtest/gtest.h>

#include <map>

#include "game/systems/System_AbilityManager.h"
#include "game/systems/System_AbilityUI.h"
#include "game/systems/System_Stealth.h"
#include "game/systems/UtilityFixture.h"
#include "game/world/entity/AbilityEvents.h"
#include "game/world/entity/BattleEvents.h"
#include "game/world/entity/Flagger.h"
#include "game/world/entity/UnitLifeEvents.h"

namespace game::testing {
namespace {

// The battle panel's buttons as the ability systems see them.
struct Button {
    AbilityButtonData data;
    // Takes the callback by which an ability reports that it was used. The ray holds it until the
    // tap, while the stealth calls it during the press.
    std::function<void(std::function<void()>)> on_activate;
    std::function<void()> on_cooldown_finish;
    std::function<void()> on_cancel;
    bool enabled = true;
    bool cancel_shown = false;
    // Counts reported uses, so an armed but unfired ray leaves it at 0.
    int cooldowns = 0;
};

// Joins the ability manager, the button interface and the stealth system through one event stream.
// The manager adds ability systems as squads land, their events go back out through Send, and the
// interface answers by calling the panel built here, whose buttons the tests press and read.
class AbilitiesTest : public UtilityTest {
protected:
    void SetUp() override {
        UtilityTest::SetUp();
        // Each entry covers a different case: Ray has charges, Stealth has none and so shows no
        // counter, and Shield has no ability system behind it.
        abilities = zun::DataStorage::FromXml(R"(<Model><Ray Cooldown="10" Charges="2"/><Stealth Cooldown="5"/>
                                                 <Shield Cooldown="3"/></Model>)");
        AbilityCallbacks ability{
            .GetAbilityData = [this] { return abilities; },
            .GetUnitsByService = [this](std::string_view service) { return UnitsByService(service); },
            .RequestReactionInvocators =
                [this](const std::vector<std::string_view>& events) {
                    // Only the triggers for the events an ability asked for are filled in; the
                    // rest stay empty. A new event kind needs a branch here before an ability can
                    // send it.
                    AbilityTriggers triggers;
                    for (std::string_view event : events) {
                        if (event == AbilityCreated::kName)
                            triggers.ability_created = [this](const AbilityCreated& e) { Send(e); };
                        if (event == AbilityBecameUnuseable::kName)
                            triggers.ability_became_unuseable = [this](const AbilityBecameUnuseable& e) { Send(e); };
                        if (event == ActivateStealthForTeam::kName)
                            triggers.activate_stealth_for_team = [this](const ActivateStealthForTeam& e) { Send(e); };
                    }
                    return triggers;
                },
        };
        // Abilities made during battle join the same list as the other systems, so they hear later
        // taps and destructions. The presence check uses that list too, which keeps a second squad
        // from making a duplicate.
        systems.Add(std::make_shared<System_AbilityManager>(System_AbilityManager::Callbacks{
            .ability = ability,
            .AddAbilitySystem = [this](std::shared_ptr<ISystem> system) { systems.Add(std::move(system)); },
            .IsAbilitySystemPresent = [this](std::string_view name) { return systems.Has(name); },
        }));
        systems.Add(std::make_shared<System_AbilityUI>(System_AbilityUI::Callbacks{
            .GetBattlePanelHandler = [this] { return Panel(); },
        }));
        systems.Add(std::make_shared<System_Stealth>(System_Stealth::Callbacks{
            .GetUnitsByService = [this](std::string_view service) { return UnitsByService(service); },
        }));
    }
    AbilityPanel Panel() {
        return AbilityPanel{
            .TryAddAbilityButton =
                [this](AbilityButtonData data, auto on_activate, auto on_finish, auto on_cancel) {
                    // Counted before the duplicate check, so a repeated request shows up in the
                    // tests even though it adds no button.
                    ++add_requests;
                    if (buttons.count(data.name)) return;
                    // The name is copied first because data is moved into the button on the next
                    // line, and a key read from it after that could be empty.
                    std::string name = data.name;
                    buttons[name] = Button{std::move(data), on_activate, on_finish, on_cancel};
                },
            .SetAbilityButtonEnabled = [this](const std::string& name,
                                              bool enabled) { buttons[name].enabled = enabled; },
            .RemoveAbilityButton = [this](const std::string& name) { buttons.erase(name); },
        };
    }
    void Press(const std::string& name) {
        Button& button = buttons.at(name);
        if (!button.enabled) return;
        // Set before on_activate, because the stealth reports its use inside that call and clears
        // the flag again. Setting it afterwards would leave a cancel showing on a spent ability.
        button.cancel_shown = true;
        button.on_activate([this, name] {
            // The button is looked up again by name, since this may run long after the press, when
            // a reference kept from then might point to an erased entry.
            Button& held = buttons.at(name);
            held.cancel_shown = false;
            held.enabled = false;
            ++held.cooldowns;
        });
    }
    // Leaves enabled and cooldowns alone, so a cancelled ability can be pressed again at once.
    void Cancel(const std::string& name) {
        buttons.at(name).cancel_shown = false;
        buttons.at(name).on_cancel();
    }
    void Land(std::vector<UnitObject> squad) { Send(UnitsDeployed{.units = std::move(squad)}); }
    void Tap() {
        Send(ClickedOnGrid{.target_position = {0, 720}, .shake_camera = [this] { ++shakes; }});
    }
    int Beams() {
        int count = 0;
        for (const zun::ObjectPtr& child : grid_object->GetChild("Air->Front")->GetChildren())
            count += child->GetName() == "ModuleRay";
        return count;
    }
    // Hiding is a flag on the unit's targetable service, so this reads what targeting sees, not
    // how the unit is drawn.
    static bool IsHidden(const UnitObject& unit) {
        return GetUnit(unit)->GetService<Service_Targetable>()->HasFlag("stealth");
    }

    zun::DataPtr abilities;
    std::map<std::string, Button> buttons;
    int add_requests = 0;
    int shakes = 0;
};

TEST_F(AbilitiesTest, TwoRaySquadsMakeOneButtonAndOneTapFiresEveryRay) {
    UnitObject first = PlaceUnit("Wheeled", {{1, "Ray"}}, {20, 20}, "Player");
    UnitObject second = PlaceUnit("Wheeled", {{1, "Ray"}}, {24, 24}, "Player");
    Land({first});
    EXPECT_TRUE(buttons.empty()) << "no battle yet";
    Send(BattleStart{});
    // The same squad lands again because its first landing came before BattleStart and had no
    // effect.
    Land({first});
    Land({second});
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(add_requests, 1) << "a later squad with the same service makes nothing";
    const Button& ray = buttons.at("RayAbility");
    EXPECT_EQ(ray.data.charges, 2);
    EXPECT_EQ(ray.data.cooldown, 10);
    EXPECT_TRUE(ray.data.icon);
    EXPECT_TRUE(systems.Has("RayAbility"));
    EXPECT_FALSE(systems.Has("ShieldAbility")) << "an ability without a kind of its own makes nothing";

    Tap();
    EXPECT_EQ(Beams(), 0) << "not armed";
    Press("RayAbility");
    EXPECT_EQ(buttons.at("RayAbility").cooldowns, 0) << "armed, waiting for the tap";
    Tap();
    EXPECT_EQ(Beams(), 2);
    // One tap is one use, however many carriers fire: two beams, one cooldown.
    EXPECT_EQ(buttons.at("RayAbility").cooldowns, 1);
    EXPECT_FALSE(buttons.at("RayAbility").cancel_shown);
    Tap();
    EXPECT_EQ(Beams(), 2) << "a second tap before a new press fires nothing";

    // The beams rise, the sky rays land and shake the camera, and everything goes again.
    Frames(60 * 3, 1.0 / 60);
    // One shake for each sky ray, so two carriers give 2 within the first three seconds.
    EXPECT_EQ(shakes, 2);
    Frames(60 * 5, 1.0 / 60);
    EXPECT_EQ(grid_object->GetChild("Air->Front")->GetChildCount(), 0u);
}

TEST_F(AbilitiesTest, ACancelledRayStaysReadyWithoutCooldown) {
    UnitObject carrier = PlaceUnit("Wheeled", {{1, "Ray"}}, {20, 20}, "Player");
    Send(BattleStart{});
    Land({carrier});
    Press("RayAbility");
    Cancel("RayAbility");
    Tap();
    EXPECT_EQ(Beams(), 0);
    EXPECT_EQ(buttons.at("RayAbility").cooldowns, 0);
    // Press disables a button only through the use callback, which a cancelled ray doesn't call.
    EXPECT_TRUE(buttons.at("RayAbility").enabled);

    Send(AbilityChangedState{.ability = "RayAbility", .enabled = false});
    EXPECT_FALSE(buttons.at("RayAbility").enabled);
}

TEST_F(AbilitiesTest, TheStealthFiresAtThePressAndHidesThePlayersCarriers) {
    UnitObject both = PlaceUnit("Wheeled", {{1, "Stealth"}, {2, "Ray"}}, {20, 20}, "Player");
    // This unit isn't in the landed squad, yet it is hidden too: carriers are looked up among all
    // the player's units by service.
    UnitObject other = PlaceUnit("Wheeled", {{1, "Stealth"}}, {24, 24}, "Player");
    UnitObject enemy = PlaceUnit("Wheeled", {{1, "Stealth"}}, {40, 40}, "Enemy");
    Send(BattleStart{});
    Land({both});
    EXPECT_EQ(buttons.size(), 2u) << "one squad, both abilities";
    EXPECT_FALSE(buttons.at("StealthAbility").data.charges) << "no charges: no counter";
    Press("StealthAbility");
    EXPECT_EQ(buttons.at("StealthAbility").cooldowns, 1);
    EXPECT_FALSE(buttons.at("StealthAbility").cancel_shown);
    EXPECT_TRUE(IsHidden(both));
    EXPECT_TRUE(IsHidden(other));
    EXPECT_FALSE(IsHidden(enemy));
}

TEST_F(AbilitiesTest, TheLastCarriersFallTakesTheButtonAway) {
    UnitObject first = PlaceUnit("Wheeled", {{1, "Stealth"}}, {20, 20}, "Player");
    UnitObject second = PlaceUnit("Wheeled", {{1, "Stealth"}}, {24, 24}, "Player");
    Send(BattleStart{});
    Land({first, second});
    // The base tells of a destruction before the unit leaves its index.
    Send(UnitDestroyed{.unit = first});
    Unindex(first);
    EXPECT_TRUE(buttons.count("StealthAbility"));
    Send(UnitDestroyed{.unit = second});
    Unindex(second);
    EXPECT_FALSE(buttons.count("StealthAbility"));

    // The ability stays and a later squad brings no button back.
    UnitObject third = PlaceUnit("Wheeled", {{1, "Stealth"}}, {28, 28}, "Player");
    // The stealth system is still present, so the manager creates no new one, and without a
    // creation event no button is requested.
    Land({third});
    EXPECT_FALSE(buttons.count("StealthAbility"));
    EXPECT_TRUE(systems.Has("StealthAbility"));
    Send(BattleEnd{});
}

}  // namespace
}  // namespace game::testing
