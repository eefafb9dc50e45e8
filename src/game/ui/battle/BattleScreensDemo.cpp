/*
 * Runs a test scene that puts a battle panel up and lets its buttons bring in the end-of-battle
 * screen and the chest window. Init attaches the panel, fills it and wires the two outcome
 * buttons; a victory screen offers a chest, whose window reads and changes the module holdings
 * kept in modules_. Those holdings are parsed once per Init, so cards won in one chest are still
 * there for the next. Button callbacks reach the demo through a weak pointer and do nothing once
 * the scene object is gone.
 */
#include "game/ui/battle/BattleScreensDemo.h"

#include <fmt/core.h>

#include "game/common/ButtonBehaviour.h"
#include "game/ui/battle/BattlePanel.h"
#include "game/ui/battle/ChestRewardWindow.h"
#include "game/ui/battle/EndBattleScreen.h"
#include "game/ui/battle/Parts.h"
#include "zun/core/Log.h"

namespace game::ui {

ZUN_SCRIPT(BattleScreensDemo)

namespace {

constexpr const char* kModulePictures = "UI/Common/HighResolutionComponents/Modules/";
constexpr double kFlareCooldown = 15;

// Five unlocked modules, one near its next level, one at its top level, and the never-drawn movement boost.
constexpr const char* kHoldings = R"(<Modules>
  <MiniGun Unlocked="true" Level="1" Collected="18"/>
  <Laser Unlocked="true" Level="3" Collected="0"/>
  <Mortar Unlocked="true" Level="1" Collected="2"/>
  <TeslaCannon Unlocked="true" Level="1" Collected="5"/>
  <Flamethrower Unlocked="false" Level="1" Collected="0"/>
  <MovementBoost Unlocked="true" Level="1" Collected="0"/>
</Modules>)";

// Looks the panel up again by name instead of keeping a pointer; the result is null both when the
// child is missing and when it carries no BattlePanel script.
BattlePanel* PanelOf(zun::Object& scene) {
    zun::ObjectPtr panel = scene.GetChild(kBattlePanelName);
    return panel ? panel->GetScript<BattlePanel>() : nullptr;
}

}  // namespace

void BattleScreensDemo::Init(zun::Object& object) {
    Script::Init(object);
    modules_ = zun::DataStorage::FromXml(kHoldings);
    zun::ObjectPtr panel = zun::CreateObject(kBattlePanelModel);
    // Without the panel the method ends here, so the Victory and Defeat buttons stay unwired too.
    if (!panel) return;
    // The panel goes in before the modal root, which keeps windows opened under that root above
    // it; a scene without the root takes the panel as its last child.
    if (zun::ObjectPtr root = object.GetChild("ModalRoot")) {
        panel->AttachBefore(object, *root);
    } else {
        panel->AttachTo(object);
    }
    panel->SetVisible(true);
    AddPanelButtons();
    zun::WeakObject scene = object.GetPtr();
    // The action is a plain function pointer, so the lambdas passed in must capture nothing and
    // get the demo as their argument. A button missing from the scene is skipped.
    auto wire = [&object, scene](const char* name, void (*action)(BattleScreensDemo&)) {
        zun::ObjectPtr button = object.GetChild(name);
        if (!button) return;
        SetDefaultButtonBehaviour(*button, [scene, action] {
            zun::ObjectPtr self = scene.lock();
            if (auto* demo = self ? self->GetScript<BattleScreensDemo>() : nullptr) action(*demo);
        });
    };
    wire("Victory", [](BattleScreensDemo& demo) { demo.ShowEndScreen(true); });
    wire("Defeat", [](BattleScreensDemo& demo) { demo.ShowEndScreen(false); });
    zun::Log("Battle screens demo started");
}

void BattleScreensDemo::AddPanelButtons() {
    BattlePanel* panel = PanelOf(*object_);
    if (!panel) return;
    for (int squad = 1; squad <= 2; ++squad) {
        SkillData flare{.name = "Flare ", .cooldown = kFlareCooldown};
        // Each callback copies the squad number, as the loop variable is gone by the time a button
        // is pressed.
        panel->AddSquadButton(
            flare,
            [squad](const zun::ObjectPtr& button, BattlePanel::StartCooldown start,
                    BattlePanel::AddActivatedAnimation pulse) {
                zun::Log(fmt::format("Battle screens demo: squad {} activated", squad));
                pulse();
                // The demo throws its flare at once: the button cools down.
                if (auto* script = button->GetScript<AbilityButton>()) script->SetEnabled(false);
                start();
            },
            [squad](const zun::ObjectPtr& button) {
                zun::Log(fmt::format("Battle screens demo: squad {} ready", squad));
                // Undoes the disabling done at the press; without this the button would stay off
                // after its first cooldown.
                if (auto* script = button->GetScript<AbilityButton>()) script->SetEnabled(true);
            });
    }
    // One body serves both abilities: "Ray" becomes the skill "RayAbility" with two charges and a
    // cancel callback, while "Stealth" becomes "StealthAbility" with no charge count and an empty
    // cancel callback.
    for (const char* name : {"Ray", "Stealth"}) {
        const std::string skill = std::string(name) + "Ability";
        SkillData ability{.name = skill,
                          .icon = CreatePictureObject(kModulePictures + std::string(name), {170, 170}),
                          .cooldown = 5,
                          .charges = std::string(name) == "Ray" ? std::optional<int>(2) : std::nullopt};
        panel->TryAddAbilityButton(
            ability,
            [skill](BattlePanel::StartCooldown start) {
                zun::Log("Battle screens demo: " + skill + " activated");
                // The stealth starts at once; the ray waits for its target, or for the cancel.
                if (skill == "StealthAbility") start();
            },
            [skill] { zun::Log("Battle screens demo: " + skill + " ready"); },
            std::string(name) == "Ray" ? std::function<void()>([] { zun::Log("Battle screens demo: ray cancelled"); })
                                       : std::function<void()>());
    }
}

