/*
 * Draws a chest's reward, gives it to the player and then lets the player click it out card by
 * card. Setup stores the callbacks, draws the reward and books it at once, so the clicks that
 * follow merely show what is already owned. Each click on the chest counts cards_left_ down and
 * shows the entry at that index; the click after the last card lines up all the cards kept in
 * cards_ and makes the background close the window. Movement, scaling and fading run as named
 * components on the object they change, and taking one off by name stops it.
 */
#include "game/ui/battle/ChestRewardWindow.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

#include "game/common/ParticleCarrier.h"
#include "game/common/ProgressBar.h"
#include "game/common/SceneUtilities.h"
#include "game/ui/battle/Parts.h"
#include "zun/animation/FrameAnimation.h"
#include "zun/animation/KeyChanger.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Log.h"
#include "zun/core/Random.h"
#include "zun/data/Localization.h"
#include "zun/scene/Application.h"
#include "zun/scene/Sprite.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(ChestRewardWindow)

namespace {

constexpr const char* kChest = "Chest";
constexpr const char* kCountText = "Chest->Count->Text";
constexpr const char* kCardFinishPosition = "CardFinishPosition";
constexpr const char* kDemonstrationContainer = "ChestDemonstrationContainer";
constexpr const char* kBackground = "Background";
// Lookups by name must find the card on show, so a card that is fading out takes the second name
// and gets the first one back in the final row.
constexpr const char* kCardName = "Card";
constexpr const char* kRemovedCardName = "RemovedCard";
constexpr const char* kGreenArrowName = "GreenArrow";
constexpr const char* kProgressBarName = "ProgressBar";
constexpr const char* kTextObjectModel = "Common/TextObject";
constexpr const char* kModulePictures = "UI/Common/HighResolutionComponents/Modules/";
constexpr const char* kRewardParticles = "Common/ParticleSystem/Reward";
constexpr const char* kMovementBoost = "MovementBoost";
constexpr const char* kClickAnimation = "ClickAnimation";
constexpr const char* kCardAnimation = "CardAnimation";
constexpr const char* kScaleAnimation = "ScaleAnimation";
constexpr const char* kDisappearAnimation = "DisappearAnimation";
constexpr const char* kFilling = "Filling";
// Twenty keys over one second lie about 0.053 s apart, which is close enough for the path to look
// curved.
constexpr int kPathKeys = 20;
constexpr double kPathTime = 1;
constexpr double kPathBend = 500;
constexpr double kCardScaleTime = 1;
constexpr double kCardStartScale = 0.5;
constexpr double kFillTime = 1;
constexpr double kClickScale = 0.9;
constexpr double kClickHalf = 0.2;
constexpr double kRowDelayStep = 0.1;
constexpr double kRowScaleTime = 0.5;
constexpr double kRowStartScale = 0.01;
constexpr double kChestRise = 500;
constexpr double kChestRiseTime = 0.5;
constexpr double kDisappearTime = 0.3;
constexpr double kPictureSparkleRate = 1000;
constexpr double kPictureSparkleLife = 0.3;
constexpr zun::Vector kBarSize{250, 50};
constexpr zun::Vector kBarPosition{0, 145};
constexpr zun::Vector kCountTextPosition{0, 70};
constexpr zun::Vector kArrowPosition{165, 0};
constexpr double kSmallestTextSize = 32;
constexpr double kBarTextScale = 0.7;
constexpr double kArrowTextScale = 0.5;
constexpr zun::Color kFillingColor = zun::Color::FromArgb(0xFFE6BB49);
constexpr zun::Color kFullColor = zun::Color::FromArgb(0xFF00FF00);
constexpr zun::Color kTopLevelColor = zun::Color::FromArgb(0xFFD6C42E);

std::string Localized(const char* key) {
    return zun::GetApplication().GetLocalization().GetWord(key);
}

// A text drawn at `scale`, its letters sized so that they show at the game's smallest readable size at least.
zun::ObjectPtr MakeText(const std::string& text, double scale) {
    zun::ObjectPtr object = zun::CreateObject(kTextObjectModel);
    if (!object) return nullptr;
    if (auto* component = object->GetComponent<zun::Text>()) {
        component->SetText(text);
        component->SetSize(std::max(component->GetSize(), kSmallestTextSize / scale));
    }
    object->SetName("Text");
    object->SetScale(scale);
    return object;
}

// A cubic curve through the four control points, as `count` keys over `time` seconds.
std::vector<zun::ChangerKey> PathKeys(zun::Vector p0, zun::Vector p1, zun::Vector p2, zun::Vector p3, int count,
                                      double time) {
    std::vector<zun::ChangerKey> keys;
    for (int k = 0; k < count; ++k) {
        // The first key falls on t = 0 and the last on t = 1, so both ends of the curve are hit
        // exactly. The count must be at least 2, as 1 would divide by zero.
        const double t = static_cast<double>(k) / (count - 1);
        const double u = 1 - t;
        const zun::Vector point = p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
        keys.push_back(zun::ChangerKey{.time = time * t, .position = point});
    }
    return keys;
}

// Any timeline of the same name goes first, so a quick second click restarts the animation instead
// of running two on one scale. The returned reference belongs to the object and is meant for
// adding the tweens right away.
zun::Timeline& AddScaleTimeline(zun::Object& object, const char* name) {
    object.RemoveComponent(name);
    auto timeline = object.AddComponent<zun::Timeline>(name);
    zun::Object* target = &object;  // the timeline lives on the object it scales
    timeline->BindSetter([target](std::span<const double> values) { target->SetScale(values[0]); });
    return *timeline;
}

}  // namespace

