/*
 * Builds environments by name and switches between them. MakeEnvironment checks a name first
 * against the public list and then against the table of makers; the manager holds the environment
 * it is given and calls its Stop and Start, with the old one stopped before a new one starts.
 */
#include "game/shell/Environment.h"

#include <algorithm>
#include <map>

#include "game/shell/BenchmarkEnvironment.h"
#include "game/shell/DefaultEnvironment.h"
#include "game/shell/DevEnvironment.h"
#include "game/shell/ResetPlayerBaseEnvironment.h"
#include "game/shell/ToolEnvironments.h"
#include "zun/core/Log.h"

namespace game {

namespace {

// Built on first use, so it does not depend on the order in which statics are set up. std::less<>
// lets find take a string_view without making a string of it.
std::map<std::string, EnvironmentMaker, std::less<>>& Makers() {
    static std::map<std::string, EnvironmentMaker, std::less<>> makers = {
        {"Default", [] { return std::make_shared<DefaultEnvironment>(); }},
        {"Dev", [] { return std::make_shared<DevEnvironment>(); }},
        {"Benchmark", [] { return std::make_shared<BenchmarkEnvironment>(); }},
        {"DevTools", [] { return std::make_shared<DevToolsEnvironment>(); }},
        {"Editor", [] { return std::make_shared<EditorEnvironment>(); }},
        {"ResetPlayerBase", [] { return std::make_shared<ResetPlayerBaseEnvironment>(); }},
        {"Sandbox", [] { return std::make_shared<SandboxEnvironment>(); }},
        {"TerrainEditor", [] { return std::make_shared<TerrainEditorEnvironment>(); }},
    };
    return makers;
}

bool IsKnownName(std::string_view name) {
    return std::ranges::find(kEnvironmentNames, name) != kEnvironmentNames.end();
}

}  // namespace

void EnvironmentManager::Set(std::shared_ptr<Environment> environment) {
    if (!environment) return;
    if (current_) current_->Stop();
    // Made current before Start, so that a callback fired during the start already finds it
    // through GetCurrent.
    current_ = std::move(environment);
    current_->Start();
}

void EnvironmentManager::Restart() {
    if (!current_) return;
    // Held: a restart runs from inside the environment's own callbacks.
    std::shared_ptr<Environment> environment = current_;
    environment->Stop();
    environment->Start();
}

void EnvironmentManager::Clear() {
    // Moving empties current_ first: while Stop runs, GetCurrent answers nothing.
    std::shared_ptr<Environment> environment = std::move(current_);
    if (environment) environment->Stop();
}

std::shared_ptr<Environment> MakeEnvironment(std::string_view name) {
    if (!IsKnownName(name)) {
        std::string names;
        for (std::string_view known : kEnvironmentNames) names += (names.empty() ? "" : ", ") + std::string(known);
        zun::LogError("There is no environment called " + std::string(name) + "; there are " + names);
        return nullptr;
    }
    auto found = Makers().find(name);
    // Also catches an empty maker, since calling an empty std::function throws.
    if (found == Makers().end() || !found->second) {
        zun::LogError("The environment " + std::string(name) + " is not part of this build");
        return nullptr;
    }
    return found->second();
}

}  // namespace game
