// The queue through which a base's unit records go to the game server, one "SaveBaseState" request at a time, oldest
// first; the first entry is the one in flight. A request holds the records list it was given and writes out what the
// list holds when the request's turn comes: the records go into "Bases/Temp" as its "Units", and that model's XML
// text, in Base64, is the field "base_model". A success writes the records into the base's own model too.
//
// Nothing is queued once the base is in battle mode, nor for a base that does not save (an enemy's). A connection
// error asks the connection policy: going on counts the request as done; stopping leaves it at the head, and the
// player's retry restarts the game. An error raised while a request is prepared or sent is logged and counts it as
// done too, so that the next save, which carries the whole array, still goes out.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/base/SavedStateManager.h"
#include "zun/data/Model.h"

namespace game {

// What the base needs of the game server and of the saved state; the lobby fills it from its own.
struct BaseServerChannel {
    using Fields = std::map<std::string, std::string>;
    // Called with 0 on success and with the connection error's code otherwise; a server error never answers.
    using OnAnswer = std::function<void(int error_code)>;
    std::function<void(const std::string& action, const Fields& fields, OnAnswer on_answer)> RequestServerAction;
    // The connection policy's answer: true lets execution go on.
    std::function<bool(int error_code)> HandleConnectionError;
    std::function<std::string(std::string_view text)> EncodeBase64;
};

class SaveQueue {
public:
    static constexpr const char* kAction = "SaveBaseState";
    static constexpr const char* kField = "base_model";
    static constexpr const char* kTempModel = "Bases/Temp";

    struct Setup {
        BaseServerChannel server;
        // Writes the records as "Units" into a model and saves it into the profile.
        std::function<void(const zun::ModelPtr& model, const UnitRecords& records)> SaveUnitsElement;
        // The base's own model, which a success updates.
        std::function<zun::ModelPtr()> GetBaseModel;
        std::function<bool()> IsBattleModeEnabled;
        std::function<bool()> IsSavingEnabled;
    };

    explicit SaveQueue(Setup setup);
    ~SaveQueue();

    // The save callback of the saved-state manager.
    void Save(const SharedRecords& records, std::function<void()> on_complete);
    std::size_t GetPendingCount() const { return queue_.size(); }

private:
    struct Request {
        SharedRecords records;
        std::function<void()> on_complete;
    };
    void Send();
    void OnAnswer(int error_code);
    void Complete();

    Setup setup_;
    std::deque<Request> queue_;
    // Answers that arrive after the base has gone are dropped.
    std::shared_ptr<SaveQueue*> self_ = std::make_shared<SaveQueue*>(this);
};

}  // namespace game
