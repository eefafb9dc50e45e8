/*
 * Registers a command that makes its bot on first use and keeps it for later calls. A call made
 * while an earlier click still runs interrupts that click.
 */
#include "toolbox/bot/BotCommands.h"

#include <charconv>
#include <memory>
#include <optional>

#include "toolbox/bot/Bot.h"
#include "toolbox/console/Console.h"
#include "zun/core/Log.h"
#include "zun/scene/Application.h"

namespace toolbox {

namespace {

constexpr double kCursorScale = 24;  // the cursor's side, in design units
constexpr double kMoveSeconds = 0.3;
constexpr double kWaitSeconds = 0.05;
constexpr double kPressSeconds = 0.1;

// The whole text must be a number: "12.5" is read, while "12px", " 12" and an empty text give
// nothing.
std::optional<double> ReadNumber(const std::string& text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void RegisterBotCommands(Console& console) {
    // std::function needs a callable that can be copied and a unique_ptr cannot be, so the shared
    // pointer around it lets every copy of the command use one bot.
    auto bot = std::make_shared<std::unique_ptr<Bot>>();
    console.Register(
        "BotClick",
        {.usage = "X Y", .min_arguments = 2, .max_arguments = 2, .run = [bot](const Console::Arguments& arguments) {
             std::optional<double> x = ReadNumber(arguments[0]), y = ReadNumber(arguments[1]);
             if (!x || !y) return zun::LogError("Console: BotClick takes two numbers");
             if (!*bot) *bot = std::make_unique<Bot>(kCursorScale);
             Bot& player = **bot;
             // Clearing the game root detaches the bot as well, so its place is checked on each
             // call.
             if (!player.GetRootObject()->IsOnScene())
                 player.GetRootObject()->AttachTo(zun::GetApplication().GetGame());
             using namespace bot_actions;
             player.Run(MoveCursor(0, {*x, *y}, kMoveSeconds, zun::Easing::QuadOut) +
                        Click(0, kWaitSeconds, kPressSeconds, kWaitSeconds));
         }});
}

}  // namespace toolbox
