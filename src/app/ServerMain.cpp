// tessaron-server: the game server for several players on one machine or network.
//   tessaron-server --db FILE [--host 127.0.0.1] [--port 13388] [--data FOLDER] [--per-address 32]
// The data folder (the starting holdings, tutorial progress and base, and the built-in bases) defaults to the one
// beside the program.
#include <fmt/core.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "server/GameServer.h"
#include "server/HttpFront.h"

namespace {

// Waits on its own thread for SIGINT or SIGTERM and stops the front then; both are blocked in every other thread.
class SignalStop {
public:
    SignalStop() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
    }
    void Watch(server::HttpFront& front) {
        watcher_ = std::thread([this, &front] {
            int signal = 0;
            sigwait(&signals_, &signal);
            front.Stop();
        });
    }
    ~SignalStop() {
        if (!watcher_.joinable()) return;
        pthread_kill(watcher_.native_handle(), SIGTERM);
        watcher_.join();
    }

private:
    sigset_t signals_;
    std::thread watcher_;
};

std::filesystem::path ProgramFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : program.parent_path();
}

int Usage() {
    fmt::print(stderr,
               "usage: tessaron-server --db FILE [--host 127.0.0.1] [--port 13388] [--data FOLDER] "
               "[--per-address 32]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 13388;
    std::filesystem::path database;
    std::filesystem::path data_folder = ProgramFolder() / "data";
    server::FrontSettings front_settings;
    for (int i = 1; i < argc; ++i) {
        std::string_view option = argv[i];
        if (i + 1 >= argc) return Usage();
        std::string value = argv[++i];
        if (option == "--db") {
            database = value;
        } else if (option == "--host") {
            host = value;
        } else if (option == "--data") {
            data_folder = value;
        } else if (option == "--per-address") {
            try {
                front_settings.max_connections_per_address = std::stoi(value);
            } catch (const std::exception&) {
                return Usage();
            }
            if (front_settings.max_connections_per_address < 1) return Usage();
        } else if (option == "--port") {
            try {
                port = std::stoi(value);
            } catch (const std::exception&) {
                return Usage();
            }
            if (port < 0 || port > 65535) return Usage();
        } else {
            return Usage();
        }
    }
    if (database.empty()) return Usage();

    try {
        server::GameServer game({.database = database, .data_folder = data_folder, .log = [](std::string_view line) {
                                     fmt::print(stderr, "{}\n", line);
                                 }});
        // Every open connection is a descriptor: take all that the system allows this process.
        rlimit files{};
        if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
            files.rlim_cur = files.rlim_max;
            setrlimit(RLIMIT_NOFILE, &files);
        }
        if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
            front_settings.max_connections = std::min<int>(front_settings.max_connections, int(files.rlim_cur) - 64);
        server::HttpFront front(game, front_settings);
        SignalStop signal_stop;  // before the front starts its threads, so that all of them inherit the blocked signals
        std::optional<int> bound = front.Bind(host, port);
        if (!bound) {
            fmt::print(stderr, "could not listen on {}:{}\n", host, port);
            return 1;
        }
        signal_stop.Watch(front);
        fmt::print("tessaron-server listening on {}:{}\n", host, *bound);
        std::fflush(stdout);
        return front.Run() ? 0 : 1;
    } catch (const std::exception& fault) {
        fmt::print(stderr, "tessaron-server: {}\n", fault.what());
        return 1;
    }
}
