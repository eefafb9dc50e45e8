#include "app/host/EmbeddedServer.h"

#include <fmt/core.h>
#include <cstdio>

#include "server/GameServer.h"

namespace app {
namespace {

std::filesystem::path DataBesideProgram() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::current_path() : program.parent_path()) / "data";
}

}  // namespace

EmbeddedServer::EmbeddedServer(const std::filesystem::path& profile_folder, std::filesystem::path data_folder,
                               int busy_timeout_ms) {
    std::filesystem::create_directories(profile_folder);
    if (data_folder.empty()) data_folder = DataBesideProgram();
    server_ = std::make_unique<server::GameServer>(server::ServerSettings{
        .database = profile_folder / kDatabaseName,
        .data_folder = std::move(data_folder),
        .log = [](std::string_view line) { fmt::print(stderr, "Embedded server: {}\n", line); },
        .busy_timeout_ms = busy_timeout_ms,
    });
}

EmbeddedServer::~EmbeddedServer() = default;

// The call cannot be cut short, so the time-out does not apply: the embedded server answers from the local disk.
zun::net::Answer EmbeddedServer::Post(const std::string& action, const nlohmann::json& fields, double) {
    server::Response response = server_->HandleRequest(action, fields.dump());
    return zun::net::ReadAnswer(response.status, response.content_type, std::move(response.body));
}

}  // namespace app
