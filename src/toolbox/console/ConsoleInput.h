// Feeds the developer console from the program's standard input, one line at a time, without ever waiting: each
// frame takes what has arrived and runs the whole lines. The end of the input ends the reading.
#pragma once

#include <string>

namespace toolbox {

class Console;

class ConsoleInput {
public:
    // `descriptor` is the file to read (standard input unless a test gives a pipe); it stays open.
    explicit ConsoleInput(Console& console, int descriptor = 0);

    // Runs the lines that are complete; what follows the last line break waits for the rest.
    void Poll();
    bool IsOpen() const { return open_; }

private:
    Console& console_;
    int descriptor_;
    bool open_ = true;
    std::string pending_;
};

}  // namespace toolbox
