// Where the game registers its start with the host. The registration waits until the whole way from the start to a
// usable home base exists (the lobby and the base): until then the host keeps running the engine's test scene. Build
// with -DTESSARON_SHELL_STARTS_GAME=1 (or set it to 1 here) to let the shell start the game.
#include "zun/platform/GameStart.h"
#include "game/shell/StartUp.h"

#ifndef TESSARON_SHELL_STARTS_GAME
#define TESSARON_SHELL_STARTS_GAME 0
#endif

#if TESSARON_SHELL_STARTS_GAME
ZUN_GAME_START(game::StartGame, game::StopGame)
#endif
