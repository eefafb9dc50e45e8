/*
 * Turns an action's name and its JSON body into an answer, reading and writing players through the
 * store and built-in bases through the content. HandleRequest passes both to State::Handle, which
 * checks size, fields, version, action and uid in that order and then calls the handler found in
 * kActions. Handlers get the sender from Reader when they only read and from Sender when they
 * write, and find other players or bases with FindTarget. Any check that fails throws a Refusal,
 * which HandleRequest turns into an error record; other exceptions become a 500. What belongs to
 * one request lives in its Request, so calls share just the State.
 */
#include "server/GameServer.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

#include "server/Base64.h"
#include "server/Content.h"
#include "server/Identity.h"
#include "server/Matching.h"
#include "server/ModelCheck.h"
#include "server/RequestFields.h"
#include "server/Store.h"

namespace server {
namespace {

constexpr std::size_t kMaxNicknameBytes = 48;
// In bytes, not characters; an id of exactly 256 still passes.
constexpr std::size_t kMaxStoreIdBytes = 256;
// Records of a base that the game cannot make and keeps as they were (from a damaged or older profile): so many are
// let through, and an opponent's game refuses such a base.
constexpr int kUnmadeRecordsKept = 16;
constexpr std::int64_t kNoPlayer = 0;  // the id of a sender that the store does not hold; its ids start at 1

// Thrown by a handler to answer with an error record; nothing has been written by then.
struct Refusal {
    ErrorCode code;
    std::string message;
};

// Being noreturn, it lets callers dereference an optional or pointer right after the check that
// calls it.
[[noreturn]] void Refuse(ErrorCode code, std::string message) {
    throw Refusal{code, std::move(message)};
}

Response Text(std::string text) {
    return {200, std::string(kTextType), std::move(text)};
}

Response Record(const nlohmann::json& record) {
    return {200, std::string(kJsonType), record.dump()};
}

Response ErrorRecord(ErrorCode code, const std::string& message) {
    // The status tells just an unknown action apart. A NotFound, for one, is also sent as 400, and
    // the client has to read errorCode to know it.
    int status = code == ErrorCode::UnknownAction ? 404 : 400;
    return {status, std::string(kJsonType), nlohmann::json{{"errorCode", int(code)}, {"message", message}}.dump()};
}

// The reference points into the request's fields and is good for as long as they are.
const std::string& Required(const Fields& fields, std::string_view name) {
    auto found = fields.find(name);
    if (found == fields.end()) Refuse(ErrorCode::BadRequest, fmt::format("missing field {}", name));
    return found->second;
}

// Null means that the field is absent; a field sent empty gives a pointer to an empty string, and
// callers treat the two differently.
const std::string* Optional(const Fields& fields, std::string_view name) {
    auto found = fields.find(name);
    return found == fields.end() ? nullptr : &found->second;
}

// Gives the decoded XML after both checks, so what the save handlers hand to the store is
// well-formed by FindModelFault's measure. The message names the field, since one function serves
// all three models.
std::string DecodeModel(const Fields& fields, std::string_view name) {
    std::optional<std::string> xml = DecodeBase64(Required(fields, name));
    if (!xml) Refuse(ErrorCode::BadRequest, fmt::format("{} is not Base64", name));
    if (auto fault = FindModelFault(*xml)) Refuse(ErrorCode::BadRequest, fmt::format("{} is {}", name, *fault));
    return std::move(*xml);
}

std::int64_t ReadScoreChange(const Fields& fields) {
    const std::string& text = Required(fields, "bs_delta");
    // from_chars takes no plus sign; "+3" is as much a number as "-3", but one sign is all a number has.
    std::string_view digits = text.starts_with('+') ? std::string_view(text).substr(1) : std::string_view(text);
    double value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must fill the whole text. "+-3", a lone "+", "3x" and an empty field are refused,
    // and so are "inf" and "nan", which from_chars itself accepts.
    if (digits.empty() || (text.starts_with('+') && digits.starts_with('-')) || error != std::errc() ||
        end != digits.data() + digits.size() || !std::isfinite(value))
        Refuse(ErrorCode::BadRequest, "bs_delta is not a number");
    // Halves round away from zero: "2.5" gives 3 and "-2.5" gives -3. The range is checked on the
    // rounded number, the one that is added to the score.
    std::int64_t change = std::llround(value);
    ScoreDeltas largest = LargestBattleScoreChanges();
    if (change > largest.win || change < largest.lose)
        Refuse(ErrorCode::BadRequest,
               fmt::format("bs_delta is more than one battle changes a score ({} to {})", largest.lose, largest.win));
    return change;
}

// Who a request's id field names: the sender, another player (by public id) or a built-in base.
struct Target {
    // FindTarget sets exactly one of the three, so a handler that has ruled out two may
    // dereference the third.
    bool self = false;
    std::optional<PlayerRecord> player;
    const BuiltInBase* built_in = nullptr;
};

}  // namespace

// One State serves all threads that call HandleRequest. The order of the first four members
// matters, as the constructor fills them by position.
struct GameServer::State {
    Store store;
    Content content;
    std::function<void(std::string_view)> log;
    bool checks_bases = true;

