// The program's own flags: `tessaron [--profile DIR] [--server HOST[:PORT]] [--debug] [--help] [game arguments...]`.
// Whatever is not one of them (or follows "--") is the game's, in its order.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr int kDefaultServerPort = 13388;

struct ServerAddress {
    std::string host;
    int port = kDefaultServerPort;
    bool operator==(const ServerAddress&) const = default;
};

struct HostOptions {
    std::optional<std::string> profile_folder;  // DefaultProfileFolder() when absent
    std::optional<ServerAddress> server;        // the embedded server when absent
    bool debug = false;
    bool help = false;
    std::vector<std::string> game_arguments;
    bool operator==(const HostOptions&) const = default;
};

struct ParsedArguments {
    std::optional<HostOptions> options;  // nothing when the arguments are wrong
    std::string error;                   // one line saying what is wrong
};

// The arguments after the program's name. A flag given twice takes its last value; "--flag=value" works too.
ParsedArguments ParseHostArguments(std::span<const std::string> arguments);
// "host", "host:port", "[v6 address]:port"; nothing for an empty host or a port outside 1..65535.
std::optional<ServerAddress> ParseServerAddress(std::string_view text);
// The help text.
std::string HostUsage(std::string_view program);

}  // namespace app
