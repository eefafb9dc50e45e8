/*
 * Keeps the battle score in step with the server by sending requests and reading the texts that
 * come back. Each answer passes the same gates in order: the exchange must still live, the status
 * must be 0 or it goes to HandleConnectionError, and the text must read as numbers before a score
 * is changed. For a ranked battle the calls run in sequence: ask for the changes, charge the
 * defeat, then perhaps book the victory, with the changes kept in a record shared between the
 * answer and the battle's victory callback.
 */
#include "game/shell/lobby/BattleScoreExchange.h"

#include <vector>

#include "game/base/Base.h"
#include "game/battle/BattleMode.h"
#include "game/shell/AttributesManager.h"
#include "game/shell/GameParameters.h"
#include "game/shell/SerializationManager.h"
#include "game/shell/Server.h"
#include "game/shell/UserIdentity.h"
#include "game/shell/lobby/ServerAnswers.h"
#include "toolbox/Value.h"
#include "zun/core/Format.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

constexpr const char* kBattleScore = "BattleScore";

// "1_250" reads 1250: the server groups the digits of a score.
std::string StripUnderscores(std::string text) {
    std::erase(text, '_');
    return text;
}

// "win,lose": the non-empty pieces, win first, without quotes.
std::vector<std::string> SplitDeltas(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    // The added comma closes the last piece, so no extra step is needed after the loop. The text
    // "30,-20" with its quotes gives 30 and -20; a text such as ",5" gives one piece, which the
    // caller refuses.
    for (char c : text + ",") {
        if (c == ',') {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
        } else if (c != '"') {
            piece += c;
        }
    }
    return pieces;
}

}  // namespace

void BattleScoreExchange::ReplaceBattleScoreWithValueFromDB() {
    std::optional<std::string> uid = UserIDHelper::GetUID();
    // Without a uid there is no one to ask about, and the present score stays.
    if (!uid) return;
    std::weak_ptr<int> alive = alive_;
    Server& server = lobby_.GetServer();
    server.RequestAction("GetBattleScoreByUID", {{"request_uid", *uid}}, [this, alive](const ServerAnswer& answer) {
        if (alive.expired()) return;
        if (answer.status.value != 0) {
            lobby_.GetServer().HandleConnectionError(answer.status);
            return;
        }
        // A record without the field changes nothing, so the score from the player's own data
        // remains.
        if (!answer.record || !answer.record->contains("battle_score")) return;
        const auto& field = (*answer.record)["battle_score"];
        // The field may be a JSON string or a number. Dumping a string would keep its quotes, so
        // strings are taken by value, while a number such as 1250 dumps as plain digits.
        std::string text = field.is_string() ? field.get<std::string>() : field.dump();
        std::optional<double> score = ReadServerNumber(text);
        if (!score) {
            zun::LogError("The server's battle score does not read: " + text);
            return;
        }
        // The score lives in two places: the player's attributes, which get the text, and the
        // lobby's observable value, which gets the number. Both are set before the model is saved,
        // and each is skipped if it does not exist.
        zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel(model_paths::kPlayerAttributes);
        if (zun::DataPtr resources = model ? model->GetData()->GetData(holdings::kResources) : nullptr) {
            if (zun::DataPtr battle_score = resources->GetData(kBattleScore)) battle_score->Set("Value", text);
        }
        if (toolbox::Value* value = lobby_.GetResourceValue(kBattleScore)) value->Set(*score);
        if (model) SaveModelToProfile(*model);
    });
}