    // The request being answered. Only a write makes an unseen sender a player: a read answers such a sender as a new
    // player is answered, and keeps nothing.
    struct Request {
        Fields fields;
        std::optional<PlayerRecord> sender;
        // True once sender is a record of the store. A sender made up by Reader leaves it false,
        // which is how Sender knows that it still has to create the player.
        bool sender_kept = false;
    };

    using Handler = Response (State::*)(Request&);
    struct Action {
        Handler handler;
        // When false, uid may be missing, but one that is sent is still checked.
        bool needs_uid;
    };

    // The sender as a player of the store, made one when unseen: for the actions that write.
    PlayerRecord& Sender(Request& request) {
        // Tests sender_kept rather than sender, because Reader may have left a made-up player
        // there; that one is replaced by the stored record. Handlers call this after their own
        // checks, so that a refused request creates nobody.
        if (!request.sender_kept) {
            request.sender = store.FindOrCreate(NewPlayerFor(Digest(request.fields.at("uid"))));
            request.sender_kept = true;
        }
        return *request.sender;
    }

    // The sender for the actions that only read: an unseen one is a new player that is not kept, with no id.
    const PlayerRecord& Reader(Request& request) {
        // The record is looked up or made up once per request. A second call returns the same one,
        // and a made-up player keeps one nickname and public id throughout the answer.
        if (!request.sender) {
            std::string digest = Digest(request.fields.at("uid"));
            // Passed without a move, since the digest is needed again below when nobody is found.
            request.sender = store.FindByCredential(digest);
            request.sender_kept = request.sender.has_value();
            if (!request.sender) {
                NewPlayer player = NewPlayerFor(std::move(digest));
                // The id 0 matches no row of the store, so model lookups with it find nothing and
                // fall back to the starting models.
                request.sender = PlayerRecord{kNoPlayer, std::move(player.public_id), std::move(player.nickname),
                                              player.battle_score};
            }
        }
        return *request.sender;
    }

    // Only fills in the record; FindOrCreate is what stores it. The digest stands in for the uid
    // here, so the uid itself does not reach the store.
    NewPlayer NewPlayerFor(std::string credential_digest, const std::string* nickname = nullptr) {
        NewPlayer player;
        player.credential_digest = std::move(credential_digest);
        player.public_id = NewPublicId();
        // A missing or empty nickname becomes "Pilot" and a number from 1000 to 9999: 1000 plus an
        // index below 9000. A given one is cut to 48 bytes rather than refused.
        player.nickname = nickname && !nickname->empty() ? CutText(*nickname, kMaxNicknameBytes)
                                                         : fmt::format("Pilot {}", 1000 + RandomIndex(9000));
        player.battle_score = content.StartingScore();
        return player;
    }

    // Tells the kinds of id apart by their form before looking anything up: public id, then
    // built-in base, then uid. An id of a known form that matches nothing is NotFound, one of no
    // known form is BadRequest.
    Target FindTarget(const Request& request, std::string_view field) {
        const std::string& id = Required(request.fields, field);
        Target target;
        if (IsPlayerPublicId(id)) {
            target.player = store.FindByPublicId(id);
            if (!target.player) Refuse(ErrorCode::NotFound, fmt::format("no player has the {} given", field));
        } else if (auto name = BuiltInBaseName(id)) {
            // The name goes to the map of built-in bases and is not joined to a path, so a name
            // with ".." in it just finds nothing.
            target.built_in = content.FindBuiltIn(std::string(*name));
            if (!target.built_in) Refuse(ErrorCode::NotFound, fmt::format("no base has the {} given", field));
        } else if (IsWellFormedUid(id)) {
            // Another player's uid is never confirmed: it gets the answer of an id that nobody has.
            if (id != request.fields.at("uid"))
                Refuse(ErrorCode::NotFound, fmt::format("no player has the {} given", field));
            target.self = true;
        } else {
            Refuse(ErrorCode::BadRequest, fmt::format("{} is not a player id", field));
        }
        return target;
    }

