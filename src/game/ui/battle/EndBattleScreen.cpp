/*
 * Puts the outcome, the loss and reward cells, the summary line and the button handlers onto the
 * children that the screen's model supplies. Children are looked up by name at the time of use,
 * and where one is missing its step is skipped. `AddLoss` and `AddReward` put a cell into a row
 * and a phrase into `lost_` or `won_`; `UpdateSummary` then rewrites the whole sentence from those
 * lists and `chest_offered_`. `OfferChest` swaps the return button for the chest until the chest
 * is clicked. Both click handlers take their callback out of the member before running it, since
 * the callback may take the screen down.
 */
#include "game/ui/battle/EndBattleScreen.h"

#include "game/common/ParticleCarrier.h"
#include "game/common/SceneUtilities.h"
#include "game/ui/battle/Parts.h"
#include "game/ui/kit/ObjectContainer.h"
#include "game/world/entity/Unit.h"
#include "toolbox/Helpers.h"
#include "toolbox/TextFunctions.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/scene/Button.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(ImageText)
ZUN_SCRIPT(EndBattleScreen)

namespace {

constexpr const char* kText = "Text";
constexpr const char* kTextGlow = "TextGlow";
constexpr const char* kReturnButton = "ReturnButton";
constexpr const char* kChest = "Chest";
constexpr const char* kRewardsContainer = "RewardsContainer";
constexpr const char* kRewardsTitle = "RewardsTitle";
constexpr const char* kNoLosses = "NoLosses";
constexpr const char* kLossesTitle = "LossesTitle";
constexpr const char* kLossesContainer = "LossesContainer";
constexpr const char* kSummary = "Summary";
constexpr const char* kRewardParticles = "Common/ParticleSystem/Reward";
// Rate times life sets how many sparkles are alive at a time: 10000 * 0.1 = 1000.
constexpr double kSparkleEmission = 10000;
constexpr double kSparkleLife = 0.1;
// The glitter is the reward burst made small and faint, so that the chest shows through it.
constexpr double kSparkleSize = 5;
constexpr double kSparkleSpeed = 60;
// Alpha runs from 0x60 down to 0x00, so a sparkle fades out instead of vanishing at full strength.
constexpr zun::Color kSparkleStart = zun::Color::FromArgb(0x60FFF0A0);
constexpr zun::Color kSparkleEnd = zun::Color::FromArgb(0x00F5A623);
constexpr double kChestPulseScale = 1.2;
constexpr double kChestPulseUp = 1;
constexpr double kChestPulseDown = 0.2;
constexpr zun::Color kVictoryColor = zun::Color::FromArgb(0xFF6FE35A);
constexpr zun::Color kDefeatColor = zun::Color::FromArgb(0xFFFF5A4E);

void SetSwitches(zun::Object& object, bool on) {
    object.RenderSwitch().Set(on);
    object.InputSwitch().Set(on);
}

}  // namespace

// ---- A cell

void ImageText::SetObjectAsImage(const zun::ObjectPtr& icon_object) {
    zun::ObjectPtr holder = object_->GetChild("ImageHolder");
    if (!holder || !icon_object) return;
    icon_object->AttachTo(*holder);
    icon_object->SetName("IconObject");
    // The object may bring a position from elsewhere, and (0, 0) lines it up with the holder. Its
    // scale is left alone, which keeps the fit made by `CreatePictureObject`.
    icon_object->SetPosition({0, 0});
}

void ImageText::SetText(const std::string& text) {
    zun::ObjectPtr child = object_->GetChild(kText);
    if (auto* component = child ? child->GetComponent<zun::Text>() : nullptr) component->SetText(text);
}

// ---- The screen

void EndBattleScreen::Init(zun::Object& object) {
    // The base class comes first, because `CreateEffect` reads `object_`.
    Script::Init(object);
    CreateEffect();
}

void EndBattleScreen::CreateEffect() {
    zun::ObjectPtr chest = object_->GetChild(kChest);
    auto* sprite = chest ? chest->GetComponent<zun::Sprite>() : nullptr;
    if (!sprite) return;
    // The mask is made from the chest sprite's own picture, so the glitter follows the chest's
    // shape and a new picture needs no change here.
    std::shared_ptr<zun::ParticleSystem> sparkle =
        CreateParticleSystem(kRewardParticles, ParticleEmitter::Mask(sprite->GetPath(), 1), true, *chest);
    if (!sparkle) return;
    // A glitter that lasts while the chest is there: the burst's own emission time is dropped.
    zun::ParticleSettings& settings = sparkle->EditSettings();
    settings.duration.reset();
    settings.life = kSparkleLife;
    settings.start_size = kSparkleSize;
    settings.end_size = kSparkleSize / 3;
    settings.speed = kSparkleSpeed;
    settings.speed_spread = kSparkleSpeed / 2;
    settings.gravity = {};
    sparkle->SetColors(kSparkleStart, kSparkleEnd);
    sparkle->SetRate(kSparkleEmission);
    // Restarted last, so that the system begins afresh with the edited settings.
    sparkle->Restart();
}

