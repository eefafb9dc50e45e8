/*
 * Runs a battle away from home as a chain of callbacks. A ranked or non-ranked entry notes the
 * home base and its hovercraft, LoadOpponentBase waits for the clouds to close, MakeOpponentBase
 * builds the base and may call itself again with another opponent, and TransitToNonPlayerOwnedBase
 * shows the result and arranges the way back. The two entries differ in the callbacks they hand
 * down: what to do with the arrived base and how to find a replacement. Since these steps can run
 * long after they were asked for, they watch `alive_` through a weak pointer and hold the home
 * base weakly.
 */
#include "game/shell/lobby/BattleLauncher.h"

#include "game/base/Base.h"
#include "game/battle/BattleMode.h"
#include "game/shell/AttributesManager.h"
#include "game/shell/Lobby.h"
#include "game/shell/UserIdentity.h"
#include "game/shell/lobby/BaseManager.h"
#include "game/shell/lobby/BattleScoreExchange.h"
#include "game/shell/lobby/LobbyScreens.h"
#include "game/shell/lobby/ServerAnswers.h"
#include "game/shell/lobby/TransitionSequence.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/battle/BattleStartScreen.h"
#include "game/world/entity/ResourceEvents.h"
#include "zun/core/Log.h"

namespace game {

namespace {

constexpr const char* kGameStart = "GameStart";
constexpr const char* kFirstTutorialBattle = "AttackTutorialBase1";
constexpr const char* kFirstTutorialBattleBase = "tutorial_attack_1";
// Counts replacements, not loads: the first base is tried with 3 searches left and its
// replacements with 2, 1 and 0, so at most four bases are loaded before the failure is reported.
constexpr int kOpponentSearches = 3;  // others tried in place of an opponent whose base breaks the rules

using States = LobbyScreens::States;

}  // namespace

// The next step is an optional, so a tutorial with no step left compares unequal to the name and
// gives false. No tutorial manager also gives false.
bool BattleLauncher::IsFirstTutorialBattleNext() {
    tutorial::TutorialManager* tutorials = tutorial::GetTutorialManager();
    return tutorials && tutorials->HasTutorial(kGameStart) &&
           tutorials->GetNextStep(kGameStart) == std::optional<std::string>(kFirstTutorialBattle);
}

// Null covers two cases that callers treat alike: there is no home base object, or the object
// carries no Base script.
Base* BattleLauncher::GetHomeBaseScript() const {
    zun::ObjectPtr home = lobby_.GetHomeBase();
    return home ? Base::Of(*home) : nullptr;
}

bool BattleLauncher::HasHomeBase() const {
    return GetHomeBaseScript() != nullptr;
}

bool BattleLauncher::HasHovercrafts() const {
    Base* home = GetHomeBaseScript();
    return home && !home->GetUnits().GetHovercrafts().empty();
}

// A base without the battle start screen is left as it is. The screen keeps the lambdas set here
// and may call them after the launcher has gone, hence the token in each one that reaches the
// launcher or the server.
void BattleLauncher::ConnectBattleStartScreen(zun::Object& base_object) {
    zun::ObjectPtr screen_object = base_object.GetChild(std::string(Base::kBaseUI) + "->" + ui::kBattleStartScreenName);
    auto* screen = screen_object ? screen_object->GetScript<ui::BattleStartScreen>() : nullptr;
    if (!screen) return;
    // The raw pointer is used only while the token lives. The token goes with the launcher, and
    // the lobby that supplies the server outlives both.
    Server* server = &lobby_.GetServer();
    std::weak_ptr<int> alive = alive_;
    screen->SetServer(ui::MatchmakingServer{
        .RequestServerAction =
            [server, alive](const std::string& action, const ServerFields& fields,
                            ui::MatchmakingServer::OnAnswer on_answer) {
                // A request made after the launcher has gone is dropped, and its `on_answer` is
                // never called.
                if (alive.expired()) return;
                server->RequestAction(action, fields, std::move(on_answer));
            },
        .HandleConnectionError =
            [server, alive](const ServerStatus& status) {
                // With the launcher gone this answers false without asking the server object.
                return !alive.expired() && server->HandleConnectionError(status);
            },
        .GetUID = [] { return UserIDHelper::GetUID(); },
    });
    screen->SetOnOpponentFound([this, alive](const std::string& matched_enemy_uid) {
        if (!alive.expired()) CreateRankedOpponentBase(matched_enemy_uid);
    });
}

void BattleLauncher::CreateRankedOpponentBase(const std::string& matched_enemy_uid) {
    zun::ObjectPtr home_object = lobby_.GetHomeBase();
    Base* home = home_object ? Base::Of(*home_object) : nullptr;
    // Checked before the clouds move, so without a home base the request has no effect on the
    // screen.
    if (!home) return;
    // The hovercraft are taken when the battle is asked for, before the clouds close.
    std::vector<UnitObject> hovercrafts = home->GetUnits().GetHovercrafts();
    // Held weakly because loading must not keep the home base alive; it is locked again when the
    // opponent arrives.
    zun::WeakObject weak_home = home_object;
    std::weak_ptr<int> alive = alive_;
    // An opponent whose base breaks the rules is replaced by another match.
    FindAnotherOpponent find_another = [this, alive](std::function<void(std::optional<std::string>)> found) {
        // This request runs behind closed clouds. So each way out must either pass a uid to
        // `found`, which loads the next base, or report the failure, which opens the clouds again.
        lobby_.GetServer().RequestAction("GetMatchingEnemyUID", {}, [this, alive, found](const ServerAnswer& answer) {
            if (alive.expired()) return;
            // An empty text with status 0 means no match as well; passing it on would ask for a
            // base with an empty uid.
            if (answer.status.value != 0 || ServerAnswerText(answer).empty()) {
                OnEnemyBaseCreationFailed("No other opponent can be matched");
                return;
            }
            found(ServerAnswerText(answer));
        });
    };
    LoadOpponentBase(
        matched_enemy_uid, Base::kEnemyBaseName,
        [this, alive, hovercrafts, weak_home](const zun::ObjectPtr& enemy_base,
                                              const std::optional<std::string>& loaded_uid) {
            // The callback uses `this` without testing the token because MakeOpponentBase tests it
            // just before calling `on_loaded`.
            zun::ObjectPtr home_base = weak_home.lock();
            Base* enemy = Base::Of(*enemy_base);
            if (!home_base || !enemy) return;
            // `loaded_uid` is the opponent whose base was really loaded. After a replacement it
            // differs from `matched_enemy_uid`, and the score must be settled against the one
            // being fought.
            BattleScoreExchange::SharedDeltas deltas =
                scores_.ChargeDefeatAndSetRewards(loaded_uid.value_or(""), enemy_base);
            // Called on a victory only.
            enemy->SetupBattleMode(*home_base, hovercrafts, [this, alive, deltas] {
                // The shared record is read at the moment of victory, not when the battle is set
                // up, because the server's answer fills it in between.
                if (!alive.expired()) scores_.BookVictory(*deltas);
            });
            TransitToNonPlayerOwnedBase(enemy_base);
        },
        std::move(find_another));
}

// Takes the same route as a ranked battle but makes no score request. A missing `base_name` falls
// back to the enemy base name, which suits a base chosen by uid alone.
void BattleLauncher::CreateNonRankedOpponentBase(std::optional<std::string> uid, std::optional<std::string> base_name,
                                                 OnBattleReady on_battle_ready) {
    zun::ObjectPtr home_object = lobby_.GetHomeBase();
    Base* home = home_object ? Base::Of(*home_object) : nullptr;
    if (!home) return;
    std::vector<UnitObject> hovercrafts = home->GetUnits().GetHovercrafts();
    zun::WeakObject weak_home = home_object;
    // A random opponent is replaced by another random one; a chosen one is not.
    FindAnotherOpponent find_another;
    // Both conditions matter: a given uid names one particular base even if the name is the random
    // one. Handing back no uid makes MakeOpponentBase ask for the same random name again. Left
    // empty, `find_another` makes the first refusal final.
    if (!uid && base_name == BaseManager::kRandomBase)
        find_another = [](std::function<void(std::optional<std::string>)> found) { found(std::nullopt); };
    LoadOpponentBase(
        std::move(uid), base_name.value_or(Base::kEnemyBaseName),
        [this, hovercrafts, weak_home, on_battle_ready](const zun::ObjectPtr& enemy_base,
                                                        const std::optional<std::string>&) {
            zun::ObjectPtr home_base = weak_home.lock();
            Base* enemy = Base::Of(*enemy_base);
            if (!home_base || !enemy) return;
            // The empty victory callback is what keeps the battle score out of this battle.
            enemy->SetupBattleMode(*home_base, hovercrafts, [] {});
            TransitToNonPlayerOwnedBase(enemy_base);
            // Runs last, after battle mode is set up and the screens hold the base, so the
            // receiver can work with a battle in progress.
            if (on_battle_ready) on_battle_ready(enemy_base);
        },
        std::move(find_another));
}

void BattleLauncher::StartFirstTutorialBattle() {
    CreateNonRankedOpponentBase(std::nullopt, std::string(kFirstTutorialBattleBase));
}

void BattleLauncher::LoadOpponentBase(std::optional<std::string> uid, std::string base_name, OnOpponentLoaded on_loaded,
                                      FindAnotherOpponent find_another) {
    TransitionSequence* clouds = lobby_.GetTransition();
    // Loading hangs on the clouds' completion, so without a transition no base is loaded and no
    // callback runs.
    if (!clouds) return;
    std::weak_ptr<int> alive = alive_;
    clouds->PlayIn([this, alive, uid = std::move(uid), base_name = std::move(base_name), on_loaded, find_another] {
        if (!alive.expired()) MakeOpponentBase(uid, base_name, on_loaded, find_another, kOpponentSearches);
    });
}

// One attempt at an opponent. The callbacks travel along by value so that a later attempt, started
// from an answer, has the same ones with `searches_left` lowered by one.
void BattleLauncher::MakeOpponentBase(std::optional<std::string> uid, std::string base_name, OnOpponentLoaded on_loaded,
                                      FindAnotherOpponent find_another, int searches_left) {
    std::weak_ptr<int> alive = alive_;
    const LobbySetup& setup = lobby_.GetSetup();
    zun::ObjectPtr screens = lobby_.GetScreenContainer();
    // Made anew for each attempt, so a replacement never sees the holdings of the refused
    // opponent. Without a uid the owner is the generic enemy.
    enemy_attributes_manager_ = MakeBaseOwnerAttributesManager(uid.value_or(std::string(owners::kEnemy)),
                                                               setup.saved_state, lobby_.GetServer());
    if (!screens || !enemy_attributes_manager_) {
        OnEnemyBaseCreationFailed("The opponent's holdings are incomplete");
        return;
    }
    BaseData data{
        .owner_uid = uid,
        .base_name = base_name,
        .common_game_parameters = setup.common_game_parameters,
        .attributes_manager = enemy_attributes_manager_,
        .saved_state = setup.saved_state,
        .saves_state = false,
        .presetup_action = [this](zun::Object& base_object) { lobby_.PresetupAction(base_object); },
        .is_base_state_saving_enabled = [] { return false; },
        .checks_rules = true,
    };
    // A shipped base completes inside the call, a server base later.
    BaseManager(*screens, true, lobby_.GetServer())
        .CreateBase(
            std::move(data),
            [alive, on_loaded, uid](const zun::ObjectPtr& base_object) {
                // `uid` is this attempt's own, which is how the ranked path learns of a
                // replacement.
                if (!alive.expired()) on_loaded(base_object, uid);
            },
            [this, alive, base_name, on_loaded, find_another, searches_left](const BaseLoadFailure& failure) {
                if (alive.expired()) return;
                // Only a broken rule leads to another search. Other load failures end the attempt
                // at once, as does an empty `find_another` or a spent count.
                if (!failure.broke_rules || !find_another || searches_left <= 0) {
                    OnEnemyBaseCreationFailed(failure.text);
                    return;
                }
                zun::Log(failure.text + "; looking for another opponent");
                find_another(
                    [this, alive, base_name, on_loaded, find_another, searches_left](std::optional<std::string> other) {
                        // The search may be answered much later, so the token is tested again
                        // here, although it was tested when the failure came in.
                        if (!alive.expired())
                            MakeOpponentBase(std::move(other), base_name, on_loaded, find_another, searches_left - 1);
                    });
            });
}

// Common end of the failed attempts. The screen state is changed only in
// TransitToNonPlayerOwnedBase, which has not run by then, so opening the clouds is enough to
// return.
void BattleLauncher::OnEnemyBaseCreationFailed(const std::string& error) {
    zun::Log("Error creating enemy base. Error code: " + error);
    // Back on the home base, with no score charged: the charge comes only with a base that has arrived.
    if (TransitionSequence* clouds = lobby_.GetTransition()) clouds->PlayOut();
}

void BattleLauncher::TransitToNonPlayerOwnedBase(const zun::ObjectPtr& enemy_base) {
    enemy_base->SetName(Base::kEnemyBaseName);
    // The screens receive the base before the state changes to Battle, so the state finds its base
    // in place.
    screens_.SetEnemyBase(enemy_base);
    if (TransitionSequence* clouds = lobby_.GetTransition()) clouds->PlayOut();
    // Dereferenced without a test: callers must have checked that the object carries a Base
    // script, as both entries do.
    Base& enemy = *Base::Of(*enemy_base);
    const bool first_battle = IsFirstTutorialBattleNext();
    std::weak_ptr<int> alive = alive_;
    // In the first tutorial battle the home base has not been shown, so Battle becomes the state
    // to start in instead of one to move to from another screen.
    if (first_battle) {
        screens_.SetStartingState(States::kBattle);
    } else {
        screens_.TransitTo(States::kBattle);
    }
    enemy.SetOnBattleModeExit([this, alive, first_battle] {
        if (alive.expired()) return;
        TransitionSequence* held = lobby_.GetTransition();
        if (!held) return;
        // The step and the change of state wait for the clouds to close, so the player doesn't see
        // the swap. PlayOut comes last for the same reason.
        held->PlayIn([this, alive, first_battle] {
            if (alive.expired()) return;
            if (first_battle) {
                // Marked before the Home state is entered, so the home base comes up with the
                // tutorial already past this battle.
                if (tutorial::TutorialManager* manager = tutorial::GetTutorialManager())
                    manager->SetStep(kGameStart, kFirstTutorialBattle, true);
            }
            screens_.TransitTo(States::kHome);
            if (TransitionSequence* again = lobby_.GetTransition()) again->PlayOut();
        });
    });
    // Loot goes through the home base's resource system, which caps each liquid at the free storage.
    zun::ObjectPtr home = lobby_.GetHomeBase();
    zun::WeakObject weak_home = home;
    if (BattleMode* mode = enemy.GetBattleMode()) {
        mode->SetChangeResourceAmountBy([weak_home](const std::string& resource, double amount) {
            // Loot reported once the home base has gone is dropped.
            zun::ObjectPtr held = weak_home.lock();
            if (Base* base = held ? Base::Of(*held) : nullptr)
                base->GetSystems().Broadcast(ResourceAmountChanged{.resource = resource, .amount = amount});
        });
    }
}

}  // namespace game
