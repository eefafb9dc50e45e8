// The battle panel over its shipped model, driven by taps: squad buttons with their cooldown and pulse, ability
// buttons with charges, the cancel button, the gate's refusal, and the operations that look buttons up by name.
#include <gtest/gtest.h>

#include "game/common/Effects.h"
#include "game/common/InputGate.h"
#include "game/ui/UiFixture.h"
#include "game/ui/battle/BattlePanel.h"

namespace game::ui {
namespace {

// Taps the panel's buttons and records in the fixture which callbacks ran, then compares those
// records with the state of the buttons. The panel hands each activation a function that starts
// the cooldown; the tests keep it and call it later, which separates the tap from the cooldown.
// The relay here refuses each query and is installed only after a first button has been activated,
// so there is a state that the refused tap must leave alone.
class RefuseAll : public InputRelay {
public:
    bool AllowsInvocation(const InputQuery&) override { return false; }
};

class BattlePanelTest : public testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        object_ = Make(kBattlePanelModel);
        object_->SetVisible(true);
        panel_ = object_->GetScript<BattlePanel>();
        // A fatal failure here keeps the test body from running, so the tests use panel_ without
        // checking it.
        ASSERT_TRUE(panel_);
    }
    void TearDown() override {
        // The handler is set through a free function and not on the panel, so it is cleared here;
        // otherwise the refusing gate of one test could stay in force for the next.
        SetInputHandler(nullptr);
        UiTest::TearDown();
    }
    // Dereferences the script unchecked, so it is meant only for buttons the panel itself has
    // made.
    static AbilityButton& Script(const zun::ObjectPtr& button) { return *button->GetScript<AbilityButton>(); }
    // A squad button whose activation starts the pulse and the cooldown, as battle mode's flare does.
    zun::ObjectPtr AddSquad(int index, double cooldown = 2) {
        // The index is captured by value and is what tells the squads apart in the records, since
        // their buttons share both object name and label.
        return panel_->AddSquadButton(
            {.name = "Flare ", .cooldown = cooldown},
            [this, index](const zun::ObjectPtr& button, BattlePanel::StartCooldown start,
                          BattlePanel::AddActivatedAnimation pulse) {
                activated_.push_back(index);
                EXPECT_EQ(button->GetName(), "SquadButton");
                pulse();
                // Stored, not called: the cooldown begins only when a test calls start_[index]. A
                // further activation of the same squad replaces the stored function.
                start_[index] = std::move(start);
            },
            [this, index](const zun::ObjectPtr&) { finished_.push_back(index); });
    }
    static bool Pulsing(const zun::ObjectPtr& button) { return button->GetComponentByName(kZoomingButtonName); }

    zun::ObjectPtr object_;
    BattlePanel* panel_ = nullptr;
    std::vector<int> activated_, finished_;
    std::map<int, BattlePanel::StartCooldown> start_;
};

