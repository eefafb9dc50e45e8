/*
 * Turns scenario text into numbered lines of words. ReadScenarioFile loads the whole file and
 * hands it to ParseScenario, which runs SplitScenarioLine on each line and drops those without
 * words. The first malformed line ends the parse, so a result holds either a complete scenario or
 * an error, not both.
 */
#include "playtest/driver/ScenarioFile.h"

#include <fmt/core.h>

#include <fstream>
#include <sstream>

namespace playtest {

namespace {

// The carriage return counts as a blank because files are read in binary mode; otherwise a CRLF
// line end would stick to the last word.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

std::string ScenarioLine::Where() const {
    return fmt::format("{}:{}", file, number);
}

// Blanks inside a quoted word survive, but the quotes are gone and runs of blanks between words
// shrink to one. A `first` past the end gives an empty string.
std::string ScenarioLine::RestFrom(std::size_t first) const {
    std::string rest;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (i > first) rest += ' ';
        rest += words[i];
    }
    return rest;
}

std::optional<std::vector<std::string>> SplitScenarioLine(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        // Reached only where a word would begin, so a#b stays one word.
        if (i == line.size() || line[i] == '#') break;
        std::string word;
        // A quote opens only at the start of a word: ab"c d" splits into ab"c and d". An empty
        // pair of quotes yields an empty word.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The escaped character is consumed here, so the next turn does not take it for
                // the closing quote. A backslash before anything else is kept as it is.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
                word += c;
            }
            if (!closed) {
                error = "a quote is not closed";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && !IsBlank(line[i])) word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

ReadScenarioResult ParseScenario(const std::string& file, const std::string& text) {
    ScenarioFile scenario{.file = file};
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string error;
        std::optional<std::vector<std::string>> words = SplitScenarioLine(raw, error);
        if (!words) return {.error = fmt::format("{}:{}: {}", file, number, error)};
        // The number has already moved on, so skipped lines still count in reports. Past this
        // point the line has a non-blank character, which the searches below rely on.
        if (words->empty()) continue;
        std::size_t begin = raw.find_first_not_of(" \t");
        std::size_t end = raw.find_last_not_of(" \t\r");
        std::size_t comment = raw.find(" #", begin);
        if (comment != std::string::npos && raw.find('"', begin) > comment) end = raw.find_last_not_of(" \t", comment);
        scenario.lines.push_back(
            {.file = file, .number = number, .text = raw.substr(begin, end - begin + 1), .words = std::move(*words)});
    }
    return {.scenario = std::move(scenario)};
}

ReadScenarioResult ReadScenarioFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {.error = fmt::format("{}: cannot be read", file)};
    std::stringstream text;
    text << in.rdbuf();
    return ParseScenario(file, text.str());
}

}  // namespace playtest