BattleScoreExchange::SharedDeltas BattleScoreExchange::ChargeDefeatAndSetRewards(const std::string& enemy_uid,
                                                                                 const zun::ObjectPtr& enemy_base) {
    // A shared pointer to an optional: the caller holds it at once while it is still empty, and
    // the answer fills the same object.
    auto deltas = std::make_shared<std::optional<Deltas>>();
    std::weak_ptr<int> alive = alive_;
    zun::WeakObject weak_enemy = enemy_base;
    lobby_.GetServer().RequestAction(
        "GetBattleScoresDeltaForWinAndLose", {{"enemy_uid", enemy_uid}},
        [this, alive, weak_enemy, deltas](const ServerAnswer& answer) {
            if (alive.expired()) return;
            Server& server = lobby_.GetServer();
            if (answer.status.value != 0) {
                server.HandleConnectionError(answer.status);
                return;
            }
            std::vector<std::string> pieces = SplitDeltas(ServerAnswerText(answer));
            // Two pieces are needed because they are told apart by position alone. Further pieces
            // are ignored.
            if (pieces.size() < 2) {
                zun::LogError("The server's score changes do not read: " + ServerAnswerText(answer));
                return;
            }
            std::optional<double> win = ReadServerNumber(pieces[0]);
            std::optional<double> lose = ReadServerNumber(pieces[1]);
            if (!win || !lose) return;
            *deltas = Deltas{.win = *win, .lose = *lose};
            // Sent from inside the first answer because the amount is not known earlier. It is
            // reached only when both numbers read, so a half-readable answer charges nothing, and
            // the server gets its own text back, not a reformatted number.
            server.RequestAction("SetBattleScoreBy", {{"bs_delta", pieces[1]}},
                                 [this, alive, weak_enemy](const ServerAnswer& charged) {
                                     if (alive.expired()) return;
                                     if (charged.status.value != 0) {
                                         lobby_.GetServer().HandleConnectionError(charged.status);
                                         return;
                                     }
                                     // The answer to the charge is the new total score, not the
                                     // change, so it replaces the value.
                                     SetBattleScore(ServerAnswerText(charged), weak_enemy);
                                 });
        });
    return deltas;
}

// With a win change of 30 and a lose change of -20, the arrival has charged -20 and this sends 30
// - (-20) = 50, which leaves the player 30 up.
void BattleScoreExchange::BookVictory(const std::optional<Deltas>& deltas) {
    if (!deltas) return;
    // The defeat's change was charged on arrival, so this nets the win change.
    const double change = deltas->win - deltas->lose;
    std::weak_ptr<int> alive = alive_;
    lobby_.GetServer().RequestAction("SetBattleScoreBy", {{"bs_delta", zun::FormatNumber(change)}},
                                     [this, alive](const ServerAnswer& answer) {
                                         if (alive.expired()) return;
                                         if (answer.status.value != 0) {
                                             lobby_.GetServer().HandleConnectionError(answer.status);
                                             return;
                                         }
                                         // The empty weak object means that no enemy base gets new
                                         // rewards: the battle is won, and only the score value is
                                         // updated.
                                         SetBattleScore(ServerAnswerText(answer), {});
                                     });
}

// Shared by the charge and the victory. An answer of "1_250" is cleaned to "1250" before it is
// read, since the same cleaned text also goes to the battle mode. A text that does not read leaves
// both the value and the rewards as they were.
void BattleScoreExchange::SetBattleScore(const std::string& answer_text, const zun::WeakObject& enemy_base) {
    const std::string cleaned = StripUnderscores(answer_text);
    std::optional<double> score = ReadServerNumber(cleaned);
    if (!score) {
        zun::LogError("The server's battle score does not read: " + answer_text);
        return;
    }
    if (toolbox::Value* value = lobby_.GetResourceValue(kBattleScore)) value->Set(*score);
    // The answer may come after the base has gone.
    zun::ObjectPtr enemy = enemy_base.lock();
    // Null at any point of the chain, from the object through its script to its battle mode, skips
    // the rewards but keeps the score set above.
    Base* base = enemy ? Base::Of(*enemy) : nullptr;
    if (BattleMode* mode = base ? base->GetBattleMode() : nullptr) mode->SetRewardArray(cleaned);
}

}  // namespace game
