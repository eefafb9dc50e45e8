// tessaron-bake: turns the sources under art/ into the game's assets/.
//   tessaron-bake --source REPOSITORY --output ASSETS [--jobs N]
// The number of threads is --jobs, else the JOBS environment variable, else 3.

#include <chrono>
#include <cstdlib>
#include <exception>
#include <string>

#include <fmt/core.h>

#include "bake/Baker.h"

// Reads the settings, runs one bake and prints either that nothing had changed or a summary with
// the time taken. The exit code is 0 on success, also when everything was up to date, 1 when the
// bake throws, and 2 for a wrong command line.
int main(int argc, char** argv) {
    bake::BakeOptions options;
    // Read before the arguments, so that --jobs overrides it.
    if (const char* jobs = std::getenv("JOBS")) options.jobs = std::atoi(jobs);
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // An option given as the last word has no value; it matches none of the branches below and
        // ends in the usage message.
        bool has_value = i + 1 < argc;
        if (argument == "--source" && has_value)
            options.source = argv[++i];
        else if (argument == "--output" && has_value)
            options.output = argv[++i];
        else if (argument == "--jobs" && has_value)
            options.jobs = std::atoi(argv[++i]);
        else {
            fmt::print(stderr, "usage: {} --source REPOSITORY --output ASSETS [--jobs N]\n", argv[0]);
            return 2;
        }
    }
    if (options.source.empty() || options.output.empty()) {
        fmt::print(stderr, "usage: {} --source REPOSITORY --output ASSETS [--jobs N]\n", argv[0]);
        return 2;
    }
    // atoi returns 0 for text that is not a number, so "--jobs many" ends up as 3, as do zero and
    // negative counts.
    if (options.jobs < 1) options.jobs = 3;
    auto start = std::chrono::steady_clock::now();
    try {
        bake::BakeReport report = bake::Bake(options);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (report.up_to_date) {
            fmt::print("assets are up to date ({} sources)\n", report.sources);
        } else {
            fmt::print(
                "baked {} sources ({} from the cache) into {} pictures on {} sheets in {:.1f} s with {} threads\n",
                report.sources, report.from_cache, report.pictures, report.sheets, seconds, options.jobs);
        }
    } catch (const std::exception& error) {
        fmt::print(stderr, "bake failed: {}\n", error.what());
        return 1;
    }
    return 0;
}