TEST_F(BattlePanelTest, SquadButtonsPulseOneAtATimeAndCountDownTheirCooldown) {
    zun::ObjectPtr first = AddSquad(1);
    zun::ObjectPtr second = AddSquad(2);
    ASSERT_EQ(panel_->GetSquadButtons().size(), 2u);
    // Both buttons have the same name, and the lookup by path gives the one added first.
    EXPECT_EQ(object_->GetChild("SquadButtonsContainer->SquadButton"), first);
    EXPECT_LT(first->GetPosition().x, second->GetPosition().x);
    EXPECT_EQ(Script(first).GetText(), "Flare ");

    Tap(*first);
    EXPECT_EQ(activated_, std::vector<int>{1});
    EXPECT_TRUE(Pulsing(first));
    // Activating the second button takes the pulse from the first. The first must also return to
    // scale 1, or it would stay at whatever size the pulse had reached.
    Tap(*second);
    EXPECT_FALSE(Pulsing(first));
    EXPECT_EQ(first->GetScale().x, 1);
    EXPECT_TRUE(Pulsing(second));

    // The cooldown: inactive, the name and the seconds left, then ready again.
    start_[2]();
    // Half a second of the 2 s cooldown is gone, so the label reads 1.5.
    Wait(0.5);
    EXPECT_FALSE(Script(second).IsActive());
    EXPECT_EQ(Script(second).GetText(), "Flare :\n1.5");
    // A tap during the cooldown reaches no callback, so the record stays at 1, 2.
    Tap(*second);
    EXPECT_EQ(activated_, (std::vector<int>{1, 2}));
    // Together with the 0.5 s above this makes 2.1 s, just past the cooldown.
    Wait(1.6);
    EXPECT_EQ(finished_, std::vector<int>{2});
    EXPECT_TRUE(Script(second).IsActive());
    EXPECT_EQ(Script(second).GetText(), "Flare :\nready");
    panel_->RemoveActivatedButtonAnimation();
    EXPECT_FALSE(Pulsing(second));

    // Leaving the battle takes the squad buttons away and keeps the abilities.
    panel_->AddAbilityButton({.name = "RayAbility", .cooldown = 1}, [](BattlePanel::StartCooldown) {});
    panel_->RemoveButtons();
    EXPECT_TRUE(panel_->GetSquadButtons().empty());
    // The button is out of the scene, while the test's own pointer still keeps the object alive.
    EXPECT_FALSE(first->GetParent());
    EXPECT_EQ(panel_->GetAbilityButtons().size(), 1u);
}

TEST_F(BattlePanelTest, AReleaseTheGateRefusesChangesNothing) {
    zun::ObjectPtr first = AddSquad(1);
    zun::ObjectPtr second = AddSquad(2);
    // Tapped before the gate is installed, so that a pulse exists which the refused tap could
    // wrongly move.
    Tap(*first);
    auto gate = std::make_shared<InputHandler>();
    gate->SetInputRelay(std::make_shared<RefuseAll>());
    SetInputHandler(gate);
    Tap(*second);
    EXPECT_EQ(activated_, std::vector<int>{1});
    EXPECT_TRUE(Pulsing(first));
}

TEST_F(BattlePanelTest, AnAbilityWithOneChargeSpendsItAtTheCooldownAndIsThenExhausted) {
    int activations = 0, finishes = 0;
    BattlePanel::StartCooldown start;
    SkillData data{.cooldown = 1, .charges = 1};
    panel_->AddAbilityButton(
        data,
        [&](BattlePanel::StartCooldown cooldown) {
            ++activations;
            start = cooldown;
        },
        [&] { ++finishes; });
    ASSERT_EQ(panel_->GetAbilityButtons().size(), 1u);
    zun::ObjectPtr button = panel_->GetAbilityButtons().front();
    // No name: the record's placeholder names it.
    EXPECT_EQ(Script(button).GetSkillName(), kNoSkillName);
    EXPECT_EQ(TextOf(*button, "ChargesCounter->Text"), "1");
    EXPECT_TRUE(button->GetChild("ChargesCounter")->IsRendered());
    Tap(*button);
    ASSERT_EQ(activations, 1);
    // Starting the cooldown takes the counter from 1 to 0 and disables the button at once, without
    // waiting for the second to pass.
    start();
    EXPECT_EQ(TextOf(*button, "ChargesCounter->Text"), "0");
    EXPECT_FALSE(Script(button).IsEnabled());
    // The finish callback still runs after the last charge, but the button does not become ready
    // again.
    Wait(1.1);
    EXPECT_EQ(finishes, 1);
    EXPECT_FALSE(Script(button).IsEnabled());
    EXPECT_FALSE(Script(button).IsActive());
    EXPECT_EQ(Script(button).GetText(), std::string(kNoSkillName) + ":\nout of\ncharges");
    Tap(*button);
    EXPECT_EQ(activations, 1);
}

