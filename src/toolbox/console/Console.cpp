/*
 * Keeps commands by name and runs typed lines against them. Execute splits the line, finds the
 * command by the first word, checks the number of the other words and only then runs it, logging
 * the reason when it stops earlier.
 */
#include "toolbox/console/Console.h"

#include <fmt/format.h>

#include "zun/core/Log.h"

namespace toolbox {

void Console::Register(std::string name, Command command) {
    commands_[std::move(name)] = std::move(command);
}

// The map's std::less<> lets a string_view be looked up without making a string.
bool Console::Has(std::string_view name) const {
    return commands_.find(name) != commands_.end();
}

// The names come in the map's sorted order.
std::vector<std::string> Console::GetNames() const {
    std::vector<std::string> names;
    for (const auto& [name, command] : commands_) names.push_back(name);
    return names;
}

// A quote opens a quoted word only at the start of a word: a"b c" gives a"b and c", while "b c"
// gives one word. A pair of quotes with nothing inside gives an empty word, and a backslash before
// other characters stays as it is.
std::optional<Console::Arguments> Console::SplitLine(std::string_view line) {
    Arguments words;
    std::size_t i = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i])) ++i;
        // Trailing blanks end here; without this the next test would read past the line.
        if (i == line.size()) break;
        std::string word;
        if (line[i] == '"') {
            bool closed = false;
            for (++i; i < line.size(); ++i) {
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
                word += line[i];
            }
            if (!closed) return std::nullopt;
        } else {
            while (i < line.size() && !blank(line[i])) word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool Console::Execute(std::string_view line) {
    std::optional<Arguments> words = SplitLine(line);
    if (!words) {
        zun::LogError(fmt::format("Console: an unclosed quote in \"{}\"", line));
        return false;
    }
    if (words->empty()) return true;
    auto found = commands_.find(words->front());
    if (found == commands_.end()) {
        zun::LogError(fmt::format("Console: no command \"{}\"; the commands are {}", words->front(),
                                  fmt::join(GetNames(), ", ")));
        return false;
    }
    // Held for the call: a command may register another under its own name.
    Command command = found->second;
    Arguments arguments(words->begin() + 1, words->end());
    if (arguments.size() < command.min_arguments || arguments.size() > command.max_arguments) {
        zun::LogError(
            fmt::format("Console: {} takes {}", found->first, command.usage.empty() ? "no arguments" : command.usage));
        return false;
    }
    // The line holds at least one word here, so both searches find something. "  Clear " has its
    // first letter at 2 and its last at 6, so 6 + 1 - 2 = 5 characters are logged.
    std::size_t start = line.find_first_not_of(" \t");
    zun::Log(fmt::format("Console: {}", line.substr(start, line.find_last_not_of(" \t\r\n") + 1 - start)));
    // Set only after run returns, so a command left by an exception counts as failed.
    bool completed = false;
    zun::Guarded("Console: " + words->front(), [&] {
        command.run(arguments);
        completed = true;
    });
    return completed;
}

}  // namespace toolbox
