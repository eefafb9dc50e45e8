/*
 * Shows a row of cards, one for each kind in the model's "Kinds" list, with the level, time and
 * price of its next upgrade, and starts the chosen upgrade. Open fills the cards and fades the
 * menu in; the cards are a snapshot of the player's data, the game's data and the workshop at that
 * moment. A press therefore asks the workshop and the resources again before it spends, starts the
 * upgrade and closes. Closing only calls the opener's callback, which does the actual hiding.
 */
#include "game/ui/workshop/WorkshopUpgradeMenu.h"

#include <algorithm>
#include <map>

#include "game/common/SceneUtilities.h"
#include "game/ui/kit/UIComposers.h"
#include "game/ui/kit/UIFactories.h"
#include "game/ui/kit/UIManager.h"
#include "game/units/services/AttackUnitUpgrading.h"
#include "toolbox/Helpers.h"
#include "toolbox/TextFunctions.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Log.h"
#include "zun/data/Model.h"
#include "zun/math/Color.h"
#include "zun/scene/Button.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(WorkshopUpgradeMenu)

namespace {

constexpr const char* kPlatformPictures = "UI/Common/HighResolutionComponents/Platforms/";
constexpr const char* kAppearance = "WorkshopAppearance";
constexpr double kAppearanceTime = 0.3;
constexpr zun::Color kLockedTint = zun::Color::FromArgb(0xFF141414);

void SetText(const zun::ObjectPtr& object, const std::string& text) {
    zun::Text* component = object ? object->GetComponent<zun::Text>() : nullptr;
    if (component) component->SetText(text);
}

}  // namespace

void WorkshopUpgradeMenu::Open(std::function<void()> on_show_animation_finish, std::function<void()> on_close) {
    on_close_ = std::move(on_close);
    if (zun::ObjectPtr close = object_->GetChild("CloseButton"))
        if (auto* button = close->GetComponent<zun::Button>()) button->SetOnClick([this] { Close(); });
    FillCards();
    // A fade left from an earlier opening is removed first, or it would write the alpha alongside
    // the new one and run its own finish callback as well.
    object_->RemoveComponent(kAppearance);
    zun::Object* menu = object_;
    auto timeline = object_->AddComponent<zun::Timeline>(kAppearance);
    timeline->BindSetter([menu](std::span<const double> values) { menu->SetAlpha(values[0]); })
        .Tween(0, {0})
        .Tween(kAppearanceTime, {1})
        .Call([finish = std::move(on_show_animation_finish)] {
            if (finish) finish();
        })
        .SetRemoveOnFinish(true);
}

void WorkshopUpgradeMenu::Close() {
    // A copy: the close hides this menu and may replace the callback.
    std::function<void()> close = on_close_;
    if (close) close();
}