void EndBattleScreen::SetReturnButtonVisible(bool visible) {
    if (zun::ObjectPtr button = object_->GetChild(kReturnButton)) SetSwitches(*button, visible);
}

void EndBattleScreen::SetChestButtonVisible(bool visible) {
    zun::ObjectPtr chest = object_->GetChild(kChest);
    if (!chest) return;
    SetSwitches(*chest, visible);
    // A hidden chest's glitter and pulse wait with it.
    chest->UpdateSwitch().Set(visible);
}

void EndBattleScreen::ShowOutcome(bool victory) {
    PlayUiSound(victory ? kBattleWinSound : kBattleLooseSound);
    zun::ObjectPtr text = object_->GetChild(kText);
    if (auto* component = text ? text->GetComponent<zun::Text>() : nullptr) {
        component->SetText(victory ? kVictoryText : kDefeatText);
        component->SetColor(victory ? kVictoryColor : kDefeatColor);
    }
    if (zun::ObjectPtr glow = object_->GetChild(kTextGlow)) glow->RenderSwitch().Set(victory);
    UpdateSummary();
    zun::ObjectPtr rewards = object_->GetChild(kRewardsContainer);
    // Both rows are judged by the cells they hold at this moment. An `AddReward` or `AddLoss` that
    // comes later corrects the heading or the note itself.
    ShowLootHeading(victory && rewards && rewards->GetChildCount() > 0);
    zun::ObjectPtr losses = object_->GetChild(kLossesContainer);
    SetNoLossesShown(losses && losses->GetChildCount() == 0);
}

void EndBattleScreen::ShowLootHeading(bool shown) {
    // Nothing won (a defeat, or a victory without loot): no heading over an empty row, and the losses move up into its
    // place.
    zun::ObjectPtr heading = object_->GetChild(kRewardsTitle);
    if (heading) heading->RenderSwitch().Set(shown);
    zun::ObjectPtr losses_heading = object_->GetChild(kLossesTitle);
    // `losses_raised_` has a value exactly while the losses stand in the loot's place. A move is
    // due when `shown` equals `has_value()`: shown while raised moves them down, hidden while not
    // raised moves them up. The other two cases return, so repeated calls don't shift the rows
    // twice.
    if (!heading || !losses_heading || shown != losses_raised_.has_value()) return;
    // With the loot heading at y = 100 and the losses heading at y = 400, raising gives by = -300,
    // which is stored. Showing the heading again moves the same three parts by +300, back to where
    // they were.
    const double by = shown ? -*losses_raised_ : heading->GetPosition().y - losses_heading->GetPosition().y;
    for (const char* name : {kLossesTitle, kLossesContainer, kNoLosses}) {
        if (zun::ObjectPtr part = object_->GetChild(name)) part->SetPosition(part->GetPosition() + zun::Vector{0, by});
    }
    losses_raised_ = shown ? std::nullopt : std::optional<double>(by);
}

void EndBattleScreen::AddLoss(const zun::ObjectPtr& unit_image, int lost) {
    zun::ObjectPtr container = object_->GetChild(kLossesContainer);
    auto* layout = container ? container->GetScript<ObjectContainer>() : nullptr;
    zun::ObjectPtr cell = zun::CreateObject(kImageTextModel);
    auto* script = cell ? cell->GetScript<ImageText>() : nullptr;
    // Checked before anything is recorded, so that the summary never lists a loss that has no
    // cell.
    if (!layout || !script) return;
    layout->Add(cell);
    SetNoLossesShown(false);
    if (unit_image) {
        // The picture is a live unit object. With updates and input off it stands still in the
        // cell and takes no clicks.
        unit_image->UpdateSwitch().Set(false);
        unit_image->InputSwitch().Set(false);
    }
    Unit* unit = unit_image ? GetUnit(*unit_image) : nullptr;
    const std::string name = unit ? unit->GetNameToDisplay() : "";
    // Three lost units named "Tank" give "3 " and the localized name; without a name the number
    // stands alone.
    lost_.push_back(name.empty() ? zun::FormatNumber(lost) : zun::FormatNumber(lost) + " " + toolbox::L(name));
    script->SetObjectAsImage(unit_image);
    script->SetText(zun::FormatNumber(lost));
    UpdateSummary();
}

void EndBattleScreen::AddReward(const std::string& resource, double amount) {
    zun::ObjectPtr container = object_->GetChild(kRewardsContainer);
    auto* layout = container ? container->GetScript<ObjectContainer>() : nullptr;
    zun::ObjectPtr cell = zun::CreateObject(kImageTextModel);
    auto* script = cell ? cell->GetScript<ImageText>() : nullptr;
    if (!layout || !script) return;
    layout->Add(cell);
    // The resource's name serves as a picture folder here ("BlueLiquid" gives
    // "UI/HUD/BlueLiquid/Icon") and as the localization key of the summary phrase below.
    script->SetObjectAsImage(CreatePictureObject("UI/HUD/" + resource + "/Icon", {kRewardIconSize, kRewardIconSize}));
    script->SetText(zun::FormatNumber(amount));
    // Moves the losses back down if `ShowOutcome` raised them while this row was still empty.
    ShowLootHeading(true);
    won_.push_back(zun::FormatNumber(amount) + " " + toolbox::L(resource));
    UpdateSummary();
}

