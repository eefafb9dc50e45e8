#include "zun/platform/GameStart.h"

#include "zun/core/Log.h"

namespace zun {

namespace {

GameStart& Registered() {
    // Made on first use: registrations run from static initialisers of other files, in no fixed order.
    static GameStart game;
    return game;
}

}  // namespace

void RegisterGameStart(GameStart game) {
    if (Registered().start) LogError("A second game start was registered; the last one wins");
    Registered() = std::move(game);
}

const GameStart& GetRegisteredGameStart() {
    return Registered();
}

}  // namespace zun
