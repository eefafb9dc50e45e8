// What a shell test stands on: an application over a data folder of its own (the shell's shipped models copied in,
// beside small level tables, holdings and a lobby of the test's), a profile in a temporary folder, the game's own
// embedded server behind a transport that the test can cut off or make answer with an error record, and a shell.
// Errors in the log are collected, so that a test expects the errors it provokes and fails on any other.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/host/EmbeddedServer.h"
#include "game/shell/Lobby.h"
#include "game/shell/Shell.h"
#include "zun/Fixture.h"
#include "zun/data/Profile.h"
#include "zun/net/WebClient.h"
#include "zun/platform/PhoneServices.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"
#include "zun/scene/Script.h"

namespace game::testing {

using zun::testing::LogCatcher;
using zun::testing::TemporaryFolder;

// The embedded server, or a cut line; an action may be made to answer with an error record. Counts what reaches it.
class SwitchableTransport : public zun::net::ITransport {
public:
    explicit SwitchableTransport(std::shared_ptr<zun::net::ITransport> server) : server_(std::move(server)) {}

    zun::net::Answer Post(const std::string& action, const nlohmann::json& fields, double timeout) override {
        {
            std::lock_guard lock(mutex_);
            sent_.push_back({action, fields});
            auto forced = forced_codes_.find(action);
            if (forced != forced_codes_.end() && !forced->second.empty()) {
                int code = forced->second.front();
                forced->second.erase(forced->second.begin());
                zun::net::Answer answer;
                answer.record = nlohmann::json{{"errorCode", code}, {"message", "made to fail"}};
                return answer;
            }
        }
        if (!reachable_) return zun::net::Answer{.status = {zun::net::kStatusUnreachable, "no route to the server"}};
        return server_->Post(action, fields, timeout);
    }

    void SetReachable(bool reachable) { reachable_ = reachable; }
    // The next answers to `action` are error records with these codes, one each.
    void ForceErrorCodes(const std::string& action, std::vector<int> codes) {
        std::lock_guard lock(mutex_);
        forced_codes_[action] = std::move(codes);
    }
    std::vector<std::pair<std::string, nlohmann::json>> Sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }
    int CountSent(const std::string& action) const {
        int count = 0;
        for (const auto& request : Sent()) count += request.first == action;
        return count;
    }

private:
    std::shared_ptr<zun::net::ITransport> server_;
    std::atomic<bool> reachable_ = true;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<int>> forced_codes_;
    std::vector<std::pair<std::string, nlohmann::json>> sent_;
};

// The lobby as far as the environments see it: it replaces the progress models from the server as the real one
// does, and a few frames after Setup it reports a home base with a world-map button.
class TestLobby : public zun::Script, public ILobby {
public:
    static inline int setups = 0;
    static inline LobbySetup last_setup;

    void ReplacePlayerProgressModels(std::function<void()> on_success) override;
    void Setup(LobbySetup setup) override;
};

class ShellTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    static constexpr const char* kLobbyModel = R"(<Object Script="TestLobby"/>)";
    static constexpr const char* kPlayerAttributes = R"(<Model>
  <Resources><Gem Value="50"/><RedLiquid Value="100"/><GreenLiquid Value="0"/><BlueLiquid Value="12.5"/>
    <BattleScore Value="100"/></Resources>
  <AttackPlatforms><Jeep Level="1"/></AttackPlatforms>
  <Modules><YellowGun Unlocked="true" Level="1" Collected="0"/></Modules>
  <Shelve TotalSlots="4" OccupiedSlots="0"/>
  <DailyReward><Item>-1</Item></DailyReward>
  <SuccessShareRewardDay>0</SuccessShareRewardDay>
</Model>)";

    ShellTest();
    ~ShellTest() override;

    void WriteData(const std::string& path, std::string_view text) { data_.Write(path, text); }
    // Copies a shipped file of data/ into the test's data folder.
    void CopyShipped(const std::string& path);

    // Made on first use: models written before are seen.
    zun::Application& App();
    Shell& TheShell();
    SwitchableTransport& Transport() { return *transport_; }
    zun::Profile& GetProfile() { return *App().GetProfile(); }
    zun::Scene& GetScene() { return App().GetScene(); }

    void Frames(int count);
    // Frames until the condition holds (true) or some seconds have passed (false): answers come from another thread.
    bool RunUntil(const std::function<bool()>& condition, double max_seconds = 10);
    // Frames until every request sent so far has been answered and delivered.
    void Settle();

    std::vector<std::string> TakeErrors() { return log_.TakeErrors(); }
    bool Logged(std::string_view line) const;

    void TearDown() override;

    TemporaryFolder data_;
    TemporaryFolder profile_folder_;
    LogCatcher log_;
    std::unique_ptr<zun::Application> app_;
    std::shared_ptr<SwitchableTransport> transport_;
    zun::net::WebClient* web_ = nullptr;
    std::unique_ptr<Shell> shell_;
};

}  // namespace game::testing
