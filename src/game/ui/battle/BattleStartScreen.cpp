/*
 * Plays the matchmaking screen as a chain of timelines and server answers. The open animation ends
 * by starting the search; the matched opponent's id leads to the player's own score, and that
 * answer starts the fly-in, the reveal and the request for the opponent's score together. Two
 * fields steer it all: state_ says which stage the screen is in, and search_ is the number each
 * answer must still match. Opening and closing both raise the number, and both run under the same
 * component name, so neither can start while the other plays.
 */
#include "game/ui/battle/BattleStartScreen.h"

#include <fmt/core.h>

#include "game/ui/battle/Parts.h"
#include "zun/animation/Timeline.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/scene/Button.h"
#include "zun/scene/Text.h"

namespace game::ui {

ZUN_SCRIPT(BattleStartScreen)

namespace {

constexpr const char* kCancelButton = "CancelButton";
constexpr const char* kText = "Text";
constexpr const char* kGlass = "Glass";
constexpr const char* kVS = "VS";
constexpr const char* kPlayerBox = "PlayerInfoContainer";
constexpr const char* kEnemyBox = "EnemyInfoContainer";
// The fade-in has two steps: up to 0.7 in 0.3 s, then to 1 in another 0.2 s, so the search starts
// half a second after opening.
constexpr double kOpenFirstAlpha = 0.7;
constexpr double kOpenFirstTime = 0.3;
constexpr double kOpenSecondTime = 0.2;
constexpr double kCloseTime = 0.3;

}  // namespace

std::optional<std::string> ReadAnswerField(const zun::net::Answer& answer, const char* field) {
    // The field must be known to exist before the lookup below, because indexing a const JSON
    // object with a missing key is undefined. A field that holds a boolean, null, array or object
    // ends as nothing, just like an absent one.
    if (!answer.record || !answer.record->is_object() || !answer.record->contains(field)) return std::nullopt;
    const nlohmann::json& value = (*answer.record)[field];
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return zun::FormatNumber(value.get<double>());
    return std::nullopt;
}

void BattleStartScreen::Init(zun::Object& object) {
    Script::Init(object);
    zun::ObjectPtr cancel = object.GetChild(kCancelButton);
    auto* button = cancel ? cancel->GetComponent<zun::Button>() : nullptr;
    if (!button) {
        // A missing button is logged and the rest of the screen still works, though the player
        // then has no Cancel.
        zun::LogError("Battle start screen: no cancel button");
    } else {
        // The handler lives on a child of this screen; a disabled button does not run it.
        button->SetOnClick([this] { StopMatchmakingIfPossible(); });
    }
    ResetWindow();
}

// Every text of the screen is written through here, with "->" in the path stepping down to a
// nested child. A missing text is logged and skipped, so the other texts are still written.
void BattleStartScreen::SetChildText(const char* path, const std::string& text) const {
    zun::ObjectPtr child = object_->GetChild(path);
    auto* component = child ? child->GetComponent<zun::Text>() : nullptr;
    if (!component) {
        zun::LogError(fmt::format("Battle start screen: no text {}", path));
        return;
    }
    component->SetText(text);
}

void BattleStartScreen::SetPlayerName(const std::string& name) {
    SetChildText("PlayerInfoContainer->PlayerName", name);
}
void BattleStartScreen::SetPlayerBS(const std::string& bs) {
    SetChildText("PlayerInfoContainer->PlayerBS", bs);
}
void BattleStartScreen::SetEnemyName(const std::string& name) {
    SetChildText("EnemyInfoContainer->EnemyName", name);
}
void BattleStartScreen::SetEnemyBS(const std::string& bs) {
    SetChildText("EnemyInfoContainer->EnemyBS", bs);
}

// One value drives a cross-fade: the glass gets it and the two boxes and the VS sign get the rest.
// At 1 just the glass shows, at 0.25 the boxes stand at 0.75, and at 0 the glass is gone.
void BattleStartScreen::SetBoxesAlpha(double glass) {
    if (zun::ObjectPtr child = object_->GetChild(kGlass)) child->SetAlpha(glass);
    for (const char* name : {kVS, kEnemyBox, kPlayerBox}) {
        if (zun::ObjectPtr child = object_->GetChild(name)) child->SetAlpha(1 - glass);
    }
}

// Puts the contents back to the searching look, including the Cancel button that the reveal turns
// off. It leaves state_, search_ and the screen's own alpha to its callers.
void BattleStartScreen::ResetWindow() {
    if (zun::ObjectPtr cancel = object_->GetChild(kCancelButton)) {
        if (auto* button = cancel->GetComponent<zun::Button>()) button->SetEnabled(true);
    }
    SetBoxesAlpha(1);
    SetChildText(kText, kSearchingText);
    SetPlayerName("");
    SetPlayerBS("");
    SetEnemyName("");
    SetEnemyBS("");
}

void BattleStartScreen::DisplayMenu() {
    ShowAppearAnimation();
}

// Cancel, failed answers and the end of a successful search all close the screen through here, so
// each of them outdates the running search and resets the window.
void BattleStartScreen::HideMenu() {
    ShowCloseAnimation();
}

void BattleStartScreen::ShowAppearAnimation() {
    // The close animation uses this name as well, so a screen that is still fading out is not
    // reopened.
    if (object_->GetComponentByName(kAppearAnimation)) return;
    // A screen already up keeps its search: a second one would be left without its fly-in, and the first one's end
    // would no longer count, which leaves the screen up with Cancel off for good.
    if (state_ == State::Searching || state_ == State::Found) return;
    // A search still waiting on the server belongs to the screen as it was: its answers are dropped from now on.
    ++search_;
    state_ = State::Opening;
    object_->RenderSwitch().Set(true);
    object_->InputSwitch().Set(true);
    zun::Object* self = object_;
    auto timeline = object_->AddComponent<zun::Timeline>(kAppearAnimation);
    timeline->BindSetter([self](std::span<const double> values) { self->SetAlpha(values[0]); })
        .Tween(0, {0})
        .Tween(kOpenFirstTime, {kOpenFirstAlpha})
        .Tween(kOpenSecondTime, {1})
        .Call([this] { StartMatchmaking(); })
        .SetRemoveOnFinish(true);
}

void BattleStartScreen::ShowCloseAnimation() {
    if (object_->GetComponentByName(kAppearAnimation)) return;
    // Raised at the start of the fade and not at its end, so an answer that comes during the fade
    // already finds its search outdated.
    ++search_;
    state_ = State::Closing;
    zun::Object* self = object_;
    auto timeline = object_->AddComponent<zun::Timeline>(kAppearAnimation);
    timeline->BindSetter([self](std::span<const double> values) { self->SetAlpha(values[0]); })
        .Tween(0, {1})
        .Tween(kCloseTime, {0})
        .Call([this] {
            // The fly-in and reveal may still run when the screen is closed early. They go before
            // the reset, or the reveal would go on changing the alphas that the reset has just
            // set.
            object_->RemoveComponent(kContainersFlyingAnimation);
            object_->RemoveComponent(kContentRevealAnimation);
            ResetWindow();
            // Set before the callback below, so a listener that asks for the state already reads
            // Hidden.
            state_ = State::Hidden;
            if (on_menu_hide_) on_menu_hide_();
            object_->RenderSwitch().Set(false);
            object_->InputSwitch().Set(false);
        })
        .SetRemoveOnFinish(true);
}

// An answer counts if its number is the latest and the screen is still searching or showing its
// find. For example, the first opening makes the number 1 and a cancel makes it 2, so an answer
// tagged 1 is dropped, also after a reopening has made it 3.
bool BattleStartScreen::IsCurrent(std::uint64_t search) const {
    return search == search_ && (state_ == State::Searching || state_ == State::Found);
}

// A status value of 0 means success. Any other is a failure whatever the policy returns, and also
// when no policy is set; what becomes of the screen is up to the caller.
bool BattleStartScreen::Failed(const zun::net::Answer& answer) const {
    if (answer.status.value == 0) return false;
    if (server_.HandleConnectionError) server_.HandleConnectionError(answer.status);
    return true;
}

void BattleStartScreen::Request(
    const std::string& action, const MatchmakingServer::Fields& fields,
    std::function<void(BattleStartScreen& screen, const zun::net::Answer& answer)> on_answer) {
    if (!server_.RequestServerAction) {
        // Nothing is sent and on_answer is not called, so the screen stays in the stage it was in.
        zun::LogError("Battle start screen: no server to ask for " + action);
        return;
    }
    // Answers can outlive the screen and the environment that asked.
    zun::WeakObject weak = object_->GetPtr();
    server_.RequestServerAction(action, fields,
                                [weak, on_answer = std::move(on_answer)](const zun::net::Answer& answer) {
                                    // The locked pointer is held through the call, so the screen
                                    // cannot go away while its answer is handled.
                                    zun::ObjectPtr held = weak.lock();
                                    if (auto* screen = held ? held->GetScript<BattleStartScreen>() : nullptr)
                                        on_answer(*screen, answer);
                                });
}

void BattleStartScreen::StartMatchmaking() {
    // The number is copied now and travels with the request; reading search_ when the answer comes
    // would match every time.
    const std::uint64_t search = search_;
    state_ = State::Searching;
    Request("GetMatchingEnemyUID", {}, [search](BattleStartScreen& screen, const zun::net::Answer& answer) {
        screen.OnMatchedEnemy(search, answer);
    });
}

void BattleStartScreen::OnMatchedEnemy(std::uint64_t search, const zun::net::Answer& answer) {
    // This check comes before Failed, so a connection error of a cancelled search is dropped and
    // does not reach the policy.
    if (!IsCurrent(search)) return;
    if (Failed(answer)) {
        HideMenu();
        return;
    }
    if (!answer.text || answer.text->empty()) {
        zun::LogError("Battle start screen: the server matched nobody");
        HideMenu();
        return;
    }
    const std::string enemy_uid = *answer.text;
    const std::string own_uid = server_.GetUID ? server_.GetUID().value_or("") : "";
    Request("GetBattleScoreByUID", {{"request_uid", own_uid}},
            [search, enemy_uid](BattleStartScreen& screen, const zun::net::Answer& score) {
                screen.OnPlayerScore(search, enemy_uid, score);
            });
}

void BattleStartScreen::OnPlayerScore(std::uint64_t search, const std::string& enemy_uid,
                                      const zun::net::Answer& answer) {
    if (!IsCurrent(search)) return;
    if (Failed(answer)) {
        HideMenu();
        return;
    }
    const std::optional<std::string> name = ReadAnswerField(answer, "nickname");
    const std::optional<std::string> score = ReadAnswerField(answer, "battle_score");
    // Both fields are needed before either is written, so a half-filled player box is not shown.
    if (!name || !score) {
        zun::LogError("Battle start screen: the player's score answer has no nickname or score");
        HideMenu();
        return;
    }
    SetPlayerName(*name);
    SetPlayerBS(*score);
    // Found must be set by the time the opponent's score comes; IsCurrent accepts that state, so
    // the answer may arrive during the fly-in or after it.
    state_ = State::Found;
    Request("GetBattleScoreByUID", {{"request_uid", enemy_uid}},
            [search](BattleStartScreen& screen, const zun::net::Answer& enemy) { screen.OnEnemyScore(search, enemy); });
    ShowContainersFlyingAnimation([this, search, enemy_uid] {
        // The fly-in takes 2.5 s and the screen may have been closed meanwhile, so the number is
        // checked again before the opponent is handed over.
        if (!IsCurrent(search)) return;
        if (on_opponent_found_) on_opponent_found_(enemy_uid);
        object_->AddAction(kCloseDelay, [this] { HideMenu(); });
    });
    ShowContentRevealAnimation();
}

// A failure here does not close the screen, as the battle needs no more than the opponent's id.
// Name and score are written independently, so one can show without the other.
void BattleStartScreen::OnEnemyScore(std::uint64_t search, const zun::net::Answer& answer) {
    if (!IsCurrent(search) || Failed(answer)) return;
    if (std::optional<std::string> name = ReadAnswerField(answer, "nickname")) SetEnemyName(*name);
    if (std::optional<std::string> score = ReadAnswerField(answer, "battle_score")) SetEnemyBS(*score);
}

// One value x runs from 0 to 2000 and moves both boxes, the player's from the positive side and
// the opponent's from the negative. At x = 1500 they stand at 500 and -500, and at 2000 both are
// at 0, kept apart by the 180 offset up and down. If a fly-in already runs, the call does nothing
// and on_finish is dropped.
void BattleStartScreen::ShowContainersFlyingAnimation(std::function<void()> on_finish) {
    if (object_->GetComponentByName(kContainersFlyingAnimation)) return;
    zun::ObjectPtr player = object_->GetChild(kPlayerBox);
    zun::ObjectPtr enemy = object_->GetChild(kEnemyBox);
    auto timeline = object_->AddComponent<zun::Timeline>(kContainersFlyingAnimation);
    timeline
        ->BindSetter([player = player.get(), enemy = enemy.get()](std::span<const double> values) {
            const double x = values[0];
            if (player) player->SetPosition({kFlyDistance - x, -kBoxOffsetY});
            if (enemy) enemy->SetPosition({-kFlyDistance + x, kBoxOffsetY});
        })
        .Tween(0, {0})
        .Tween(kFlyTime, {kFlyDistance}, zun::Easing::QuartOut)
        .Call(std::move(on_finish))
        .SetRemoveOnFinish(true);
}

void BattleStartScreen::ShowContentRevealAnimation() {
    // From here on the opponent is settled, so Cancel is turned off; ResetWindow turns it on again
    // after the close.
    if (zun::ObjectPtr cancel = object_->GetChild(kCancelButton)) {
        if (auto* button = cancel->GetComponent<zun::Button>()) button->SetEnabled(false);
    }
    PlayUiSound(kEnemyFoundSound);
    SetChildText(kText, kEnemyFoundText);
    if (object_->GetComponentByName(kContentRevealAnimation)) return;
    auto timeline = object_->AddComponent<zun::Timeline>(kContentRevealAnimation);
    // The glass value falls from 1 to 0 in 1.5 s, so the boxes are fully visible a second before
    // their fly-in ends.
    timeline->BindSetter([this](std::span<const double> values) { SetBoxesAlpha(values[0]); })
        .Tween(0, {1})
        .Tween(kRevealTime, {0})
        .SetRemoveOnFinish(true);
}

}  // namespace game::ui
