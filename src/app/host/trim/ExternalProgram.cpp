/*
 * Starts a program with its standard output tied to a pipe, collects what it writes, and turns its
 * exit status into a result. The pipe is read to its end before the wait, because a child facing a
 * full pipe would block and never exit. Both steps retry when a signal interrupts them.
 */
#include "app/host/trim/ExternalProgram.h"

#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace app {

ProgramRun RunExternalProgram(const std::vector<std::string>& arguments) {
    ProgramRun run;
    if (arguments.empty()) {
        run.failure = "no program given";
        return run;
    }
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) {
        run.failure = fmt::format("no pipe: {}", std::strerror(errno));
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[1]);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // posix_spawnp takes an argument list that ends in a null pointer.
    argv.push_back(nullptr);
    pid_t child = 0;
    int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    // With the parent's write end closed as well, the read below meets the end once the child's
    // side closes; otherwise it would wait forever.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_ends[1]);
    // The error number is the return value here, not errno.
    if (spawned != 0) {
        ::close(pipe_ends[0]);
        run.failure = fmt::format("{} cannot start: {}", arguments[0], std::strerror(spawned));
        return run;
    }
    char buffer[4096];
    for (;;) {
        ssize_t count = ::read(pipe_ends[0], buffer, sizeof buffer);
        if (count > 0) {
            run.output.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipe_ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        run.succeeded = true;
    } else if (WIFEXITED(status)) {
        run.failure = fmt::format("{} ended with status {}", arguments[0], WEXITSTATUS(status));
    } else {
        run.failure = fmt::format("{} was stopped by a signal", arguments[0]);
    }
    return run;
}

}  // namespace app
