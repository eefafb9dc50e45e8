/*
 * Turns the command line into the driver's options in one pass from left to right, and builds the
 * help text. The pass stops at the first wrong argument and returns a result that holds only an
 * error line; the options are handed over only once every argument has been accepted. Nothing is
 * printed here, so showing the error or the help is left to the caller.
 */
#include "playtest/driver/DriverOptions.h"

#include <fmt/core.h>

#include <charconv>

namespace playtest {

namespace {

// The end check refuses text that is a number only at its start: "12x" stops at the x. A sign, a
// leading space, an empty text and a number too large for 64 bits fail as well.
std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t seed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc{} || end != text.data() + text.size() || seed == 0) return std::nullopt;
    return seed;
}

}  // namespace

ParsedDriverArguments ParseDriverArguments(std::span<const std::string> arguments) {
    DriverOptions options;
    bool have_file = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string flag = arguments[i];
        std::optional<std::string> value;
        // Only the first equals sign splits, so a value may hold more of them. A single-dash flag
        // is not split: "-e=Name" stays whole and ends as an unknown flag.
        if (std::size_t equals = flag.find('='); flag.starts_with("--") && equals != std::string::npos) {
            value = flag.substr(equals + 1);
            flag.resize(equals);
        }
        // Taking the next argument moves the loop's own index past it, so call this at most once
        // for a flag. That argument is taken even when it looks like a flag: "--seed --draw" fails
        // on the seed "--draw".
        auto take_value = [&]() -> std::optional<std::string> {
            if (value) return value;
            if (i + 1 < arguments.size()) return arguments[++i];
            return std::nullopt;
        };
        bool takes_value = flag == "--profile" || flag == "--server" || flag == "--seed" || flag == "-e" ||
                           flag == "--start-time" || flag == "--journal";
        if (takes_value) {
            std::optional<std::string> given = take_value();
            if (!given) return {.error = fmt::format("{} needs a value", flag)};
            if (flag == "--profile") {
                options.profile_folder = *given;
            } else if (flag == "--server") {
                options.server = app::ParseServerAddress(*given);
                if (!options.server) return {.error = fmt::format("--server: not a HOST:PORT: {}", *given)};
            } else if (flag == "--seed") {
                std::optional<std::uint64_t> seed = ParseSeed(*given);
                if (!seed) return {.error = fmt::format("--seed: not a whole number above 0: {}", *given)};
                options.seed = *seed;
            } else if (flag == "--start-time") {
                double time = 0;
                auto [end, error] = std::from_chars(given->data(), given->data() + given->size(), time);
                // The range is tested as a negated condition because from_chars also reads "nan",
                // for which every comparison is false; this way it is refused.
                if (error != std::errc{} || end != given->data() + given->size() || !(time >= 0 && time < 1e11))
                    return {.error = fmt::format("--start-time: not a time in Unix seconds: {}", *given)};
                options.start_time = time;
            } else if (flag == "--journal") {
                if (given->empty()) return {.error = "--journal needs a file"};
                options.journal = *given;
            } else {
                if (given->empty()) return {.error = "-e needs an environment's name"};
                options.environment = *given;
            }
        } else if (flag == "--draw" && !value) {
            options.draw = true;
        } else if ((flag == "--help" || flag == "-h") && !value) {
            options.help = true;
        } else if (flag.starts_with("-") && flag != "-") {
            // Quotes the argument as given, since the flag may have lost its value above.
            return {.error = fmt::format("unknown flag {}", arguments[i])};
        } else if (have_file) {
            return {.error = fmt::format("one scenario file at a time: {} and {}", options.file, arguments[i])};
        } else {
            options.file = arguments[i];
            have_file = true;
        }
    }
    // Help needs no scenario file, but a wrong argument beside it still fails.
    if (!have_file && !options.help) return {.error = "no scenario file"};
    return {.options = std::move(options)};
}

std::string DriverUsage(std::string_view program) {
    return fmt::format(
        "Usage: {} [--profile DIR] [--server HOST:PORT] [--seed N] [--draw] [-e ENVIRONMENT] [--start-time UNIX]\n"
        "       [--journal FILE] FILE\n"
        "Plays the game on its real content from the commands in FILE, one a line, and fails on the first command\n"
        "that fails, on any error logged and on any failed assertion.\n"
        "  --profile DIR       play on this profile (default: a fresh one, removed at the end)\n"
        "  --server HOST:PORT  talk to this server (default: the game's own)\n"
        "  --seed N            the random seed, above 0 (default 1): the same seed plays the same run\n"
        "  --draw              draw every frame, not only for shots\n"
        "  -e ENVIRONMENT      the game's environment (default {})\n"
        "  --start-time UNIX   the wall clock at the start, in Unix seconds (default 2026-01-05 12:00 UTC)\n"
        "  --journal FILE      append every request to the server and its answer to FILE as they happen\n",
        program, kDefaultEnvironment);
}

}  // namespace playtest
