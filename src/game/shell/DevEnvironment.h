// The game for developers: no ping and no loading screen, a connection error is printed and the senders go on, the
// world-map button and the grid overlay stay available, and Ctrl+R rebuilds the game.
#pragma once

#include "game/shell/GameEnvironment.h"

namespace game {

class DevEnvironment : public GameEnvironment {
public:
    // Installs the server's policies and the reload key, which stays on the engine's root while this lives.
    DevEnvironment();
    ~DevEnvironment() override;

    std::string_view GetName() const override { return "Dev"; }
    void Start() override;

private:
    void OnIdentity();

    zun::ObjectPtr reload_key_;
};

}  // namespace game