    // Falls back to the starting model when the sender has saved none, and writes nothing then. A
    // player who never saves therefore gets whatever the data folder holds at the server's latest
    // start.
    std::string OwnModel(Request& request, SavedModel model) {
        const PlayerRecord& sender = Reader(request);
        if (auto saved = store.ReadModel(sender.id, model)) return std::move(*saved);
        return model == SavedModel::Attributes ? content.StartingAttributes()
               : model == SavedModel::Tutorial ? content.StartingTutorial()
                                               : content.StartingBase();
    }

    // Works for a stored player and for the unkept sender alike: without a saved base, both have
    // the starting one.
    std::string BaseOf(const PlayerRecord& player) {
        return store.ReadModel(player.id, SavedModel::Base).value_or(content.StartingBase());
    }

    Response Ping(Request&) { return Text("OK"); }

    // Gives a new uid on each call and stores just its digest, so this answer is the one time the
    // server tells it. With a known store id the uid joins the existing player; otherwise it
    // belongs to a new one.
    Response GetUidForStoreId(Request& request) {
        const std::string* store_id = Optional(request.fields, "store_id");
        const std::string* nickname = Optional(request.fields, "nickname");
        // No store_id at all is allowed and gives a player without a store account; an empty one
        // is refused, or all who sent it would share one player.
        if (store_id && (store_id->empty() || store_id->size() > kMaxStoreIdBytes))
            Refuse(ErrorCode::BadRequest, "store_id is empty or too long");
        std::string uid = NewUid();
        std::optional<std::string> store_digest;
        if (store_id) {
            // The prefix keeps the two uses of Digest apart: a store id with the same text as a
            // uid still has another digest.
            store_digest = Digest("store:" + *store_id);
            if (std::optional<std::int64_t> owner = store.FindByStoreId(*store_digest)) {
                // The same store account on another device: a second credential for the same player.
                store.AddCredential(*owner, Digest(uid));
                // A known account answers with its own nickname, and the one in the request is
                // ignored.
                std::optional<PlayerRecord> player = store.FindById(*owner);
                return Record({{"uid", uid}, {"nickname", player ? player->nickname : std::string()}});
            }
        }
        NewPlayer player = NewPlayerFor(Digest(uid), nickname);
        player.store_digest = store_digest;
        PlayerRecord created = store.FindOrCreate(player);
        // Answers with the stored nickname, which can differ from the one asked for, as when that
        // was longer than 48 bytes.
        return Record({{"uid", uid}, {"nickname", created.nickname}});
    }

    Response GetPlayerAttributes(Request& request) { return Text(OwnModel(request, SavedModel::Attributes)); }
    Response GetPlayerTutorial(Request& request) { return Text(OwnModel(request, SavedModel::Tutorial)); }
    Response GetPlayerHomeBase(Request& request) { return Text(OwnModel(request, SavedModel::Base)); }

    // Scores go out as JSON strings, not numbers. A built-in base without a nickname shows its
    // name, and one without a score shows "0".
    Response GetBattleScoreByUid(Request& request) {
        Target target = FindTarget(request, "request_uid");
        if (target.built_in) {
            return Record({{"nickname", target.built_in->nickname.value_or(target.built_in->name)},
                           {"battle_score", std::to_string(target.built_in->battle_score.value_or(0))}});
        }
        const PlayerRecord& player = target.self ? Reader(request) : *target.player;
        return Record({{"nickname", player.nickname}, {"battle_score", std::to_string(player.battle_score)}});
    }

