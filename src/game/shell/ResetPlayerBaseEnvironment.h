// A developer's command run as an environment: it asks the game server to put the player's base back to the starting
// base, prints the answer and stops. It needs a player: on a profile without a user id it only says how to get one.
#pragma once

#include <memory>
#include <string_view>

#include "game/shell/Environment.h"
#include "zun/scene/Object.h"

namespace game {

class PlayStore;

class ResetPlayerBaseEnvironment : public Environment {
public:
    static constexpr const char* kNoUserIdHint = "You need to get UID first. Use Nickname.xml";

    // Switches the test interface off.
    ResetPlayerBaseEnvironment();
    std::string_view GetName() const override { return "ResetPlayerBase"; }
    void Start() override;
    void Stop() override;

private:
    void OnIdentity();

    std::shared_ptr<int> start_;  // answers of a start that has stopped are dropped
    std::shared_ptr<PlayStore> store_;
    zun::ObjectPtr game_;
};

}  // namespace game
