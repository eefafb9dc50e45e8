/*
 * Checks how ParseHostArguments splits a command line into the host's own options and the
 * arguments left for the game. Two tables drive it: one pairs argument lists with the whole
 * HostOptions expected, the other pairs bad lists with the exact error text. A result holds
 * options or an error, so the first test stops at missing options before it dereferences them, and
 * the second requires them to be absent.
 */
#include <gtest/gtest.h>

#include "app/host/HostOptions.h"

namespace app {
namespace {

TEST(HostOptions, FlagsAreTheHostsAndTheRestGoesToTheGame) {
    struct Case {
        std::vector<std::string> arguments;
        HostOptions expected;
    };
    // A row names only the fields that differ from a default HostOptions. A repeated flag keeps
    // its last value, a missing port becomes 13388, and "--" itself is dropped while what follows
    // it goes to the game.
    const Case cases[] = {
        {{}, {}},
        {{"--debug"}, {.debug = true}},
        {{"--help"}, {.help = true}},
        {{"-h", "-e", "Sandbox"}, {.help = true, .game_arguments = {"-e", "Sandbox"}}},
        {{"--profile", "/p", "--profile=/q"}, {.profile_folder = "/q"}},
        {{"--server", "example.org"}, {.server = ServerAddress{"example.org", 13388}}},
        {{"--server=127.0.0.1:4000"}, {.server = ServerAddress{"127.0.0.1", 4000}}},
        {{"--server", "[::1]:80"}, {.server = ServerAddress{"::1", 80}}},
        {{"--server", "::1"}, {.server = ServerAddress{"::1", 13388}}},
        {{"-e", "Dev", "--debug", "-trim", "UI"}, {.debug = true, .game_arguments = {"-e", "Dev", "-trim", "UI"}}},
        {{"--unknown", "x"}, {.game_arguments = {"--unknown", "x"}}},
        {{"--debug", "--", "--profile", "x"}, {.debug = true, .game_arguments = {"--profile", "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        ParsedArguments parsed = ParseHostArguments(c.arguments);
        ASSERT_TRUE(parsed.options) << parsed.error;
        EXPECT_EQ(*parsed.options, c.expected);
    }
}

TEST(HostOptions, WrongFlagsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> arguments;
        const char* error;
    };
    // 0 and 65536 are the nearest values outside the port range, one on each side.
    const Case cases[] = {
        {{"--profile"}, "--profile needs a folder"},
        {{"--profile="}, "--profile needs a folder"},
        {{"--server"}, "--server needs HOST[:PORT]"},
        {{"--server", ":80"}, "--server needs HOST[:PORT] with a port from 1 to 65535, not \":80\""},
        {{"--server", "host:0"}, "--server needs HOST[:PORT] with a port from 1 to 65535, not \"host:0\""},
        {{"--server", "host:65536"}, "--server needs HOST[:PORT] with a port from 1 to 65535, not \"host:65536\""},
        {{"--server", "host:8x"}, "--server needs HOST[:PORT] with a port from 1 to 65535, not \"host:8x\""},
        {{"--server", "[::1"}, "--server needs HOST[:PORT] with a port from 1 to 65535, not \"[::1\""},
        {{"--debug=yes"}, "--debug takes no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        ParsedArguments parsed = ParseHostArguments(c.arguments);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.error, c.error);
    }
}

}  // namespace
}  // namespace app