void EndBattleScreen::UpdateSummary() {
    zun::ObjectPtr line = object_->GetChild(kSummary);
    auto* text = line ? line->GetComponent<zun::Text>() : nullptr;
    if (!text) return;
    // The chest is added to a copy. In `won_` itself it would be added once more with every
    // rewrite of the sentence.
    std::vector<std::string> won = won_;
    if (chest_offered_) won.push_back(toolbox::L("BattleSummaryChest"));
    const std::string won_part =
        won.empty() ? toolbox::L("BattleSummaryNothingWon")
                    : toolbox::GetTextWithSubstitutedValues(toolbox::L("BattleSummaryWon"), {toolbox::JoinAsList(won)});
    const std::string lost_part = lost_.empty() ? toolbox::L("BattleSummaryNothingLost")
                                                : toolbox::GetTextWithSubstitutedValues(toolbox::L("BattleSummaryLost"),
                                                                                        {toolbox::JoinAsList(lost_)});
    text->SetText(toolbox::GetTextWithSubstitutedValues(toolbox::L("BattleSummary"), {won_part, lost_part}));
}

void EndBattleScreen::SetNoLossesShown(bool shown) {
    if (zun::ObjectPtr note = object_->GetChild(kNoLosses)) note->RenderSwitch().Set(shown);
}

void EndBattleScreen::Enter() {
    // The landing place is read now, so the screen has to stand at its final position before this
    // call. x is held while y runs to `place.y`.
    const zun::Vector place = object_->GetPosition();
    zun::Object* self = object_;
    auto timeline = object_->AddComponent<zun::Timeline>(kEnterAnimation);
    timeline->BindSetter([self, place](std::span<const double> values) {
                self->SetPosition({place.x, values[0]});
            })
        .Tween(0, {kEnterStartY})
        .Tween(kEnterTime, {place.y}, zun::Easing::BounceOut)
        .SetRemoveOnFinish(true);
}

void EndBattleScreen::SetOnReturn(std::function<void()> on_return) {
    on_return_ = std::move(on_return);
    zun::ObjectPtr button = object_->GetChild(kReturnButton);
    auto* component = button ? button->GetComponent<zun::Button>() : nullptr;
    if (!component) {
        zun::LogError("End battle screen: no return button");
        return;
    }
    // The handler lives on a child of this screen.
    component->SetOnClick([this] {
        // Runs a local copy, because leaving the battle may destroy the screen, and `on_return_`
        // with it, during the call.
        std::function<void()> on_return = on_return_;
        if (on_return) on_return();
    });
}

void EndBattleScreen::OfferChest(std::function<void()> on_open) {
    zun::ObjectPtr chest = object_->GetChild(kChest);
    // Without a chest nothing changes: the return button stays in use and the summary doesn't
    // mention a chest.
    if (!chest) return;
    on_chest_open_ = std::move(on_open);
    chest_offered_ = true;
    UpdateSummary();
    SetReturnButtonVisible(false);
    SetChestButtonVisible(true);
    zun::Object* target = chest.get();
    // One cycle lasts 1.2 s: 1 s up to scale 1.2, then 0.2 s back to 1, where the next cycle
    // starts without a jump.
    auto pulse = chest->AddComponent<zun::Timeline>(kChestPulse);
    pulse->BindSetter([target](std::span<const double> values) { target->SetScale(values[0]); })
        .Tween(0, {1})
        .Tween(kChestPulseUp, {kChestPulseScale}, zun::Easing::ElasticOut)
        .Tween(kChestPulseDown, {1}, zun::Easing::QuadIn)
        .SetCyclic(true);
    // The scale is put back as well, since the pulse can be stopped at any size on its way.
    stop_chest_pulse_ = [target] {
        target->RemoveComponent(kChestPulse);
        target->SetScale(1);
    };
    chest->SetOnMouseUp([this](const zun::PointerEvent&) {
        // The callback is moved out before it runs, so a further click finds it empty and returns
        // here.
        if (!on_chest_open_) return;
        std::function<void()> open = std::move(on_chest_open_);
        on_chest_open_ = nullptr;
        StopChestPulse();
        SetReturnButtonVisible(true);
        SetChestButtonVisible(false);
        // Runs last, when the screen's own state is already settled, because the callback is free
        // to change the screen or open a window over it.
        open();
    });
}

void EndBattleScreen::StopChestPulse() {
    if (!stop_chest_pulse_) return;
    // The member is cleared before the remover runs, so a second call returns at once.
    Remover stop = std::move(stop_chest_pulse_);
    stop_chest_pulse_ = nullptr;
    stop();
}

}  // namespace game::ui
