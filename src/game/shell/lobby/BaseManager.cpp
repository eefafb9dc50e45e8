/*
 * Makes base objects from server text or shipped models and reports the outcome through two
 * callbacks. CreateBase wraps the caller's callbacks, picks one source, and sends every object
 * through the same final step, which attaches it and sets it up. LoadFromRemote handles the server
 * sources: it refuses failed, textless or rule-breaking answers before CreateBaseFromXML makes
 * anything. Server answers arrive after CreateBase has returned, so the handlers share ownership
 * of the description and hold the container weakly.
 */
#include "game/shell/lobby/BaseManager.h"

#include "game/base/Base.h"
#include "game/shell/AttributesManager.h"
#include "game/shell/BaseChannels.h"
#include "game/shell/Server.h"
#include "server/BaseRules.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/data/DataStorage.h"
#include "zun/scene/Application.h"

namespace game {

namespace {

// The game's rules for a base, read once from the content; none (and an error logged) when they cannot be read.
const server::BaseRules* GameBaseRules() {
    // The map owns the rules until the program ends, so the plain pointer returned stays valid,
    // also when rules for another folder are added later.
    static std::map<std::string, std::unique_ptr<server::BaseRules>> loaded;  // by data folder
    const std::string& folder = zun::GetApplication().GetModelManager().GetFolders().data;
    auto found = loaded.find(folder);
    if (found == loaded.end()) {
        std::unique_ptr<server::BaseRules> rules;
        try {
            rules = std::make_unique<server::BaseRules>(server::BaseRules::Load(folder));
        } catch (const std::exception& error) {
            zun::LogError(std::string("The rules of a base cannot be read: ") + error.what());
        }
        // A failed load is stored as a null entry, so the content is not read again and the error
        // is logged once for each folder.
        found = loaded.emplace(folder, std::move(rules)).first;
    }
    return found->second.get();
}

}  // namespace

// The container is held weakly, so a manager does not keep a closed lobby alive. The server is a
// borrowed pointer that must outlive the manager and its pending requests.
BaseManager::BaseManager(zun::Object& container, bool use_local_data, Server& server)
    : container_(container.GetPtr()), use_local_data_(use_local_data), server_(&server) {}

zun::ObjectPtr BaseManager::CreateBaseFromXML(const std::string& xml, const std::string& name, std::string* error) {
    // Plain data only: the peer's objects, scripts and resource paths are never instantiated.
    std::string parse_error;
    zun::DataPtr answer = zun::DataStorage::FromXml(xml, &parse_error);
    if (!answer) {
        // The caller may pass null for the reason, so each write to it is guarded.
        if (error) *error = "The base does not parse: " + parse_error;
        return nullptr;
    }
    std::vector<zun::DataPtr> units;
    // Text that parses but has no unit array is not an error: the list stays empty and the
    // template is made without units from the server.
    if (answer->HasArray(Base::kUnitsElement)) units = answer->GetDataArray(Base::kUnitsElement);
    zun::ObjectPtr object = Base::CreateFromTemplate(name, units);
    if (!object) {
        if (error) *error = std::string("No model at path: ") + Base::kTemplateModel;
        return nullptr;
    }
    if (zun::ModelPtr model = zun::GetApplication().GetModelManager().GetModel(Base::kTemplateModel))
        SaveModelToProfile(*model);
    zun::Log("Base success created");
    return object;
}

void BaseManager::CreateBase(BaseData base_data, OnSuccess on_success, OnFailed on_failed) {
    zun::Assert(base_data.owner_uid || base_data.base_name, "Provide uid or npc_base_name of target base");
    zun::Assert(base_data.attributes_manager != nullptr, "You must provide attributes manager for base");
    zun::Assert(static_cast<bool>(base_data.presetup_action), "You must provide PresetupAction callbacks");
    zun::Assert(on_success && on_failed, "You must provide OnSuccess and OnFailed callbacks handlers");
    // Read before base_data is moved from in the next statement.
    const std::string name = base_data.base_name.value_or("");
    // Shared because std::function needs copyable captures and because the final step may run
    // after CreateBase has returned. All copies of the handler see the same description.
    auto data = std::make_shared<BaseData>(std::move(base_data));
    // Logs each failure in one place, so the branches below only have to describe what went wrong.
    OnFailed failed = [on_failed](const BaseLoadFailure& failure) {
        zun::Log("Error loading enemy base. Error code:" + failure.text);
        if (on_failed) on_failed(failure);
    };
    zun::WeakObject weak_container = container_;
    Server* server = server_;
    // The final step for every source. The order matters: the object is named and attached, the
    // caller's hooks go in, the base is set up, and only then is success reported.
    OnSuccess when_made = [weak_container, data, name, on_success, failed, server](const zun::ObjectPtr& object) {
        zun::ObjectPtr container = weak_container.lock();
        // With the container gone neither callback runs, so callers must not count on hearing
        // back.
        if (!container) return;
        // Checked before attaching, so an object without the script never enters the scene.
        Base* base = Base::Of(*object);
        if (!base) {
            failed({.text = "The base model carries no base script"});
            return;
        }
        object->SetName(name);
        object->AttachTo(*container);
        // Runs before Setup, so whatever hooks the caller installs are in place when the base is
        // set up.
        if (data->presetup_action) data->presetup_action(*object);
        const CommonGameParameters& parameters = data->common_game_parameters;
        // The getter of saved elements is passed for every base, but the saver is null unless
        // saves_state is set. A base without that flag can thus read its saved state and has no
        // callback to write it.
        base->Setup(BaseSetup{
            .attributes = MakeOwnerAttributes(data->attributes_manager),
            .platform_levels = parameters.platform_levels,
            .module_levels = parameters.module_levels,
            .abilities = parameters.abilities,
            .GetElementFromSavedState = MakeElementGetter(data->saved_state),
            .SaveElementState = data->saves_state ? MakeElementSaver(data->saved_state) : nullptr,
            .IsBaseStateSavingEnabled = data->is_base_state_saving_enabled,
            .server = MakeBaseServerChannel(*server),
        });
        if (on_success) on_success(object);
    };

    // The order of the branches sets the priority: the random name wins over an owner uid, and
    // both win over local data. A base with an owner uid is therefore fetched from the server even
    // when use_local_data_ is true.
    if (name == kRandomBase) {
        zun::Log("Loading random base from remote");
        LoadFromRemote("GetRandomEnemyBase", {}, name, data->checks_rules, when_made, failed);
    } else if (data->owner_uid) {
        const std::string& uid = *data->owner_uid;
        // The uid is the player's credential: the log names the base without it.
        zun::Log("Loading player base (UID:<hidden>) using action:GetBaseByUID");
        LoadFromRemote(
            "GetBaseByUID", {{"base_uid", uid}}, name, data->checks_rules,
            [when_made](const zun::ObjectPtr& object) {
                // Says only that the object was made; the final step can still fail on a missing
                // base script.
                zun::Log("Player base (UID:<hidden>) success loaded");
                when_made(object);
            },
            failed);
    } else if (use_local_data_) {
        // The name "Fort" gives the path "Bases/NPC/Fort".
        const std::string path = kLocalBasesFolder + name;
        zun::Log("Loading base from path:" + path);
        // Uses the model's own content instead of the unit template. The rules are not consulted
        // on this branch, whatever checks_rules says, and the callbacks run before CreateBase
        // returns.
        zun::ObjectPtr object = Base::CreateFromModel(name, path);
        if (!object) {
            failed({.text = "No model at path: " + path});
            return;
        }
        when_made(object);
    } else {
        zun::Log("Loading base from by name:" + name);
        LoadFromRemote("GetEnemyBase", {{"enemy_base_name", name}}, name, data->checks_rules, when_made, failed);
    }
}

void BaseManager::LoadFromRemote(const std::string& action, const ServerFields& fields, const std::string& name,
                                 bool checks_rules, OnSuccess on_object, OnFailed on_failed) {
    zun::WeakObject weak_container = container_;
    // The handler captures no pointer to the manager, so the manager itself may be destroyed while
    // the answer is pending; CreateBaseFromXML is static and needs none.
    server_->RequestAction(
        action, fields, [weak_container, name, checks_rules, on_object, on_failed](const ServerAnswer& answer) {
            // An answer for a lobby that has gone belongs to an earlier start.
            if (weak_container.expired()) return;
            // Only this failure fills in the connection status. Its text is the bare number, so a
            // status of 7 is reported as "7".
            if (answer.status.value != 0) {
                on_failed({.connection = answer.status, .text = std::to_string(answer.status.value)});
                return;
            }
            if (!answer.text) {
                on_failed({.text = "The server's answer is not a base"});
                return;
            }
            // Checked before a unit is made: a base that no player could have built may cost a frame without end.
            if (const server::BaseRules* rules = checks_rules ? GameBaseRules() : nullptr) {
                if (std::optional<std::string> fault = rules->FindFault(*answer.text)) {
                    // The broke_rules flag lets the receiver tell this refusal from a base that
                    // could not be loaded or parsed.
                    on_failed({.text = "The opponent's base breaks the game's rules: " + *fault, .broke_rules = true});
                    return;
                }
            }
            std::string error;
            zun::ObjectPtr object = CreateBaseFromXML(*answer.text, name, &error);
            if (!object) {
                on_failed({.text = error});
                return;
            }
            // Hands over the bare object, not yet named or attached by the manager; the step given
            // by CreateBase does that and locks the container again for itself.
            on_object(object);
        });
}

}  // namespace game
