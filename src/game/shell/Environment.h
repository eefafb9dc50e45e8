// An environment is the top-level mode of a run: what the game builds on screen and how failures of the server are
// treated. "Default" is the game as players get it, "Dev" the same game for developers; the others are developer
// tools. The environment manager holds the one current environment. Restarts (the retry of the no-connection window,
// the server's restart code, the developer's reload key) call Stop and then Start on the same object, so Start builds
// everything afresh and Stop leaves nothing of it behind.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class Environment {
public:
    virtual ~Environment() = default;
    virtual std::string_view GetName() const = 0;
    virtual void Start() = 0;
    virtual void Stop() = 0;
};

class EnvironmentManager {
public:
    // Stops the current environment, if any, makes the new one current and starts it.
    void Set(std::shared_ptr<Environment> environment);
    // Nothing before the first Set.
    Environment* GetCurrent() const { return current_.get(); }
    // Stop and then Start of the current environment.
    void Restart();
    // Stops the current environment and lets it go (the end of the game).
    void Clear();

private:
    std::shared_ptr<Environment> current_;
};

// The eight environments that "-e" may name.
inline constexpr std::array<std::string_view, 8> kEnvironmentNames = {
    "Default", "Dev", "Benchmark", "DevTools", "Editor", "ResetPlayerBase", "Sandbox", "TerrainEditor"};

using EnvironmentMaker = std::function<std::shared_ptr<Environment>()>;
// Nothing, and an error logged, for a name outside the table or one that this build does not hold.
std::shared_ptr<Environment> MakeEnvironment(std::string_view name);

}  // namespace game
