/*
 * Prepares the daily-reward menu with callbacks and shows it if a reward is due. WorkOutProgress
 * must have run first, since it creates the progress that the display step needs and otherwise
 * gives up on. The menu's callbacks share that progress, so the day shown, the rewards listed and
 * the streak saved on a claim agree with each other.
 */
#include "game/shell/lobby/DailyRewardOffer.h"

#include "game/common/Sounds.h"
#include "game/shell/DailyRewardProgress.h"
#include "game/shell/GameParameters.h"
#include "game/shell/Lobby.h"
#include "game/shell/lobby/LobbyHUD.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/dailyreward/DailyReward.h"
#include "toolbox/Helpers.h"
#include "toolbox/Value.h"
#include "zun/platform/PhoneServices.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

constexpr const char* kDailyRewardSound = "Sounds/daily_reward_window.ogg";
// What sharing the invitation from the daily-reward window adds.
constexpr double kShareRewardGems = 20;

// May be null; both users test it.
zun::ModelPtr GetPlayerAttributes() {
    return zun::GetApplication().GetModelManager().GetModel(model_paths::kPlayerAttributes);
}

}  // namespace

DailyRewardOffer::DailyRewardOffer(Owner& lobby, LobbyHUD& hud) : lobby_(lobby), hud_(hud) {}

DailyRewardOffer::~DailyRewardOffer() = default;

// Puts a new object in place of the old one instead of changing it, so a menu already set up keeps
// the progress it was given. Without the player's attributes the earlier progress stays.
void DailyRewardOffer::WorkOutProgress() {
    if (zun::ModelPtr attributes = GetPlayerAttributes())
        progress_ = std::make_shared<DailyRewardProgressManager>(
            DailyRewardProgressManager::FromPlayerAttributes(lobby_.GetSetup().saved_state, *attributes));
}

void DailyRewardOffer::DisplayDailyRewardMenuIfRewardExists() {
    tutorial::TutorialManager* tutorials = tutorial::GetTutorialManager();
    // A name here means some tutorial is still incomplete, whichever it is.
    if (tutorials && tutorials->GetFirstIncompleteTutorialName()) return;
    zun::ObjectPtr base = lobby_.GetHomeBase();
    zun::ObjectPtr menu_object = base ? base->GetChild("BaseUI->DailyReward") : nullptr;
    auto* menu = menu_object ? menu_object->GetScript<ui::DailyReward>() : nullptr;
    zun::ModelPtr attributes = GetPlayerAttributes();
    // A local copy for the callbacks to capture, which keeps the progress alive as long as the
    // menu holds them.
    std::shared_ptr<DailyRewardProgressManager> progress = progress_;
    if (!menu || !attributes || !progress) return;
    PlayAudio(kDailyRewardSound);
    std::weak_ptr<int> alive = alive_;
    zun::WeakObject weak_base = base;
    zun::WeakObject weak_menu = menu_object;
    // The reward may come over a screen that has the HUD away already (the build menu, opened during the zoom-in):
    // its close gives the HUD back only if it took it.
    zun::ObjectPtr controls = base->GetChild("HomeControllers");
    // Read before the HUD is turned off below, or it would record this menu's own change. A base
    // without the controls object counts as having had the HUD shown.
    const bool hud_was_shown = !controls || controls->RenderSwitch().Get();
    // The day number is the length of the progress list: three entries show day 3.
    menu->Setup({
        .GetDayNumber = [progress] { return static_cast<int>(progress->GetProgress().size()); },
        .GetRewardByDays =
            [progress] {
                std::vector<ui::DayReward> rewards;
                for (const DailyReward& day : progress->GetRewardByDays())
                    rewards.emplace_back(day.resource, day.amount);
                return rewards;
            },
        .OnClaim =
            [this, alive, progress, attributes] {
                if (alive.expired()) return;
                // The progress goes into the model first, so that the resource change sends it along.
                lobby_.GetSetup().saved_state.SaveArray(*attributes, "DailyReward", progress->GetProgress());
                // With no current reward, or no value for its resource, the streak is still saved
                // but nothing is added.
                std::optional<DailyReward> reward = progress->GetCurrentReward();
                if (toolbox::Value* value = reward ? lobby_.GetResourceValue(reward->resource) : nullptr)
                    value->SetBy(reward->amount);
            },
        .OnClose =
            [this, alive, weak_base, weak_menu, hud_was_shown] {
                // The menu is detached even when the lobby has gone; only the HUD, which belongs
                // to the lobby, needs the token.
                if (zun::ObjectPtr held = weak_menu.lock()) held->Detach();
                zun::ObjectPtr held_base = weak_base.lock();
                if (!alive.expired() && held_base && hud_was_shown) hud_.SetHUDEnabled(true, *held_base);
            },
        .OnShare =
            [this, alive] {
                if (alive.expired()) return;
                if (zun::PhoneServices* services = zun::GetApplication().FindPhoneServices())
                    services->ShareText(toolbox::L("DownloadTessaron"), "text/plain", toolbox::L("ShareTextTitle"));
                if (toolbox::Value* gems = lobby_.GetResourceValue("Gem")) gems->SetBy(kShareRewardGems);
            },
    });
    // Tested before the HUD is touched, so a day without a reward leaves the home screen as it
    // was.
    if (!progress->IsRewardEnabled()) {
        menu_object->Detach();
        return;
    }
    hud_.SetHUDEnabled(false, *base);
    // Display's callback turns the base's input on, and holds the base weakly because it may have
    // gone by then.
    menu->Display([weak_base] {
        if (zun::ObjectPtr held = weak_base.lock()) held->InputSwitch().Set(true);
    });
}

}  // namespace game
