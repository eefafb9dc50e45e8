// The server program itself, for tests that must hold on the real process.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/ServerFixture.h"

extern char** environ;

namespace server::testing {

// One run of tessaron-server on a loopback port of its choosing.
class ServerProcess {
public:
    ServerProcess(const std::filesystem::path& database, const std::filesystem::path& data,
                  std::vector<std::string> options = {}) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("no pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string program = (ProgramFolder() / "tessaron-server").string();
        std::vector<std::string> arguments = {program,  "--db", database.string(), "--data", data.string(),
                                              "--port", "0"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            close(out[0]);
            throw std::runtime_error("could not start " + program);
        }
        // The first line names the port: "tessaron-server listening on 127.0.0.1:PORT".
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        std::smatch match;
        if (!std::regex_search(line, match, std::regex(R"(:(\d+)$)"))) throw std::runtime_error("no port in: " + line);
        port_ = std::stoi(match[1]);
    }
    ~ServerProcess() { Kill(); }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace server::testing
