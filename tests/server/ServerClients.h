// The two ways a game reaches its server, for tests that must hold on both: the web client over loopback HTTP to an
// HttpFront, and the web client on the embedded server. Calls wait as the frame loop does, polling until the answer.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "app/host/EmbeddedServer.h"
#include "server/GameServer.h"
#include "server/HttpFront.h"
#include "server/Protocol.h"
#include "server/ServerFixture.h"
#include "zun/net/WebClient.h"

namespace server::testing {

enum class Route { Http, Embedded };

inline std::string RouteName(const ::testing::TestParamInfo<Route>& info) {
    return info.param == Route::Http ? "Http" : "Embedded";
}

struct Player {
    std::string uid;
    std::string nickname;
};

class ServerClients {
public:
    explicit ServerClients(Route route, int busy_timeout_ms = 5000) {
        data_ = MakeFixtureData(folder_.Path());
        if (route == Route::Http) {
            game_ = std::make_unique<GameServer>(ServerSettings{
                .database = folder_.Path() / "server.db", .data_folder = data_, .busy_timeout_ms = busy_timeout_ms});
            front_ = std::make_unique<HttpFront>(*game_);
            std::optional<int> port = front_->Bind("127.0.0.1", 0);
            if (!port) throw std::runtime_error("could not bind a loopback port");
            serving_ = std::thread([this] { front_->Run(); });
            transport_ = zun::net::MakeHttpTransport("127.0.0.1", *port);
            database_ = folder_.Path() / "server.db";
        } else {
            transport_ = std::make_shared<app::EmbeddedServer>(folder_.Path() / "profile", data_, busy_timeout_ms);
            database_ = folder_.Path() / "profile" / app::EmbeddedServer::kDatabaseName;
        }
        client_ = std::make_unique<zun::net::WebClient>(transport_, 10);
    }

    ~ServerClients() {
        client_.reset();
        transport_.reset();
        if (front_) {
            front_->Stop();
            serving_.join();
        }
    }

    // Sends with the envelope that the game adds (version, and the uid when given) and waits for the answer.
    zun::net::Answer Ask(const std::string& action, std::map<std::string, std::string> fields,
                         const std::string& uid = {}) {
        fields.emplace("version", std::string(kServedVersion));
        if (!uid.empty()) fields.emplace("uid", uid);
        std::optional<zun::net::Answer> answer;
        client_->Send(action, std::move(fields), [&answer](const zun::net::Answer& given) { answer = given; });
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!answer && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            client_->Poll();
        }
        if (!answer) throw std::runtime_error("no answer in time");
        return *answer;
    }

    // The text of a success answer; a failed test otherwise.
    std::string Text(const std::string& action, std::map<std::string, std::string> fields, const std::string& uid) {
        zun::net::Answer answer = Ask(action, std::move(fields), uid);
        EXPECT_EQ(answer.status.value, 0) << action << ": " << answer.status.message;
        EXPECT_TRUE(answer.text) << action << " answered " << (answer.record ? answer.record->dump() : "nothing");
        return answer.text.value_or("");
    }

    nlohmann::json Record(const std::string& action, std::map<std::string, std::string> fields,
                          const std::string& uid) {
        zun::net::Answer answer = Ask(action, std::move(fields), uid);
        EXPECT_EQ(answer.status.value, 0) << action << ": " << answer.status.message;
        EXPECT_TRUE(answer.record && !answer.record->contains("errorCode"))
            << action << " answered " << (answer.record ? answer.record->dump() : answer.text.value_or("nothing"));
        return answer.record.value_or(nlohmann::json::object());
    }

    // The errorCode of an error record, or -1 when the answer is none.
    int ErrorCodeOf(const std::string& action, std::map<std::string, std::string> fields, const std::string& uid) {
        zun::net::Answer answer = Ask(action, std::move(fields), uid);
        if (answer.status.value != 0 || !answer.record || !answer.record->contains("errorCode")) return -1;
        EXPECT_FALSE(answer.record->value("message", "").empty());
        return answer.record->at("errorCode").get<int>();
    }

    Player NewPlayer() {
        nlohmann::json record = Record("GetUIDForStoreID", {}, {});
        return {record.value("uid", ""), record.value("nickname", "")};
    }

    const std::filesystem::path& Database() const { return database_; }

private:
    TempFolder folder_;
    std::filesystem::path data_;
    std::filesystem::path database_;
    std::unique_ptr<GameServer> game_;
    std::unique_ptr<HttpFront> front_;
    std::thread serving_;
    std::shared_ptr<zun::net::ITransport> transport_;
    std::unique_ptr<zun::net::WebClient> client_;
};

}  // namespace server::testing