void BattleScreensDemo::ShowEndScreen(bool victory) {
    // A screen from an earlier press is taken out first, so repeated presses do not pile screens
    // up.
    if (zun::ObjectPtr old = object_->GetChild("EndBattleScreen")) old->Detach();
    zun::ObjectPtr screen_object = zun::CreateObject(kEndBattleScreenModel);
    auto* screen = screen_object ? screen_object->GetScript<EndBattleScreen>() : nullptr;
    if (!screen) return;
    // Below the windows' root, as the lobby's modal root lies above the bases.
    if (zun::ObjectPtr root = object_->GetChild("ModalRoot")) {
        screen_object->AttachBefore(*object_, *root);
    } else {
        screen_object->AttachTo(*object_);
    }
    screen->ShowOutcome(victory);
    screen->AddLoss(CreatePictureObject(kModulePictures + std::string("MiniGun"), {170, 170}), 4);
    screen->AddLoss(CreatePictureObject(kModulePictures + std::string("Laser"), {170, 170}), 1);
    if (victory) {
        screen->AddReward("BlueLiquid", 420);
        screen->AddReward("RedLiquid", 135);
        screen->AddReward("BattleScore", 18);
    }
    // The handler is stored in the screen it detaches, so it holds a raw pointer; a shared one
    // would make the screen keep itself alive.
    zun::Object* raw = screen_object.get();
    screen->SetOnReturn([raw] {
        zun::Log("Battle screens demo: home");
        raw->Detach();
    });
    if (victory) {
        zun::WeakObject scene = object_->GetPtr();
        screen->OfferChest([scene] {
            zun::ObjectPtr self = scene.lock();
            if (auto* demo = self ? self->GetScript<BattleScreensDemo>() : nullptr) demo->OpenChest();
        });
    }
    // The screen enters last, after its outcome, losses, rewards and callbacks are in place.
    screen->Enter();
    zun::Log(fmt::format("Battle screens demo: {} screen", victory ? "victory" : "defeat"));
}

void BattleScreensDemo::OpenChest() {
    zun::ObjectPtr root = object_->GetChild("ModalRoot");
    // With no modal root the handle stays empty, the cast below gives null and no chest opens.
    ModalWindowHandle handle = root ? CreateModalWindow(kChestRewardWindowModel, *root) : ModalWindowHandle{};
    auto* window = handle.As<ChestRewardWindow>();
    if (!window) return;
    // The callbacks copy this shared pointer and not the demo, so the holdings last as long as the
    // window needs them.
    zun::DataPtr modules = modules_;
    auto record = [modules](const std::string& name) { return modules->GetOrCreateData(name); };
    // One kind of module with 1 to 20 cards. A single module is locked in these holdings, too few
    // for the window's draw from the locked ones, so the reward is one of the four unlocked
    // modules besides the movement boost.
    window->Setup(
        1, 20,
        ChestRewardCallbacks{
            .GetModules = [modules] { return modules; },
            .IncreaseCardsCount =
                [record](const std::string& name, int count) {
                    zun::DataPtr held = record(name);
                    // Collected just grows and the level stays: MiniGun with 18 cards and 5 more
                    // holds 23, still at level 1.
                    held->Set("Collected", static_cast<int>(held->GetInt("Collected")) + count);
                    held->Set("Unlocked", true);
                    zun::Log(fmt::format("Battle screens demo: {} cards of {}", count, name));
                },
            .GetCurrentModuleCardsCount =
                [record](const std::string& name) { return static_cast<int>(record(name)->GetInt("Collected")); },
            .GetMaxModuleCardsCount = [record](const std::string& name) -> std::optional<int> {
                // An empty maximum marks the top level, as for Laser at level 3; the others need
                // 20, so MiniGun with 18 is two cards short.
                if (record(name)->GetInt("Level") >= 3) return std::nullopt;
                return 20;
            },
        });
}

}  // namespace game::ui
