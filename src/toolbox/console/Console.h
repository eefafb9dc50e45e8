// The developer console: a table of named commands that a developer types, one a line, into the running game (in
// the debug mode the host reads them from standard input; the test driver passes its "console" lines). A line is
// the command's name and its arguments, split at blanks; a word in double quotes may hold blanks (\" and \\ inside
// stand for " and \). What a command prints goes to the log; a command that fails logs its error and the console goes
// on.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace toolbox {

class Console {
public:
    using Arguments = std::vector<std::string>;
    struct Command {
        std::string usage;  // the arguments, for the error of a wrong call: "MODEL_PATH [FPS]"
        std::size_t min_arguments = 0;
        std::size_t max_arguments = 0;
        std::function<void(const Arguments&)> run;
    };

    // Registering a taken name replaces that command.
    void Register(std::string name, Command command);
    bool Has(std::string_view name) const;
    std::vector<std::string> GetNames() const;

    // Runs one line. False, with an error logged, for an unknown command, a wrong number of arguments, a broken line,
    // or a command that failed; a blank line does nothing and is true.
    bool Execute(std::string_view line);

    // The words of a line; nothing for an unclosed quote.
    static std::optional<Arguments> SplitLine(std::string_view line);

private:
    std::map<std::string, Command, std::less<>> commands_;
};

}  // namespace toolbox
