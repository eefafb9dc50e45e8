// What the tutorial manager of a lobby is given of the shell: its trackers over the lobby's bases, the game server for
// the player's tutorial progress and its connection policy, the profile, and analytics.
#pragma once

#include "game/tutorial/TutorialManager.h"

namespace game {

class Server;

tutorial::TutorialManager::Services MakeTutorialServices(Server& server);

}  // namespace game
