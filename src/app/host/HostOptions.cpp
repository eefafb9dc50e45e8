/*
 * Sorts the command line into what the host takes for itself and what it passes on to the game.
 * ParseHostArguments walks the arguments from left to right and leaves server addresses to
 * ParseServerAddress, which checks the port with ParsePort. A mistake ends the walk with a message
 * and no options, and that is how the caller tells failure from success.
 */
#include "app/host/HostOptions.h"

#include <charconv>

namespace app {

namespace {

// The whole text must be a number from 1 to 65535: "13388" passes, while "", "80x", "+80", "0" and
// "70000" do not.
std::optional<int> ParsePort(std::string_view text) {
    int port = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) return std::nullopt;
    return port;
}

}  // namespace

// "[::1]:80" gives host "::1" and port 80, "localhost:80" splits at its single colon, and "::1" is
// all host. Without a port the address keeps its default one.
std::optional<ServerAddress> ParseServerAddress(std::string_view text) {
    ServerAddress address;
    std::string_view host = text;
    std::optional<std::string_view> port;
    if (text.starts_with('[')) {
        std::size_t close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = text.substr(1, close - 1);
        std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (!rest.starts_with(':')) return std::nullopt;
            port = rest.substr(1);
        }
    } else if (std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        // A bare IPv6 address has several colons and no port.
        if (text.find(':') == colon) {
            host = text.substr(0, colon);
            port = text.substr(colon + 1);
        }
    }
    // Refuses ":80" and "[]", which name no host.
    if (host.empty()) return std::nullopt;
    address.host = std::string(host);
    // An absent port and an empty one differ: "localhost" is accepted, but "localhost:" reaches
    // ParsePort with an empty text and is refused.
    if (port) {
        std::optional<int> number = ParsePort(*port);
        if (!number) return std::nullopt;
        address.port = *number;
    }
    return address;
}

// Arguments that the host does not know keep their order on the way to the game. A repeated flag
// with a value replaces the earlier one.
ParsedArguments ParseHostArguments(std::span<const std::string> arguments) {
    HostOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            options.game_arguments.insert(options.game_arguments.end(), arguments.begin() + i + 1, arguments.end());
            break;
        }
        std::string_view name = argument;
        std::optional<std::string> value;
        // Splits at the first equals sign only, so "--profile=/a=b" gives the folder "/a=b".
        // Arguments without the two dashes stay whole.
        if (std::size_t equals = name.find('='); name.starts_with("--") && equals != std::string_view::npos) {
            value = std::string(name.substr(equals + 1));
            name = name.substr(0, equals);
        }
        bool takes_value = name == "--profile" || name == "--server";
        bool is_switch = name == "--debug" || name == "--help" || name == "-h";
        if (!takes_value && !is_switch) {
            // Passes on the argument itself and not `name`, which has lost its value by now:
            // "--level=3" must arrive complete.
            options.game_arguments.push_back(argument);
            continue;
        }
        if (is_switch) {
            if (value) return {.error = std::string(name) + " takes no value"};
            (name == "--debug" ? options.debug : options.help) = true;
            continue;
        }
        if (!value) {
            if (i + 1 == arguments.size()) {
                return {.error = std::string(name) + (name == "--profile" ? " needs a folder" : " needs HOST[:PORT]")};
            }
            // Steps over the value, so that the loop does not take it for an argument of its own.
            value = arguments[++i];
        }
        if (name == "--profile") {
            // Catches "--profile=", where a value is present but empty and the next argument is
            // therefore not used.
            if (value->empty()) return {.error = "--profile needs a folder"};
            options.profile_folder = *value;
        } else {
            options.server = ParseServerAddress(*value);
            if (!options.server)
                return {.error = "--server needs HOST[:PORT] with a port from 1 to 65535, not \"" + *value + "\""};
        }
    }
    return {.options = std::move(options)};
}

// The default port and folder are plain text here, so a change to either default must be repeated
// in this text.
std::string HostUsage(std::string_view program) {
    std::string usage = "Usage: ";
    usage += program;
    usage +=
        " [--profile DIR] [--server HOST[:PORT]] [--debug] [--help] [game arguments...]\n"
        "\n"
        "  --profile DIR        the player's profile folder (default: $XDG_DATA_HOME/tessaron,\n"
        "                       else ~/.local/share/tessaron); one game at a time may use it\n"
        "  --server HOST[:PORT] play against a game server (port 13388 unless given); without it\n"
        "                       the game runs its own server on a database in the profile folder\n"
        "  --debug              the engine's debug mode: assertions stop the callback that fails\n"
        "  --help               this text\n"
        "\n"
        "Everything else, and everything after \"--\", goes to the game, e.g. \"-e Sandbox\".\n";
    return usage;
}

}  // namespace app
