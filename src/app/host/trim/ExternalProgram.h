// Runs a developer tool as a separate program: the arguments go to it as a list, never through a shell, so that a
// blank or a quote in a path is only part of that path. Its standard output is kept; its errors pass through.
#pragma once

#include <string>
#include <vector>

namespace app {

struct ProgramRun {
    bool succeeded = false;  // started, and ended by itself with status 0
    std::string output;      // everything it wrote to its standard output
    std::string failure;     // why it did not succeed, for the log
};

// `arguments[0]` is the program, looked up on PATH when it has no slash.
ProgramRun RunExternalProgram(const std::vector<std::string>& arguments);

}  // namespace app
