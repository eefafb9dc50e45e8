/*
 * Brings the game up for the host and takes it down again. StartGame makes the shell where none
 * exists, reads the command line, and then either runs the trim tool and returns or goes on to the
 * pools, the focus handler and the environment. StopGame takes these apart, beginning with the
 * environment while the shell it belongs to still exists. The shell and the trim tool sit in
 * function-local statics that the other functions reach through accessors. The collector and seed
 * functions stand apart from that sequence and work on the application's scene root and random
 * source.
 */
#include "game/shell/StartUp.h"

#include <fmt/core.h>

#include <chrono>
#include <ctime>

#include "game/common/ReusablesMap.h"
#include "game/shell/Server.h"
#include "game/shell/UserIdentity.h"
#include "game/shell/Version.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Clock.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/core/Random.h"
#include "zun/data/Profile.h"
#include "zun/platform/PhoneServices.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace game {

namespace {

constexpr const char* kProfileName = "Main";
constexpr const char* kCollectorComponent = "ScriptGC";
constexpr const char* kMemoryLoggerComponent = "MemoryUsageLogger";
constexpr double kMemoryLogPeriodSeconds = 60;
constexpr double kBytesPerMiB = 1024.0 * 1024.0;

// The static is built on the first call, so a tool may register itself during static
// initialization, whatever order the source files are initialized in.
TrimTool& RegisteredTrimTool() {
    static TrimTool tool;
    return tool;
}

// The shell that StartGame made (a test makes its own and keeps it).
std::unique_ptr<Shell>& OwnShell() {
    // Stays empty while a test owns the shell, so the reset in StopGame then destroys nothing.
    static std::unique_ptr<Shell> shell;
    return shell;
}

void RunTrim(const std::string& folder) {
    TrimTool& tool = RegisteredTrimTool();
    // Calling an empty std::function throws, so a build without a registered tool logs an error
    // and ends here.
    if (!tool) {
        zun::LogError("The asset trim tool is not part of this build");
        return;
    }
    for (const std::string& path : zun::GetApplication().GetModelManager().ListModels(folder)) tool(path);
}

}  // namespace

void SettleProfile() {
    zun::Profile* profile = zun::GetApplication().GetProfile();
    if (!profile) return;
    profile->SetName(kProfileName);
    // Asking for the key, not comparing its text, tells a profile without a version from one with
    // another version. Only the former loses its identity: a profile holding "1.0.10" keeps its
    // user id and just has the version replaced by "1.0.11".
    if (!profile->GetRecord()->HasValue(profile_keys::kVersion)) {
        profile->SetString(profile_keys::kVersion, kVersion);
        // With this key gone UserIDHelper::GetUID returns nothing, which makes UserIDHelper::Init
        // ask the server for an id.
        profile->Remove(profile_keys::kUserId);
        profile->Remove(profile_keys::kStoreId);
        profile->Remove(profile_keys::kStoreNickname);
    } else if (std::string old_version = profile->GetString(profile_keys::kVersion); old_version != kVersion) {
        profile->SetString(profile_keys::kVersion, kVersion);
        // old_version is a copy taken before the write above, so the line can still name the
        // replaced version.
        zun::Log(fmt::format("Version on profile was updated to {} from {}", kVersion, old_version));
    }
    profile->Changed();
}

StartArguments ParseStartArguments(const std::vector<std::string>& arguments) {
    StartArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // Guards the read of the next element when an option stands last. For {"-trim", "Units",
        // "-e", "Dev"} the folder becomes "Units" and the environment "Dev"; the values are
        // visited by the loop too, but match neither option.
        bool has_value = i + 1 < arguments.size();
        if (arguments[i] == "-trim") {
            zun::Assert(has_value, "-trim needs a folder");
            parsed.trim_folder = has_value ? std::optional(arguments[i + 1]) : std::nullopt;
        } else if (arguments[i] == "-e" && !parsed.environment) {
            zun::Assert(has_value, "-e needs an environment name");
            if (has_value) parsed.environment = arguments[i + 1];
        }
    }
    return parsed;
}

std::string ChooseEnvironmentName(const StartArguments& arguments, bool debug_mode) {
    // A name from the command line wins in the debug mode as well.
    if (arguments.environment) return *arguments.environment;
    return debug_mode ? "Dev" : "Default";
}

void SetTrimTool(TrimTool tool) {
    RegisteredTrimTool() = std::move(tool);
}

