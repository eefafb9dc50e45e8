/*
 * Feeds literal text to the scenario parser and literal argument lists to the driver's flag
 * parser, then checks what comes back. Both return a result whose value is optional, with an error
 * text beside it, so each test asserts that the value is there before it reads through it.
 */
#include "playtest/driver/ScenarioFile.h"

#include <gtest/gtest.h>

#include "playtest/driver/DriverOptions.h"

namespace playtest {
namespace {

TEST(ScenarioFile, SplitsWordsQuotesAndComments) {
    ReadScenarioResult read = ParseScenario("a.play",
                                            "# a comment\n"
                                            "\n"
                                            "  tap Scene->Button 10 -4  # trailing\n"
                                            "expect Title \"two  blanks # kept\" \\\"\n"
                                            "expect-log \"say \\\"hi\\\" \\\\ there\"\n");
    ASSERT_TRUE(read.scenario) << read.error;
    const auto& lines = read.scenario->lines;
    // Five lines go in and three come out: the comment and the empty line give no entry but still
    // count, so the tap line is number 3.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].text, "tap Scene->Button 10 -4");
    EXPECT_EQ(lines[0].words, (std::vector<std::string>{"tap", "Scene->Button", "10", "-4"}));
    // Inside quotes a # starts no comment and both blanks survive. Outside quotes a backslash
    // before a quote is kept, so the last word is two characters long.
    EXPECT_EQ(lines[1].words, (std::vector<std::string>{"expect", "Title", "two  blanks # kept", "\\\""}));
    // RestFrom joins the words again with single blanks, without the quotes that held them
    // together.
    EXPECT_EQ(lines[1].RestFrom(2), "two  blanks # kept \\\"");
    // Inside quotes the escapes are resolved, unlike the bare one above.
    EXPECT_EQ(lines[2].words[1], "say \"hi\" \\ there");
    EXPECT_EQ(lines[2].Where(), "a.play:5");
}

TEST(DriverOptions, ParsesTheFlags) {
    auto parse = [](std::vector<std::string> arguments) { return ParseDriverArguments(arguments); };
    // A value may follow its flag after an equals sign or as the next argument.
    ParsedDriverArguments all = parse({"--profile", "p", "--server=example.test:99", "--seed", "42", "--draw",
                                       "--slow-frame", "50", "-e", "Staging", "f.play"});
    ASSERT_TRUE(all.options) << all.error;
    EXPECT_EQ(all.options->profile_folder, "p");
    EXPECT_EQ(all.options->server, (app::ServerAddress{"example.test", 99}));
    EXPECT_EQ(all.options->seed, 42u);
    EXPECT_TRUE(all.options->draw);
    EXPECT_EQ(all.options->slow_frame_ms, 50);
    EXPECT_EQ(all.options->environment, "Staging");
    EXPECT_EQ(all.options->file, "f.play");

    ParsedDriverArguments plain = parse({"f.play"});
    ASSERT_TRUE(plain.options);
    EXPECT_EQ(plain.options->environment, "Default");
    EXPECT_EQ(plain.options->seed, 1u);
    // These two have no default: an absent flag leaves them empty.
    EXPECT_FALSE(plain.options->profile_folder);
    EXPECT_FALSE(plain.options->slow_frame_ms);

    // Each list breaks one rule: no file, two files, a zero seed, a seed that is no number, an
    // unknown flag, a flag without its value, a negative or non-numeric slow frame, a server
    // without a host.
    for (std::vector<std::string> wrong : std::vector<std::vector<std::string>>{{},
                                                                                {"a.play", "b.play"},
                                                                                {"--seed", "0", "f"},
                                                                                {"--seed", "x", "f"},
                                                                                {"--fast", "f"},
                                                                                {"f", "-e"},
                                                                                {"--slow-frame", "-1", "f"},
                                                                                {"--slow-frame", "fast", "f"},
                                                                                {"--server", ":1", "f"}})
        EXPECT_FALSE(parse(wrong).options) << (wrong.empty() ? "" : wrong[0]);
}

}  // namespace
}  // namespace playtest
