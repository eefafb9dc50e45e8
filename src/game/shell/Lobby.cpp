/*
 * Routes a failed load by its status: a nonzero one goes to the shell's server, while none or 0 is
 * logged with its text.
 */
#include "game/shell/Lobby.h"

#include "game/shell/Shell.h"
#include "zun/core/Log.h"

namespace game {

void ReportHomeBaseLoadFailure(const BaseLoadFailure& failure) {
    if (failure.connection && failure.connection->value != 0) {
        if (Shell::Exists()) Shell::Get().GetServer().HandleConnectionError(*failure.connection);
        return;
    }
    zun::LogError("The home base cannot be loaded: " + failure.text);
}

}  // namespace game