    // Puts the players nearest in score and all the built-in opponents into one list and lets
    // ChooseOpponent pick. NearestByScore is given the sender's id along with the score; for an
    // unkept sender that id is 0.
    Response GetMatchingEnemyUid(Request& request) {
        const PlayerRecord& sender = Reader(request);
        std::vector<Candidate> candidates;
        for (const PlayerRecord& player : store.NearestByScore(sender.battle_score, sender.id, kMatchesPerSide))
            candidates.push_back({player.public_id, player.battle_score});
        // Opponents holds just bases with both nickname and score, so the score can be
        // dereferenced without a test.
        for (const BuiltInBase* base : content.Opponents())
            candidates.push_back({BuiltInPublicId(base->name), *base->battle_score});
        std::optional<std::string> chosen = ChooseOpponent(sender.battle_score, std::move(candidates));
        if (!chosen) Refuse(ErrorCode::NotFound, "there is no opponent to match");
        return Text(std::move(*chosen));
    }

    Response GetScoreDeltas(Request& request) {
        Target target = FindTarget(request, "enemy_uid");
        const PlayerRecord& sender = Reader(request);
        // Against oneself the enemy's score is the sender's own; a built-in base without a score
        // counts as 0.
        std::int64_t enemy_score = target.built_in ? target.built_in->battle_score.value_or(0)
                                   : target.self   ? sender.battle_score
                                                   : target.player->battle_score;
        ScoreDeltas deltas = ComputeScoreDeltas(sender.battle_score, enemy_score);
        return Text(fmt::format("{},{}", deltas.win, deltas.lose));
    }

    Response SetBattleScoreBy(Request& request) {
        // Read before Sender is called, so that a refused change does not make an unseen sender a
        // player.
        std::int64_t change = ReadScoreChange(request.fields);
        return Text(std::to_string(store.AddToScore(Sender(request).id, change)));
    }

    Response GetBaseByUid(Request& request) {
        Target target = FindTarget(request, "base_uid");
        if (target.built_in) return Text(target.built_in->xml);
        return Text(BaseOf(target.self ? Reader(request) : *target.player));
    }

    Response GetEnemyBase(Request& request) {
        const BuiltInBase* base = content.FindBuiltIn(Required(request.fields, "enemy_base_name"));
        if (!base) Refuse(ErrorCode::NotFound, "no built-in base has the enemy_base_name given");
        return Text(base->xml);
    }

    Response GetRandomEnemyBase(Request& request) {
        const PlayerRecord& sender = Reader(request);
        std::optional<PlayerRecord> player = store.RandomBaseOwner(sender.id);
        std::size_t choices = content.Opponents().size() + (player ? 1 : 0);
        if (choices == 0) Refuse(ErrorCode::NotFound, "there is no base to attack");
        // One draw covers both kinds. With three opponents and a player found, choices is 4: 0 to
        // 2 are the opponents and 3 is the player. Without a player, 3 cannot be drawn, so the
        // dereference below always has a value.
        std::size_t choice = RandomIndex(choices);
        if (choice < content.Opponents().size()) return Text(content.Opponents()[choice]->xml);
        return Text(BaseOf(*player));
    }

    // Decoding comes first, so a model that is refused neither replaces the saved one nor creates
    // a player.
    Response Save(Request& request, std::string_view field, SavedModel model) {
        std::string xml = DecodeModel(request.fields, field);
        store.WriteModel(Sender(request).id, model, xml);
        return Text("OK");
    }
    Response SaveAttributes(Request& request) { return Save(request, "attributes_model", SavedModel::Attributes); }
    Response SaveTutorial(Request& request) { return Save(request, "tutorial_model", SavedModel::Tutorial); }
    // Save with one more step: the rules are asked between decoding and writing. With checks_bases
    // off, any well-formed model is stored.
    Response SaveBase(Request& request) {
        std::string xml = DecodeModel(request.fields, "base_model");
        std::optional<std::string> fault =
            checks_bases ? content.Rules().FindFault(xml, kUnmadeRecordsKept) : std::nullopt;
        if (fault) Refuse(ErrorCode::BadRequest, fmt::format("base_model breaks the game's rules: {}", *fault));
        store.WriteModel(Sender(request).id, SavedModel::Base, xml);
        return Text("OK");
    }

    Response ResetPlayerBase(Request& request) {
        // An unseen sender already has the starting base.
        const PlayerRecord& sender = Reader(request);
        // An unkept sender has no row to clear, and a reset does not create one.
        if (sender.id != kNoPlayer) store.ClearModel(sender.id, SavedModel::Base);
        return Text("The base is back to the starting base.");
    }