void StartGame(const std::vector<std::string>& arguments) {
    // A shell that already exists, from a test or an earlier start, is kept, and the profile is
    // then not settled again.
    if (!Shell::Exists()) {
        SettleProfile();
        OwnShell() = std::make_unique<Shell>();
    }
    StartArguments parsed = ParseStartArguments(arguments);
    // The tool's run ends before the pools, the focus handler and the environment, though the
    // shell has been made by now.
    if (parsed.trim_folder) {
        RunTrim(*parsed.trim_folder);
        return;
    }
    // Keeps a second start without a StopGame between from filling the pools twice.
    if (GetReusablesMap().IsEmpty()) CreateReusablePools();
    zun::GetApplication().SetOnFocusGained([] {
        // Tells the server that the player is back; its answer is not used.
        if (Shell::Exists()) Shell::Get().GetServer().RequestAction("Ping");
    });
    std::string name = ChooseEnvironmentName(parsed, zun::GetApplication().IsInDebugMode());
    zun::Log("Setting environment: " + name);
    // When nothing is made for the name, Set is not called and the manager keeps what it had.
    if (std::shared_ptr<Environment> environment = MakeEnvironment(name))
        Shell::Get().GetEnvironmentManager().Set(std::move(environment));
}

void StopGame() {
    // Must come before the reset below, as the environment manager is reached through the shell. A
    // test's own shell has its environment cleared too, but survives this function.
    if (Shell::Exists()) Shell::Get().GetEnvironmentManager().Clear();
    if (zun::Application::Exists()) zun::GetApplication().SetOnFocusGained({});
    OwnShell().reset();
    ReleaseReusablePools();
}

void SetupGarbageCollection(double /*period*/, double step_value) {
    zun::Object& root = zun::GetApplication().GetScene().GetRoot();
    // Seconds spent stepping, shared by the two components; replaced with them at every start.
    auto spent = std::make_shared<double>(0);
    // Both lambdas hold the shared pointer, so the counter lives as long as either component does,
    // whichever is removed first.
    root.AddComponent<zun::CustomUpdate>(kCollectorComponent, [spent, step_value](double dt) {
        auto begin = std::chrono::steady_clock::now();
        // The step size follows the frame time alone; nothing is left to collect in a native game, so the
        // measured step is the component's own cost.
        [[maybe_unused]] double step = step_value * dt;
        *spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    });
    auto logger = root.AddComponent<zun::CustomUpdate>(kMemoryLoggerComponent, [spent](double) {
        zun::MemoryFigures memory;
        if (zun::PhoneServices* services = zun::GetApplication().FindPhoneServices()) memory = services->GetMemory();
        // The time spent is divided by the 60 s period, so the last figure is seconds per second
        // of play: 0.3 s in one period prints as 0.005s. A use of 12582912 bytes prints as 12.000.
        zun::Log(FormatMemoryLine(memory.used / kBytesPerMiB, 0, memory.available / kBytesPerMiB,
                                  *spent / kMemoryLogPeriodSeconds));
        *spent = 0;
    });
    logger->SetUpdatePeriod(kMemoryLogPeriodSeconds);
}

void RemoveGarbageCollection() {
    // The components live on the application's scene root, so once the application has gone there
    // is nothing to remove.
    if (!zun::Application::Exists()) return;
    zun::Object& root = zun::GetApplication().GetScene().GetRoot();
    root.RemoveComponent(kCollectorComponent);
    root.RemoveComponent(kMemoryLoggerComponent);
}

std::string FormatMemoryLine(double used_mib, double script_mib, double available_mib, double collector_share) {
    return fmt::format("Memory (Total/Script/Available/Collector): {:.3f} / {:.3f} / {:.3f} / {:.3f}s", used_mib,
                       script_mib, available_mib, collector_share);
}

void SetupRandomSeed(std::optional<std::uint64_t> seed) {
    zun::Random& random = zun::GetApplication().GetRandom();
    // A given seed is used as it is, without the dropped draws below. Passing the clock's sum by
    // hand therefore does not repeat a run seeded from the clock.
    if (seed) {
        random.Seed(*seed);
        return;
    }
    // The injected clock, so that the test driver's runs repeat.
    std::time_t now = static_cast<std::time_t>(zun::GetApplication().GetClock().UnixTime());
    std::tm fields{};
    // Converts to local time, so one and the same clock value can give different seeds in
    // different time zones.
    localtime_r(&now, &fields);
    // tm_mon counts from 0 and tm_year from 1900, hence the added 1 and 1900. A time of 14:30:20
    // puts 20 + 30 + 14 = 64 into the sum, before day, month and year.
    std::uint64_t sum = static_cast<std::uint64_t>(fields.tm_sec + fields.tm_min + fields.tm_hour + fields.tm_mday +
                                                   fields.tm_mon + 1 + fields.tm_year + 1900);
    random.Seed(sum);
    for (int i = 0; i < 3; ++i) random.Real();
}

}  // namespace game
