// The bot's console command: "BotClick X Y" has a bot glide the mouse cursor to a point of the design screen and
// click there, through the same input path as a player's hand.
#pragma once

namespace toolbox {

class Console;

// The bot lives in the command; drop the console while the application is there.
void RegisterBotCommands(Console& console);

}  // namespace toolbox
