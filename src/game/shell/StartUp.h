// The start of the game. When the game is loaded the profile is settled against the build's version (a profile that
// kept no version loses its identity and gets a new one) and the shell's singletons are made; then the host calls
// StartGame with the command line. "-trim FOLDER" runs the developer asset tool over a folder and nothing else;
// otherwise the object pools are filled, the server hears a "Ping" whenever the window regains focus, and the
// environment named by "-e" (else "Dev" in the debug mode, else "Default") is made and started.
//
// Also the small services that every environment calls at its start: the collector component with its memory log
// line, and the seed of the random source.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/Shell.h"

namespace game {

// The profile's name and version: on every start the profile is called "Main"; with no "Version" the identity keys
// are removed; another version is logged and replaced.
void SettleProfile();

struct StartArguments {
    std::optional<std::string> trim_folder;  // the last "-trim" wins
    std::optional<std::string> environment;  // the first "-e" wins
};
StartArguments ParseStartArguments(const std::vector<std::string>& arguments);
// The environment a run starts: the "-e" name, else "Dev" in the debug mode, else "Default".
std::string ChooseEnvironmentName(const StartArguments& arguments, bool debug_mode);

// The asset trim tool, run for each model path of a folder; the tool registers itself.
using TrimTool = std::function<void(const std::string& model_path)>;
void SetTrimTool(TrimTool tool);

// The game's start and stop as the host calls them. StartGame makes the shell (settling the profile first) unless a
// test has made one.
void StartGame(const std::vector<std::string>& arguments);
void StopGame();

// The collector's component "ScriptGC" (per frame; it measures the time spent on deferred freeing, which a native
// game has in place of a script collector) and "MemoryUsageLogger" (a line every 60 s) on the engine's root.
// `period` is accepted and applies no limit, as `step_value` alone sizes a step.
void SetupGarbageCollection(double period, double step_value);
void RemoveGarbageCollection();
// The memory line: "Memory (Total/Script/Available/Collector): 12.000 / 0.000 / 3.500 / 0.000s".
std::string FormatMemoryLine(double used_mib, double script_mib, double available_mib, double collector_share);
// Seeds the application's random source; without a seed from the clock's calendar fields, then three draws are
// dropped.
void SetupRandomSeed(std::optional<std::uint64_t> seed = std::nullopt);

}  // namespace game