// Sorts the modules into unlocked and locked, picks one of the two lists and draws different names
// from it, each with a random count from 1 to the given maximum. If the chosen list is empty or
// items_count is not positive, the result is empty.
std::map<std::string, int> ChestRewardWindow::GetRewardArray(const zun::DataStorage& modules, int items_count,
                                                             int max_cards_count_for_each_type) {
    std::vector<std::string> unlocked;
    std::vector<std::string> locked;
    for (const std::string& name : modules.GetDataKeys()) {
        zun::DataPtr record = modules.GetData(name);
        // Records without an "Unlocked" value are not treated as modules and are left out of both
        // lists.
        if (!record || !record->HasValue("Unlocked") || name == kMovementBoost) continue;
        (record->GetBool("Unlocked") ? unlocked : locked).push_back(name);
    }
    zun::Random& random = zun::GetApplication().GetRandom();
    std::vector<std::string>* candidates = &unlocked;
    // While more than four are locked, one chest in twenty unlocks one; the last four therefore stay locked.
    if (static_cast<int>(locked.size()) > kLockedListThreshold && random.Int(1, 100) <= kLockedChanceInHundred)
        candidates = &locked;
    std::map<std::string, int> reward;
    // Every kind differs: no more kinds than candidates.
    std::vector<std::string> left = *candidates;
    // With three kinds wanted and two candidates left, this gives two; the reward may therefore be
    // smaller than asked for.
    const int kinds = std::min(items_count, static_cast<int>(left.size()));
    for (int i = 0; i < kinds; ++i) {
        const auto pick = static_cast<std::size_t>(random.Int(0, static_cast<std::int64_t>(left.size()) - 1));
        // The inner maximum keeps the range valid: a limit of 0 or less still gives one card.
        reward[left[pick]] = static_cast<int>(random.Int(1, std::max(1, max_cards_count_for_each_type)));
        // A drawn name leaves the list, so it cannot come up again and overwrite its own count in
        // the map.
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return reward;
}

// Meant to run once per window: entries_ is appended to and not cleared, while cards_left_ is set
// from the new reward alone.
void ChestRewardWindow::Setup(int items_count, int max_cards_count_for_each_type, ChestRewardCallbacks callbacks) {
    // Stored first, because both the lines below and SetChestOpening call through them.
    callbacks_ = std::move(callbacks);
    if (zun::ObjectPtr chest = object_->GetChild(kChest)) {
        // The component comes back as its base type; the cast relies on the type name asked for
        // belonging to FrameAnimation.
        auto* opening =
            static_cast<zun::FrameAnimation*>(chest->GetComponentByType(zun::FrameAnimation::kTextureTypeName));
        if (opening) {
            opening->SetEnabled(true);
            opening->Restart();
        }
    }
    PlayUiSound(kLootboxOpenSound);
    zun::DataPtr modules = callbacks_.GetModules ? callbacks_.GetModules() : nullptr;
    std::map<std::string, int> reward;
    if (modules) {
        reward = GetRewardArray(*modules, items_count, max_cards_count_for_each_type);
    } else {
        // The window still opens with an empty reward, and the first click on the chest then leads
        // straight to the final row.
        zun::LogError("Chest reward: the holdings have no modules");
    }
    SetChestOpening(reward);
}

void ChestRewardWindow::SetCount(int count) {
    SetChildText(kCountText, std::to_string(count));
}

void ChestRewardWindow::SetChestOpening(const std::map<std::string, int>& reward) {
    cards_left_ = static_cast<int>(reward.size());
    SetCount(cards_left_);
    // The whole reward goes into the holdings now, before any card is shown: leaving the game meanwhile loses none.
    for (const auto& [name, count] : reward) {
        Entry entry{.module_name = name, .count = count};
        if (callbacks_.GetCurrentModuleCardsCount)
            entry.current_cards_count = callbacks_.GetCurrentModuleCardsCount(name);
        if (callbacks_.GetMaxModuleCardsCount) entry.max_cards_count = callbacks_.GetMaxModuleCardsCount(name);
        entries_.push_back(entry);
        // Both values above are read before this increase, so the entry keeps the holdings as they
        // were before the chest. With 18 held and 5 drawn, it stores 18 and 5, and the progress
        // bar can later run from 18 to 23.
        if (callbacks_.IncreaseCardsCount) callbacks_.IncreaseCardsCount(name, count);
    }
    if (zun::ObjectPtr chest = object_->GetChild(kChest)) {
        // The handler lives on a child of this window.
        chest->SetOnMouseUp([this](const zun::PointerEvent&) { OnChestClick(); });
    }
}

// The counter is lowered first and then used as an index, so entries are shown from the last to
// the first. With two cards, the clicks show entry 1, then entry 0, and the third brings the
// counter to -1 and starts the final row. The flag stops later clicks from going further.
void ChestRewardWindow::OnChestClick() {
    if (demonstrating_) return;
    --cards_left_;
    if (cards_left_ >= 0) {
        SetCount(cards_left_);
        StartCardAnimation(entries_[static_cast<std::size_t>(cards_left_)]);
    } else {
        StartDemonstrationAnimation();
    }
    PlayChestClickAnimation();
}

void ChestRewardWindow::PlayChestClickAnimation() {
    zun::ObjectPtr chest = object_->GetChild(kChest);
    if (!chest) return;
    // The chest shrinks to 0.9 and returns to 1, each in 0.2 s; a click during that time starts
    // the bounce again.
    AddScaleTimeline(*chest, kClickAnimation)
        .Tween(0, {1})
        .Tween(kClickHalf, {kClickScale}, zun::Easing::QuadOut)
        .Tween(kClickHalf, {1}, zun::Easing::QuadIn)
        .SetRemoveOnFinish(true);
}

// Fades the object out and detaches it from its parent at the end. It serves both a card that
// makes room for the next one and the whole window when it closes.
void ChestRewardWindow::StartDisappearAnimation(zun::Object& object) {
    object.RemoveComponent(kDisappearAnimation);
    auto timeline = object.AddComponent<zun::Timeline>(kDisappearAnimation);
    zun::Object* target = &object;
    timeline->BindSetter([target](std::span<const double> values) { target->SetAlpha(values[0]); })
        .Tween(0, {1})
        .Tween(kDisappearTime, {0}, zun::Easing::QuadOut)
        .SetDetachObjectOnFinish(true);
}

void ChestRewardWindow::StartCardAnimation(const Entry& entry) {
    // The parent check limits this to a card hanging directly on the window. The rename keeps the
    // next lookup from finding the fading card in place of the new one.
    if (zun::ObjectPtr shown = object_->GetChild(kCardName); shown && shown->GetParent() == object_) {
        StartDisappearAnimation(*shown);
        shown->SetName(kRemovedCardName);
    }
    zun::ObjectPtr card = zun::CreateObject(object_->GetModelPath() + "/Card");
    zun::ObjectPtr chest = object_->GetChild(kChest);
    zun::ObjectPtr finish = object_->GetChild(kCardFinishPosition);
    // On a missing part the card is not shown, but its reward was already booked in
    // SetChestOpening and is not lost.
    if (!card || !chest || !finish) {
        zun::LogError("Chest reward: no card, chest or finish position");
        return;
    }
    card->SetName(kCardName);
    // This shared pointer keeps the card alive after its fade has detached it, so the final row
    // can show it again.
    cards_.push_back(card);
    card->AttachTo(*object_);
    const zun::Vector from = chest->GetPosition();
    const zun::Vector to = finish->GetPosition();
    auto path = card->AddComponent<zun::KeyChanger>(kCardAnimation);
    // The last two control points are the same, so the card swings out sideways from the chest and
    // slows to a stop at its finish position.
    path->SetKeys(PathKeys(from, from + zun::Vector{kPathBend, 0}, to, to, kPathKeys, kPathTime));
    path->SetRemoveOnFinish(true);

    zun::ObjectPtr picture =
        CreatePictureObject(kModulePictures + entry.module_name, {kCardPictureSize, kCardPictureSize});
    if (picture) {
        picture->SetName("Picture");
        picture->AttachTo(*card);
        if (auto* sprite = picture->GetComponent<zun::Sprite>()) {
            // The picture itself is the mask for the sparkle, with its scale passed along so that
            // the particles fit the size shown.
            std::shared_ptr<zun::ParticleSystem> sparkle = CreateParticleSystem(
                kRewardParticles, ParticleEmitter::Mask(sprite->GetPath(), picture->GetScale().x), true, *picture);
            if (sparkle) {
                sparkle->EditSettings().life = kPictureSparkleLife;
                sparkle->SetRate(kPictureSparkleRate);
            }
        }
    }
    if (zun::ObjectPtr count = MakeText("x" + std::to_string(entry.count), 1)) {
        count->SetName("CardsCount");
        count->SetPosition(kCountTextPosition);
        count->AttachTo(*card);
    }
    PlayUiSound(kCardOutSound);
    zun::Object* raw = card.get();
    // The title and the progress bar come at the end of this one-second growth. The callback
    // copies the entry and may hold a raw card pointer, as the timeline belongs to that card.
    AddScaleTimeline(*card, kScaleAnimation)
        .Tween(0, {kCardStartScale})
        .Tween(kCardScaleTime, {1}, zun::Easing::QuadOut)
        .Call([this, raw, entry] {
            if (zun::ObjectPtr title = raw->GetChild("Title")) {
                // The title is the module's own name, as the cards have always shown it.
                if (auto* text = title->GetComponent<zun::Text>()) text->SetText(entry.module_name);
            }
            AddProgressBar(*raw, entry);
        })
        .SetRemoveOnFinish(true);
}

// Adds a bar that counts the new cards up within a second. The text shows whole cards while the
// fill moves smoothly: with 18 of 20 held and 5 drawn, the text goes from 18/20 to 23/20, and the
// fill starts at 0.9 and stops at 1 once the second new card is in.
void ChestRewardWindow::AddProgressBar(zun::Object& card, const Entry& entry) {
    zun::ObjectPtr bar_object = zun::CreateObject(kProgressBarModel);
    auto* bar = bar_object ? bar_object->GetScript<ProgressBar>() : nullptr;
    if (!bar) return;
    bar_object->SetName(kProgressBarName);
    bar_object->SetPosition(kBarPosition);
    bar_object->AttachTo(card);
    bar->Setup(
        {.size = kBarSize, .get_custom_color = [](double fill) { return fill < 1 ? kFillingColor : kFullColor; }});
    zun::ObjectPtr text_object = MakeText("", kBarTextScale);
    if (text_object) text_object->AttachTo(*bar_object);
    auto* text = text_object ? text_object->GetComponent<zun::Text>() : nullptr;
    // The setter holds raw pointers to the bar, its script and its text, which fits because the
    // timeline lives on the bar object.
    zun::Object* holder = bar_object.get();
    auto filling = bar_object->AddComponent<zun::Timeline>(kFilling);
    filling
        ->BindSetter([holder, bar, text, entry](std::span<const double> values) {
            const double c = values[0];
            double fill = 1;
            // No maximum means the module is at its top level: the bar is full from the start, in
            // its own colour and with a word instead of numbers.
            if (entry.max_cards_count) {
                if (text)
                    text->SetText(fmt::format("{}/{}", entry.current_cards_count + static_cast<int>(std::floor(c)),
                                              *entry.max_cards_count));
                // A maximum of 0 counts as full, which avoids a division by zero.
                fill = *entry.max_cards_count > 0
                           ? std::min(1.0, (entry.current_cards_count + c) / *entry.max_cards_count)
                           : 1.0;
            } else {
                if (text) text->SetText(Localized("ChestRewardWindow_MAX"));
                bar->Setup({.size = kBarSize, .color = kTopLevelColor});
            }
            // The setter runs again and again while the bar fills, so the lookup by name keeps it
            // from adding a second arrow. At the top level no arrow comes, since nothing is left
            // to upgrade.
            if (entry.max_cards_count && fill >= 1 && !holder->GetChild(kGreenArrowName)) {
                zun::ObjectPtr arrow = zun::CreateObject(kChestRewardWindowModel + std::string("/Card/GreenArrow"));
                if (arrow) {
                    arrow->SetName(kGreenArrowName);
                    arrow->SetPosition(kArrowPosition);
                    arrow->AttachTo(*holder);
                    if (zun::ObjectPtr label =
                            MakeText(Localized("ChestRewardWindow_UpgradeAvailable"), kArrowTextScale))
                        label->AttachTo(*arrow);
                }
            }
            bar->SetProgress(fill);
        })
        .Tween(0, {0})
        .Tween(kFillTime, {static_cast<double>(entry.count)}, zun::Easing::QuadOut)
        .SetRemoveOnFinish(true);
}

// Turns the window from clicking to its closing view: all shown cards in a row, the chest moved up
// and the background ready to close the window.
void ChestRewardWindow::StartDemonstrationAnimation() {
    demonstrating_ = true;
    if (zun::ObjectPtr shown = object_->GetChild(kCardName); shown && shown->GetParent() == object_) shown->Detach();
    zun::ObjectPtr row = object_->GetChild(kDemonstrationContainer);
    const double k = static_cast<double>(cards_.size());
    for (std::size_t n = 0; n < cards_.size(); ++n) {
        const zun::ObjectPtr& card = cards_[n];
        const double i = static_cast<double>(n) + 1;
        card->SetName(kCardName);
        if (row) card->AttachTo(*row);
        // The row's formula as the window has always had it: it stands half a card off centre.
        card->SetPosition({-kCardStep * k / 2 + kCardStep * (i - 1), 0});
        if (zun::ObjectPtr bar = card->GetChild(kProgressBarName)) bar->Detach();
        // A card clicked away within its first second still has its growth timeline, whose end
        // would add a title and a bar to the row. A leftover fade would detach the card, so these
        // components go, and the alpha is put back to 1.
        card->RemoveComponent(kScaleAnimation);
        card->RemoveComponent(kCardAnimation);
        card->RemoveComponent(kDisappearAnimation);
        card->SetAlpha(1);
        if (zun::ObjectPtr title = card->GetChild("Title")) title->Detach();
        // The second tween holds the small scale as a delay: the first card grows at once, the
        // second after 0.1 s, the third after 0.2 s.
        AddScaleTimeline(*card, kScaleAnimation)
            .Tween(0, {kRowStartScale})
            .Tween(kRowDelayStep * (i - 1), {kRowStartScale})
            .Tween(kRowScaleTime, {1}, zun::Easing::BackOut)
            .SetRemoveOnFinish(true);
    }
    if (zun::ObjectPtr chest = object_->GetChild(kChest)) {
        if (zun::ObjectPtr count = chest->GetChild("Count")) count->Detach();
        // The starting place is read once, so the chest rises 500 from where it stands while its x
        // stays the same.
        const zun::Vector place = chest->GetPosition();
        zun::Object* target = chest.get();
        chest->RemoveComponent(kScaleAnimation);
        auto rise = chest->AddComponent<zun::Timeline>(kScaleAnimation);
        rise->BindSetter([target, place](std::span<const double> values) {
                target->SetPosition({place.x, values[0]});
            })
            .Tween(0, {place.y})
            .Tween(kChestRiseTime, {place.y - kChestRise}, zun::Easing::QuadOut)
            .SetRemoveOnFinish(true);
        chest->InputSwitch().Set(false);
    }
    if (zun::ObjectPtr hint = object_->GetChild("Hint")) {
        if (auto* text = hint->GetComponent<zun::Text>()) text->SetKey("ChestRewardWindow_TapToClose");
    }
    if (zun::ObjectPtr background = object_->GetChild(kBackground)) {
        // The background gets this handler just now, so a stray click beside the chest cannot
        // close the window before all cards have been shown.
        background->SetOnMouseUp([this](const zun::PointerEvent&) {
            Close();
            PlayChestClickAnimation();
        });
    }
}

// Turns input off and fades the window, which detaches itself after 0.3 s. A second call during
// the fade returns early, because it would otherwise start again from full alpha.
void ChestRewardWindow::Close() {
    if (object_->GetComponentByName(kDisappearAnimation)) return;
    object_->InputSwitch().Set(false);
    StartDisappearAnimation(*object_);
}

}  // namespace game::ui
