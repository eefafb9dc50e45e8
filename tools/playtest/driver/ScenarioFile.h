// A scenario: the commands that the test driver plays, one a line. A line whose first character (past blanks) is "#"
// is a comment, and so is the end of a line from a "#" that follows a blank outside quotes. Words are split at blanks;
// a word in double quotes may hold blanks, and \" and \\ in it stand for " and \.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace playtest {

struct ScenarioLine {
    std::string file;  // as it was named to the driver
    int number = 0;    // from 1
    std::string text;  // as written, without the comment and outer blanks
    std::vector<std::string> words;

    // "FILE:LINE", for reports.
    std::string Where() const;
    // The words from `first` on, joined by single blanks: the TEXT of commands that end in one.
    std::string RestFrom(std::size_t first) const;
};

struct ScenarioFile {
    std::string file;
    std::vector<ScenarioLine> lines;  // the commands only: comments and blank lines are left out
};

// Splits one line into words. Nothing, with the reason, when a quote is not closed.
std::optional<std::vector<std::string>> SplitScenarioLine(const std::string& line, std::string& error);

struct ReadScenarioResult {
    std::optional<ScenarioFile> scenario;
    std::string error;  // "FILE: reason" or "FILE:LINE: reason"
};
ReadScenarioResult ReadScenarioFile(const std::string& file);
ReadScenarioResult ParseScenario(const std::string& file, const std::string& text);

}  // namespace playtest
