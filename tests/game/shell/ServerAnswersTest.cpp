// The lobby's one reader of the server's numbers: what a score or a score change may look like on the wire.
#include <gtest/gtest.h>

#include "game/shell/lobby/ServerAnswers.h"

namespace game::testing {
namespace {

TEST(ServerAnswersTest, ANumberReadsFromTheStartOfTheTextAndNothingElseReads) {
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"1250", 1250},        {"-10", -10},        {"+25", 25},
        {" 35", 35},           {"12.5", 12.5},      {"7\n", 7},
        {"3 points", 3},       {"", std::nullopt},  {"abc", std::nullopt},
        {"+-5", std::nullopt}, {"-", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadServerNumber(c.text), c.number) << '"' << c.text << '"';
}

}  // namespace
}  // namespace game::testing
