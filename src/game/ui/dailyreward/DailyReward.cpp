/*
 * Draws a strip of reward tiles and passes button clicks on to the callbacks. Init wires the
 * buttons while the callbacks are still empty; Setup then stores them, asks for the rewards and
 * today's number and draws the tiles; Display makes the window visible and starts its pop-up. Each
 * click looks its callbacks up afresh, which is why the wiring can come before Setup.
 */
#include "game/ui/dailyreward/DailyReward.h"

#include "game/ui/kit/PopUpAnimation.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/math/Color.h"
#include "zun/scene/Button.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(DailyReward)

namespace {

// Today's tile: an amber back and a golden day circle.
constexpr zun::Color kTodayBackTint = zun::Color::FromArgb(0xFF674721);
constexpr zun::Color kTodayCircleTint = zun::Color::FromArgb(0xFFD3C820);

void SetText(const zun::ObjectPtr& object, const std::string& text) {
    zun::Text* component = object ? object->GetComponent<zun::Text>() : nullptr;
    if (component) component->SetText(text);
}

void Tint(const zun::ObjectPtr& object, zun::Color color) {
    if (object) object->SetColor(color);
}

}  // namespace

void DailyReward::Init(zun::Object& object) {
    Script::Init(object);
    // Takes pointers to members rather than the functions themselves, since these are not set yet
    // when Init runs. A missing button is logged and the others are still wired.
    auto wire = [this](const char* name, std::initializer_list<std::function<void()> Callbacks::*> steps) {
        zun::ObjectPtr control = object_->GetChild(name);
        zun::Button* button = control ? control->GetComponent<zun::Button>() : nullptr;
        if (!button) {
            zun::LogError(std::string("The daily reward window has no button ") + name);
            return;
        }
        // The handler outlives this call, but the array behind an initializer list does not, so
        // the steps are copied into a vector.
        std::vector<std::function<void()> Callbacks::*> list(steps);
        button->SetOnClick([this, list] {
            for (auto step : list) {
                // A copy: the close detaches the window, and with it this script's callbacks.
                std::function<void()> callback = callbacks_.*step;
                if (callback) callback();
            }
        });
    };
    wire("CloseButton", {&Callbacks::OnClose});
    wire("ClaimButton", {&Callbacks::OnClaim, &Callbacks::OnClose});
    // The order matters: the close detaches the window, so the share and the claim must be
    // reported before it.
    wire("ShareButton", {&Callbacks::OnShare, &Callbacks::OnClaim, &Callbacks::OnClose});
}

// Meant for one call per window: the tiles are added to the container and earlier ones are not
// removed.
void DailyReward::Setup(Callbacks callbacks) {
    callbacks_ = std::move(callbacks);
    std::vector<DayReward> rewards =
        callbacks_.GetRewardByDays ? callbacks_.GetRewardByDays() : std::vector<DayReward>{};
    int day = callbacks_.GetDayNumber ? callbacks_.GetDayNumber() : 0;
    DisplayProgress(rewards, day);
}

void DailyReward::Display(std::function<void()> on_show_animation_finish) {
    object_->RenderSwitch().Set(true);
    object_->InputSwitch().Set(true);
    ShowPopUpAnimation(*object_, std::move(on_show_animation_finish));
}

void DailyReward::DisplayProgress(const std::vector<DayReward>& reward_by_days, int day_number) {
    zun::ObjectPtr container = object_->GetChild("RewardsContainer");
    if (!container) {
        zun::LogError("The daily reward window has no RewardsContainer");
        return;
    }
    for (std::size_t index = 0; index < reward_by_days.size(); ++index) {
        const int day = static_cast<int>(index) + 1;
        zun::ObjectPtr tile = zun::CreateObject(kTileModel);
        if (!tile) continue;
        tile->AttachTo(*container);
        // The first tile sits at 0 and the third, index 2, at 2 * 254 = 508.
        tile->SetPosition({static_cast<double>(index) * kTileStep, 0});
        SetText(tile->GetChild("Circle->Text"), std::to_string(day));
        // Days count from 1, so a day number of 0, as when GetDayNumber is unset, marks no tile;
        // neither does one past the end of the list.
        if (day == day_number) {
            if (zun::ObjectPtr frame = tile->GetChild("Frame")) frame->RenderSwitch().Set(true);
            Tint(tile->GetChild("Back"), kTodayBackTint);
            Tint(tile->GetChild("Circle"), kTodayCircleTint);
        }
        const auto& [resource, amount] = reward_by_days[index];
        std::string icon_path = std::string(kTileModel) + "/" + resource;
        // A resource without an icon or badge model still keeps its tile and day number.
        if (zun::ObjectPtr icon = zun::CreateObject(icon_path)) {
            icon->SetScale(kIconScale);
            icon->AttachTo(*tile);
        }
        if (zun::ObjectPtr badge = zun::CreateObject(icon_path + "Amount")) {
            badge->AttachTo(*tile);
            SetText(badge->GetChild("Text"), zun::FormatNumber(amount));
        }
    }
}

}  // namespace game::ui
