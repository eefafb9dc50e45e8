// An owner's holdings: "Resources", "AttackPlatforms", "Modules" and "Shelve", each the live child storage of that
// name in the owner's model ("PlayerAttributes" for the player, "EnemyAttributes" for every opponent). A caller
// changes a holding in place and hands it back with Set; for the player that sends the whole model to the server and,
// once the server has it, saves it into the profile. An opponent's Set only stores the holding.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/SerializationManager.h"
#include "zun/data/Model.h"

namespace game {

class Server;

namespace holdings {
inline constexpr std::string_view kResources = "Resources";
inline constexpr std::string_view kAttackPlatforms = "AttackPlatforms";
inline constexpr std::string_view kModules = "Modules";
inline constexpr std::string_view kShelve = "Shelve";
inline constexpr std::array<std::string_view, 4> kAll = {kResources, kAttackPlatforms, kModules, kShelve};
}  // namespace holdings

namespace owners {
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kEnemy = "Enemy";
}  // namespace owners

class AttributesManager : public std::enable_shared_from_this<AttributesManager> {
public:
    // The player's manager (`server` given) or an opponent's (no server: nothing is sent or saved). Nothing when the
    // model lacks one of the four holdings; the missing one is logged.
    static std::shared_ptr<AttributesManager> Create(zun::ModelPtr model, const SerializationManager& saved_state,
                                                     Server* server);

    // Asserts a name outside the four.
    zun::DataPtr Get(std::string_view name) const;
    void Set(std::string_view name, zun::DataPtr element);

    const zun::ModelPtr& GetModel() const { return model_; }
    bool IsPlayers() const { return server_ != nullptr; }

private:
    AttributesManager(zun::ModelPtr model, const SerializationManager& saved_state, Server* server)
        : model_(std::move(model)), saved_state_(saved_state), server_(server) {}
    void SendModel(const std::string& name, const zun::DataPtr& element);

    zun::ModelPtr model_;
    SerializationManager saved_state_;
    Server* server_;
    std::map<std::string, zun::DataPtr, std::less<>> holdings_;
};

// The lobby's way to an owner's manager: "Player" gives the player's, anything else an opponent's.
std::shared_ptr<AttributesManager> MakeBaseOwnerAttributesManager(std::string_view owner,
                                                                  const SerializationManager& saved_state,
                                                                  Server& server);

}  // namespace game
