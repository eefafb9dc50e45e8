// The test driver's program: playtest [--profile DIR] [--server HOST:PORT] [--seed N] [--draw] [-e ENVIRONMENT]
// [--start-time UNIX] [--journal FILE] FILE
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "playtest/driver/Driver.h"
#include "playtest/driver/DriverOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "playtest";
    playtest::ParsedDriverArguments parsed = playtest::ParseDriverArguments(arguments);
    if (!parsed.options) {
        std::cerr << program << ": " << parsed.error << "\n" << playtest::DriverUsage(program);
        return 2;
    }
    if (parsed.options->help) {
        std::cout << playtest::DriverUsage(program);
        return 0;
    }
    playtest::Driver driver(std::move(*parsed.options), std::cout, std::cerr);
    return driver.Run();
}
