// The server's request handling on any request: the input is the action's name, a line break and the body. One
// server over the shipped data and a database in a temporary folder answers every input, so that what one request
// stores the next may read. A request is answered with a text, a record or an error record; a fault of the store
// (status 500) on a request from outside is a fault of the server.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "server/GameServer.h"

namespace {

std::filesystem::path g_folder;
std::unique_ptr<server::GameServer> g_server;

void RemoveFolder() {
    g_server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessaron-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    g_folder = pattern;
    g_server = std::make_unique<server::GameServer>(server::ServerSettings{
        .database = g_folder / "players.db",
        .data_folder = fuzz::ProgramFolder() / "data",
        .log = {},
    });
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = fuzz::AsText(data, size);
    std::size_t line_break = input.find('\n');
    std::string_view action = input.substr(0, line_break);
    std::string_view body = line_break == std::string_view::npos ? std::string_view() : input.substr(line_break + 1);
    server::Response response = g_server->HandleRequest(action, body);
    if (response.status >= 500) __builtin_trap();
    return 0;
}