TEST_F(BattlePanelTest, TheCancelButtonShowsOverAnActivatedAbilityUntilCancelledOrCooledDown) {
    int cancels = 0;
    BattlePanel::StartCooldown start;
    zun::ObjectPtr icon = zun::Object::Create("Picture");
    panel_->TryAddAbilityButton(
        {.name = "RayAbility", .icon = icon, .cooldown = 1},
        [&](BattlePanel::StartCooldown cooldown) { start = cooldown; }, {}, [&] { ++cancels; });
    // A second button of that name is not added.
    panel_->TryAddAbilityButton({.name = "RayAbility", .cooldown = 1}, [](BattlePanel::StartCooldown) {});
    ASSERT_EQ(panel_->GetAbilityButtons().size(), 1u);
    zun::ObjectPtr button = panel_->GetAbilityButtons().front();
    EXPECT_EQ(button->GetChild("Icon"), icon);
    // The icon lies on the button as its child and takes no input of its own.
    EXPECT_FALSE(icon->IsInputEnabled());
    // With an icon the label stays empty, and it is still empty after the cooldown, where a squad
    // button would say ready.
    EXPECT_EQ(Script(button).GetText(), "");
    zun::ObjectPtr container = object_->GetChild(BattlePanel::kAbilityButtonsContainer);

    Tap(*button);
    zun::ObjectPtr cancel = container->GetChild("CancelAbilityButton");
    ASSERT_TRUE(cancel);
    Tap(*cancel->GetChild("Face"));
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(cancel->GetParent());

    // Activated again and fired: the cancel button goes and the icon hides for the cooldown.
    Tap(*button);
    // The same cancel object is attached again on the second activation, so the pointer taken
    // earlier remains valid for these checks.
    EXPECT_TRUE(cancel->GetParent());
    start();
    EXPECT_FALSE(cancel->GetParent());
    EXPECT_FALSE(icon->IsRendered());
    Wait(1.1);
    EXPECT_TRUE(icon->IsRendered());
    EXPECT_EQ(Script(button).GetText(), "");
    // Still 1: the cancel button that start() removed did not report a cancel.
    EXPECT_EQ(cancels, 1);
}

TEST_F(BattlePanelTest, AbilityButtonsAreFoundByNameAndCloseUpWhenOneGoes) {
    for (const char* name : {"RayAbility", "StealthAbility"})
        panel_->AddAbilityButton({.name = name, .cooldown = 1}, [](BattlePanel::StartCooldown) {});
    // Copied before any removal, as the place that the remaining button has to move into.
    const zun::Vector first_place = panel_->GetAbilityButtons().front()->GetPosition();
    // Unknown names change nothing.
    panel_->RemoveAbilityButton("Nothing");
    panel_->SetAbilityButtonEnabled("Nothing", false);
    ASSERT_EQ(panel_->GetAbilityButtons().size(), 2u);

    zun::ObjectPtr stealth = panel_->GetAbilityButtons().back();
    panel_->SetAbilityButtonEnabled("StealthAbility", false);
    EXPECT_FALSE(Script(stealth).IsEnabled());
    EXPECT_FALSE(Script(stealth).IsActive());
    // A button disabled so can be enabled again.
    panel_->SetAbilityButtonEnabled("StealthAbility", true);
    EXPECT_TRUE(Script(stealth).IsEnabled());
    EXPECT_TRUE(Script(stealth).IsActive());

    panel_->RemoveAbilityButton("RayAbility");
    ASSERT_EQ(panel_->GetAbilityButtons().size(), 1u);
    EXPECT_EQ(stealth->GetPosition(), first_place);
    // A name that was removed can be added again; its button goes to the end of the row, not back
    // to its old place.
    panel_->AddAbilityButton({.name = "RayAbility", .cooldown = 1}, [](BattlePanel::StartCooldown) {});
    EXPECT_NE(panel_->GetAbilityButtons().back()->GetPosition(), first_place);
}

}  // namespace
}  // namespace game::ui
