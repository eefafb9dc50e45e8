// The test driver's flags: `playtest [--profile DIR] [--server HOST:PORT] [--seed N] [--draw] [-e ENVIRONMENT]
// [--start-time UNIX] [--journal FILE] FILE`.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/host/HostOptions.h"

namespace playtest {

// 2026-01-05 12:00 UTC: every run starts its wall clock here.
inline constexpr double kStartUnixTime = 1767614400;
inline constexpr const char* kDefaultEnvironment = "Default";

struct DriverOptions {
    std::string file;
    std::optional<std::string> profile_folder;  // a fresh temporary one, removed at the end, when absent
    std::optional<app::ServerAddress> server;   // the embedded server when absent
    std::uint64_t seed = 1;
    bool draw = false;                   // every frame, not only for shots
    double start_time = kStartUnixTime;  // the wall clock at the first frame, in Unix seconds
    // Where every exchange with the server is written as it happens, one JSON line for the request and one for its
    // answer, so that another program can tell what the server acknowledged even after this one was killed.
    std::optional<std::string> journal;
    std::string environment = kDefaultEnvironment;
    bool help = false;
};

struct ParsedDriverArguments {
    std::optional<DriverOptions> options;  // nothing when the arguments are wrong
    std::string error;                     // one line saying what is wrong
};

// The arguments after the program's name; "--flag=value" works too.
ParsedDriverArguments ParseDriverArguments(std::span<const std::string> arguments);
std::string DriverUsage(std::string_view program);

}  // namespace playtest
