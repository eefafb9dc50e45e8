// Turns the description of a base into a running base object: the player's own base and each opponent's, from the
// game server by the owner's uid or name, or a base shipped with the game from its model. The manager makes the object,
// names it, attaches it to the container, lets the caller install its hooks and then sets the base up.
//
// Whatever the server sends, only the unit records of its "Units" go into the shipped base template: the scene, its
// scripts and its resources are always the game's own, and the base checks each record before it builds a unit.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/shell/GameParameters.h"
#include "game/shell/Lobby.h"
#include "game/shell/SerializationManager.h"
#include "zun/scene/Object.h"

namespace game {

class AttributesManager;
class Server;

struct BaseData {
    // One of the two is needed; a base with a uid is fetched by it and still takes the name.
    std::optional<std::string> owner_uid;
    std::optional<std::string> base_name;
    CommonGameParameters common_game_parameters;
    std::shared_ptr<AttributesManager> attributes_manager;
    SerializationManager saved_state;
    // The home base alone writes its state back.
    bool saves_state = false;
    // Runs once the object is attached, before the base's set-up.
    std::function<void(zun::Object& base_object)> presetup_action;
    std::function<bool()> is_base_state_saving_enabled;
    // An opponent's base from the server is refused when it breaks the game's rules for a base.
    bool checks_rules = false;
};

class BaseManager {
public:
    static constexpr const char* kRandomBase = "RANDOM_BASE";
    static constexpr const char* kLocalBasesFolder = "Bases/NPC/";

    using OnSuccess = std::function<void(const zun::ObjectPtr& base_object)>;
    using OnFailed = std::function<void(const BaseLoadFailure& failure)>;

    BaseManager(zun::Object& container, bool use_local_data, Server& server);

    // A local base completes inside the call; a server base later, and not at all once the container has gone.
    void CreateBase(BaseData base_data, OnSuccess on_success, OnFailed on_failed);

    // The base object made from the server's text of a base: its unit records in the shipped template. Nothing (and
    // the reason in `error`) when the text does not parse as a base.
    static zun::ObjectPtr CreateBaseFromXML(const std::string& xml, const std::string& name, std::string* error);

private:
    void LoadFromRemote(const std::string& action, const ServerFields& fields, const std::string& name,
                        bool checks_rules, OnSuccess on_object, OnFailed on_failed);

    zun::WeakObject container_;
    bool use_local_data_;
    Server* server_;
};

}  // namespace game