void WorkshopUpgradeMenu::FillCards() {
    zun::ObjectPtr cards = object_->GetChild("Cards");
    zun::ModelPtr model = object_->GetModel();
    if (!cards || !model) {
        zun::LogError("The workshop menu lacks its cards or its model");
        return;
    }
    for (const zun::ObjectPtr& old : cards->GetChildren()) old->Detach();
    const zun::DataPtr player = callbacks_.GetPlayerVehiclesData ? callbacks_.GetPlayerVehiclesData() : nullptr;
    const zun::DataPtr game = callbacks_.GetGameVehiclesData ? callbacks_.GetGameVehiclesData() : nullptr;
    Service_AttackUnitUpgrading* upgrading =
        callbacks_.FindAttackUnitUpgrading ? callbacks_.FindAttackUnitUpgrading() : nullptr;
    const std::optional<Service_AttackUnitUpgrading::Upgrade> running =
        upgrading ? upgrading->GetPlatform() : std::nullopt;
    // Three cases in this order: no workshop, a workshop that is busy with a named kind, and a
    // free one. The running upgrade is empty without a workshop, so that case has to be tested
    // first.
    SetText(object_->GetChild("Status"), !upgrading ? toolbox::L("WorkshopNoWorkshop")
                                         : running  ? toolbox::L("WorkshopUpgrading") + " " + toolbox::L(running->kind)
                                                    : toolbox::L("WorkshopPick"));
    int index = 0;
    for (const std::string& kind : model->GetData()->GetValueArray("Kinds")) {
        zun::ObjectPtr card = zun::CreateObject(kCardModel);
        if (!card) continue;
        card->SetName(kind);
        card->AttachTo(*cards);
        // The index advances only for cards that were really created, so a failed one leaves no
        // gap. The third card stands at 2 * kCardStep.
        card->SetPosition({index++ * kCardStep, 0});
        zun::DataPtr record = player ? player->GetData(kind) : nullptr;
        zun::DataPtr entry = game ? game->GetData(kind) : nullptr;
        // A kind without a player record counts as level 1 and locked, so it still gets a card,
        // with a darkened picture.
        const int level = record ? static_cast<int>(record->GetInt("Level", 1)) : 1;
        const bool unlocked = record && record->GetBool("Unlocked", false);
        // The next level's record decides whether an upgrade exists: at level 3 it is "Level_4",
        // and when that is absent the kind is at its top level.
        zun::DataPtr next = entry ? entry->GetData("Level_" + std::to_string(level + 1)) : nullptr;
        if (zun::ObjectPtr picture = card->GetChild("Picture")) {
            if (auto* sprite = picture->GetComponent<zun::Sprite>())
                sprite->SetPath(kPlatformPictures + kind + "/" + std::to_string(std::min(level, 5)));
            if (!unlocked) picture->SetColor(kLockedTint);
        }
        SetText(card->GetChild("Name"), toolbox::L(kind));
        zun::ObjectPtr button_object = card->GetChild("UpgradeButton");
        zun::Button* button = button_object ? button_object->GetComponent<zun::Button>() : nullptr;
        // Being locked outranks being at the top: a locked kind shows the locked text and no
        // duration, while an unlocked one without a next level shows its level and "MAX". Neither
        // offers a button, and the price below is not read, since it needs the next level's
        // record.
        if (!unlocked || !next) {
            SetText(card->GetChild("Level"),
                    !unlocked ? toolbox::L("WorkshopLocked") : toolbox::L("LevelText") + " " + std::to_string(level));
            SetText(card->GetChild("Duration"), unlocked ? "MAX" : "");
            if (button_object) SetVisible(std::vector<zun::ObjectPtr>{button_object}, false);
            continue;
        }
        SetText(card->GetChild("Level"),
                toolbox::L("LevelText") + " " + std::to_string(level) + "  >  " + std::to_string(level + 1));
        SetText(card->GetChild("Duration"), toolbox::GetTimeString(next->GetFloat("UpgradingDuration", 0)));
        const BuildCostList price = ReadUpgradeCost(*next);
        const BuildResourceCheck check =
            callbacks_.CheckIfEnoughResources ? callbacks_.CheckIfEnoughResources(price) : BuildResourceCheck{};
        if (zun::ObjectPtr list = MakePriceList(price, check)) {
            if (zun::ObjectPtr cost = card->GetChild("Cost")) list->AttachTo(*cost);
        }
        if (button) {
            // All three must hold: a workshop, no upgrade running in it, and enough resources for
            // this price. One running upgrade thus disables the button on every card.
            button->SetEnabled(upgrading && !running && check.enough);
            // The kind and the price are captured as copies, because the press comes long after
            // this loop's variables are gone.
            button->SetOnClick([this, kind, price] { StartUpgrade(kind, price); });
        }
    }
}

void WorkshopUpgradeMenu::StartUpgrade(const std::string& kind, const BuildCostList& price) {
    Service_AttackUnitUpgrading* upgrading =
        callbacks_.FindAttackUnitUpgrading ? callbacks_.FindAttackUnitUpgrading() : nullptr;
    // The state may have changed since the cards were made.
    if (!upgrading || upgrading->GetPlatform()) return;
    // Tested against the price shown on the card. Without a way to check, the upgrade is refused,
    // and both tests stand before the spending so that a refused press costs nothing.
    if (!callbacks_.CheckIfEnoughResources || !callbacks_.CheckIfEnoughResources(price).enough) return;
    if (callbacks_.SpendResources) callbacks_.SpendResources(price);
    upgrading->Start(kind);
    // Comes last, because the opener's callback may take the menu away.
    Close();
}

}  // namespace game::ui
