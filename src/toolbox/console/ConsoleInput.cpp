/*
 * Collects the bytes that have arrived from a descriptor and passes them to the console line by
 * line.
 */
#include "toolbox/console/ConsoleInput.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "toolbox/console/Console.h"

namespace toolbox {

ConsoleInput::ConsoleInput(Console& console, int descriptor) : console_(console), descriptor_(descriptor) {}

void ConsoleInput::Poll() {
    while (open_) {
        pollfd ready{.fd = descriptor_, .events = POLLIN, .revents = 0};
        // A hang-up or error also leads to the read, whose result of 0 or less then closes the
        // input.
        if (::poll(&ready, 1, 0) <= 0 || !(ready.revents & (POLLIN | POLLHUP | POLLERR))) break;
        char buffer[1024];
        ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            open_ = false;
            break;
        }
        pending_.append(buffer, static_cast<std::size_t>(count));
    }
    for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        console_.Execute(line);
    }
    // A last line without a line break still runs, and the exchange empties pending_ so that it
    // runs only once.
    if (!open_ && !pending_.empty()) console_.Execute(std::exchange(pending_, {}));
}

}  // namespace toolbox
