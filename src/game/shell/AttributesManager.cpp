/*
 * Holds an owner's named holdings and passes changes on to the server. Create fills the map once
 * from the model, and Get and Set then work on those entries without adding names. With a server,
 * Set also sends the model, and the profile is written only in the answer's callback. Without one,
 * the work ends at the map.
 */
#include "game/shell/AttributesManager.h"

#include "game/shell/Base64.h"
#include "game/shell/GameParameters.h"
#include "game/shell/SerializationManager.h"
#include "game/shell/Server.h"
#include "zun/core/Debug.h"

namespace game {

std::shared_ptr<AttributesManager> AttributesManager::Create(zun::ModelPtr model,
                                                             const SerializationManager& saved_state, Server* server) {
    if (!model) return nullptr;
    // The constructor is private, which rules out make_shared. Shared ownership from the start is
    // what lets SendModel take a weak pointer to the manager.
    std::shared_ptr<AttributesManager> manager(new AttributesManager(model, saved_state, server));
    for (std::string_view name : holdings::kAll) {
        std::optional<zun::DataPtr> holding = saved_state.GetData(*model, name);
        // One missing holding discards the half-filled manager, so callers must test the result
        // for null.
        if (!holding) return nullptr;
        manager->holdings_.emplace(std::string(name), *holding);
    }
    return manager;
}

zun::DataPtr AttributesManager::Get(std::string_view name) const {
    auto found = holdings_.find(name);
    zun::Assert(found != holdings_.end(), "no holding of this name");
    return found == holdings_.end() ? nullptr : found->second;
}

void AttributesManager::Set(std::string_view name, zun::DataPtr element) {
    auto found = holdings_.find(name);
    zun::Assert(found != holdings_.end(), "no holding of this name");
    // A null element leaves the old holding in place and sends nothing.
    if (found == holdings_.end() || !element) return;
    // The map changes before the request goes out and does not wait for the answer.
    found->second = element;
    if (server_) SendModel(std::string(name), element);
}

void AttributesManager::SendModel(const std::string& name, const zun::DataPtr& element) {
    // The element is the live holding changed in place, so the text sent already holds the change.
    std::weak_ptr<AttributesManager> self = weak_from_this();
    server_->RequestAction("SavePlayerAttributesState", {{"attributes_model", Base64Encode(model_->ToXml())}},
                           [self, name, element](const ServerAnswer& answer) {
                               // The answer may arrive after the manager is gone. The weak pointer
                               // does not prolong its life, and a late answer is then dropped
                               // without saving.
                               std::shared_ptr<AttributesManager> manager = self.lock();
                               if (!manager) return;
                               // Zero means success; any other status goes to the connection error
                               // handling and skips the save.
                               if (answer.status.value != 0) {
                                   manager->server_->HandleConnectionError(answer.status);
                                   return;
                               }
                               manager->saved_state_.SaveData(*manager->model_, name, element);
                           });
}

std::shared_ptr<AttributesManager> MakeBaseOwnerAttributesManager(std::string_view owner,
                                                                  const SerializationManager& saved_state,
                                                                  Server& server) {
    bool player = owner == owners::kPlayer;
    zun::ModelPtr model = FindModel(player ? model_paths::kPlayerAttributes : model_paths::kEnemyAttributes);
    // The null server is what makes an opponent's manager local, and IsPlayers reads the same
    // pointer.
    return AttributesManager::Create(model, saved_state, player ? &server : nullptr);
}

}  // namespace game