    // The keys are the action names as they arrive, in exact case. A handler that calls Sender,
    // Reader or FindTarget must have true here: they read uid with at(), and a missing one would
    // end as a 500 instead of a refusal. The std::less<> lets a string_view be looked up without
    // making a string.
    inline static const std::map<std::string, Action, std::less<>> kActions = {
        {"Ping", {&State::Ping, false}},
        {"GetUIDForStoreID", {&State::GetUidForStoreId, false}},
        {"GetPlayerAttributes", {&State::GetPlayerAttributes, true}},
        {"GetPlayerTutorial", {&State::GetPlayerTutorial, true}},
        {"GetBattleScoreByUID", {&State::GetBattleScoreByUid, true}},
        {"GetMatchingEnemyUID", {&State::GetMatchingEnemyUid, true}},
        {"GetBattleScoresDeltaForWinAndLose", {&State::GetScoreDeltas, true}},
        {"SetBattleScoreBy", {&State::SetBattleScoreBy, true}},
        {"GetBaseByUID", {&State::GetBaseByUid, true}},
        {"GetEnemyBase", {&State::GetEnemyBase, true}},
        {"GetRandomEnemyBase", {&State::GetRandomEnemyBase, true}},
        {"GetPlayerHomeBase", {&State::GetPlayerHomeBase, true}},
        {"SavePlayerAttributesState", {&State::SaveAttributes, true}},
        {"SavePlayerTutorialState", {&State::SaveTutorial, true}},
        {"SaveBaseState", {&State::SaveBase, true}},
        {"ResetPlayerBase", {&State::ResetPlayerBase, true}},
    };

    Response Handle(std::string_view action_name, std::string_view body) {
        // Checked before parsing, since the in-process caller does not pass through the HTTP front
        // and its limit.
        if (body.size() > kMaxRequestBytes) Refuse(ErrorCode::BadRequest, "the request is larger than 1 MiB");
        FieldsOrFault read = ReadFields(body);
        if (!read.fields) Refuse(ErrorCode::BadRequest, read.fault);
        Request request{std::move(*read.fields), std::nullopt};

        // The version comes first, so that an old game is told to update whatever it asks.
        if (Required(request.fields, "version") != kServedVersion)
            Refuse(ErrorCode::WrongVersion,
                   fmt::format("this server serves the game version {}; update the game", kServedVersion));
        auto action = kActions.find(action_name);
        if (action == kActions.end()) Refuse(ErrorCode::UnknownAction, "no such action");
        // From here on, a handler may take uid to be present and well-formed when its action needs
        // one.
        if (action->second.needs_uid)
            CheckUid(Required(request.fields, "uid"));
        else if (const std::string* uid = Optional(request.fields, "uid"))
            CheckUid(*uid);
        return (this->*action->second.handler)(request);
    }

    static void CheckUid(const std::string& uid) {
        // Public ids are handed to other players, by GetMatchingEnemyUID for one, so they cannot
        // prove who is asking. Testing for them first gives a clearer message than the one for a
        // malformed uid.
        if (IsPlayerPublicId(uid) || BuiltInBaseName(uid))
            Refuse(ErrorCode::BadCredential, "a public id cannot stand for uid");
        if (!IsWellFormedUid(uid)) Refuse(ErrorCode::BadCredential, "uid is not a well-formed user id");
    }
};

// The store is opened before the content is read. If the data folder is faulty, the exception
// leaves the constructor and the store is closed again on the way.
GameServer::GameServer(const ServerSettings& settings)
    : state_(new State{Store(settings.database, settings.busy_timeout_ms), Content::Load(settings.data_folder),
                       settings.log, settings.checks_bases}) {}

// Defined here because unique_ptr needs the whole State to delete it, and the header just declares
// it.
GameServer::~GameServer() = default;

Response GameServer::HandleRequest(std::string_view action, std::string_view body) {
    // Refusal does not derive from std::exception, so it needs a handler of its own; without it a
    // refusal would escape to the caller.
    try {
        return state_->Handle(action, body);
    } catch (const Refusal& refusal) {
        return ErrorRecord(refusal.code, refusal.message);
    } catch (const std::exception& fault) {
        // Neither fields nor ids are logged: the uid is a credential.
        if (state_->log) state_->log(fmt::format("{} failed: {}", CutText(action, 64), fault.what()));
        return {500, std::string(kTextType), "The server could not complete the request."};
    }
}

}  // namespace server
