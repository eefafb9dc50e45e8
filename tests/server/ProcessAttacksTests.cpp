// The server program under a flood of body bytes and under many clients that send a byte at a time: it keeps its
// memory, refuses what is over its limits, and still answers everyone else at once.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "server/HttpFront.h"
#include "server/Identity.h"
#include "server/ServerProcess.h"

namespace server::testing {
namespace {

// The peak resident memory of a process, in KiB.
long PeakMemory(pid_t pid) {
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1;
}

// A loopback connection from the given source address (any address of 127.0.0.0/8 reaches the server).
int Connect(int port, const char* from) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from, &source.sin_addr);
    bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// What arrives within the time, up to the server's close.
std::string ReceiveAll(int fd, std::chrono::milliseconds within) {
    std::string got;
    auto deadline = std::chrono::steady_clock::now() + within;
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd waiting{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&waiting, 1, int(left.count())) <= 0) break;
        char buffer[4096];
        ssize_t size = recv(fd, buffer, sizeof buffer, 0);
        if (size <= 0) break;
        got.append(buffer, std::size_t(size));
    }
    return got;
}

std::string Exchange(int port, const char* from, const std::string& action, const std::string& body) {
    int fd = Connect(port, from);
    if (fd < 0) return {};
    std::string request = fmt::format(
        "POST /{} HTTP/1.1\r\nHost: x\r\nContent-Length: {}\r\nConnection: close\r\n\r\n{}", action, body.size(), body);
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer = ReceiveAll(fd, std::chrono::seconds(5));
    close(fd);
    return answer;
}

TEST(ProcessAttacksTest, AChunkedFloodIsRefusedWhileItIsReadAndCostsNoMemory) {
    TempFolder folder;
    ServerProcess process(folder.Path() / "server.db", MakeFixtureData(folder.Path()));
    std::string uid = NewUid();
    std::string save =
        nlohmann::json{
            {"version", std::string(kServedVersion)}, {"uid", uid}, {"base_model", Encoded(MarkedBase("kept"))}}
            .dump();
    ASSERT_TRUE(Exchange(process.Port(), "127.0.0.1", "SaveBaseState", save).ends_with("\r\n\r\nOK"));
    long before = PeakMemory(process.Pid());

    int fd = Connect(process.Port(), "127.0.0.1");
    ASSERT_GE(fd, 0);
    std::string header = "POST /SaveBaseState HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
    send(fd, header.data(), header.size(), MSG_NOSIGNAL);
    std::string chunk = fmt::format("{:x}\r\n{}\r\n", 64 * 1024, std::string(64 * 1024, 'A'));
    std::size_t sent = 0;
    while (sent < 256u * 1024 * 1024 && send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0) sent += chunk.size();
    std::string answer = ReceiveAll(fd, std::chrono::seconds(5));
    close(fd);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 413")) << answer.substr(0, 200);
    EXPECT_LT(sent, 64u * 1024 * 1024) << "the server stops reading soon after the limit";
    EXPECT_LT(PeakMemory(process.Pid()) - before, 16 * 1024) << "KiB more at the peak";

    std::string read = nlohmann::json{{"version", std::string(kServedVersion)}, {"uid", uid}}.dump();
    EXPECT_TRUE(
        Exchange(process.Port(), "127.0.0.1", "GetPlayerHomeBase", read).ends_with("\r\n\r\n" + MarkedBase("kept")));
}

TEST(ProcessAttacksTest, TwoHundredSlowClientsOfOneAddressLockNobodyElseOut) {
    TempFolder folder;
    ServerProcess process(folder.Path() / "server.db", MakeFixtureData(folder.Path()));
    std::vector<int> slow;
    for (int i = 0; i < 200; ++i) slow.push_back(Connect(process.Port(), "127.0.0.1"));
    std::string header = "POST /Ping HTTP/1.1\r\nHost: x\r\n";
    std::string read = nlohmann::json{{"version", std::string(kServedVersion)}, {"uid", NewUid()}}.dump();
    std::chrono::steady_clock::duration slowest{};
    for (std::size_t at = 0; at < header.size(); ++at) {
        for (int fd : slow) send(fd, header.data() + at, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
        auto start = std::chrono::steady_clock::now();
        std::string answer = Exchange(process.Port(), "127.0.0.2", "GetPlayerAttributes", read);
        slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
        ASSERT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_LT(slowest, std::chrono::seconds(2));
    // Those over the address's limit were told so and closed at once.
    int refused = 0;
    for (int fd : slow) {
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, 0) > 0 && ReceiveAll(fd, std::chrono::milliseconds(100)).starts_with("HTTP/1.1 503"))
            ++refused;
        close(fd);
    }
    EXPECT_EQ(refused, 200 - FrontSettings{}.max_connections_per_address);
}

}  // namespace
}  // namespace server::testing
