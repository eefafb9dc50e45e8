// The broadcast attach over loopback: a stand-in debugger hears the announcement, connects and sends a text, which
// runs as console commands only when its digest is the trusted one.
#include "toolbox/debugger/DebuggerAttach.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "toolbox/console/Console.h"
#include "zun/Fixture.h"

namespace toolbox {
namespace {

constexpr const char* kText = "Pick first\nPick \"second one\"\n";

class DebuggerAttachTest : public zun::testing::EngineTest {
protected:
    void SetUp() override {
        settings_.debug = true;
        App();
        // The stand-in debugger's datagram socket, on loopback only.
        listener_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        ASSERT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        attach_settings_ = {
            .broadcast_host = "127.0.0.1", .broadcast_port = ntohs(address.sin_port), .listen_host = "127.0.0.1"};
        console_.Register(
            "Pick", {.usage = "A", .min_arguments = 1, .max_arguments = 1, .run = [this](const Console::Arguments& a) {
                         picked_.push_back(a[0]);
                     }});
        RegisterDebuggerCommands(console_, [this] { return attach_settings_; });
    }
    void TearDown() override {
        ::close(listener_);
        EngineTest::TearDown();
    }
    // The announced port, or nothing when none came within a short while.
    std::optional<int> HearAnnouncement() {
        pollfd ready{.fd = listener_, .events = POLLIN, .revents = 0};
        if (::poll(&ready, 1, 500) != 1) return std::nullopt;
        char buffer[32] = {};
        ssize_t count = ::recv(listener_, buffer, sizeof buffer - 1, 0);
        if (count <= 0) return std::nullopt;
        return std::stoi(std::string(buffer, static_cast<std::size_t>(count)));
    }
    void SendText(int port, const std::string& text) {
        int peer = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{.sin_family = AF_INET,
                       .sin_port = htons(static_cast<std::uint16_t>(port)),
                       .sin_addr = {htonl(INADDR_LOOPBACK)}};
        ASSERT_EQ(::connect(peer, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        ASSERT_EQ(::send(peer, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
        ::close(peer);
    }

    int listener_ = -1;
    DebuggerSettings attach_settings_;
    Console console_;
    std::vector<std::string> picked_;
};

TEST_F(DebuggerAttachTest, TrustedTextRunsAsConsoleCommands) {
    attach_settings_.trusted_digest = Sha256Hex(kText);
    ASSERT_TRUE(console_.Execute("AttachDebugger"));
    std::optional<int> port = HearAnnouncement();
    ASSERT_TRUE(port);
    Frames(3);  // waiting on the accept holds up no frame
    SendText(*port, kText);
    Frames(3);
    EXPECT_EQ(picked_, (std::vector<std::string>{"first", "second one"}));
}

TEST_F(DebuggerAttachTest, AnyOtherTextOrNoTrustedDigestRunsNothing) {
    attach_settings_.trusted_digest = Sha256Hex(kText);
    console_.Execute("AttachDebugger");
    std::optional<int> port = HearAnnouncement();
    ASSERT_TRUE(port);
    SendText(*port, std::string(kText) + "Pick extra\n");
    Frames(3);
    EXPECT_EQ(TakeErrors(),
              std::vector<std::string>{"Debugger attach: the received text is not the trusted one; nothing was run"});

    attach_settings_.trusted_digest.reset();
    console_.Execute("AttachDebugger");
    EXPECT_FALSE(HearAnnouncement());
    EXPECT_EQ(TakeErrors().size(), 1u);
    EXPECT_TRUE(picked_.empty());
}

TEST_F(DebuggerAttachTest, IdeAttachNamesTheProcessAndWatchesForADebugger) {
    ASSERT_TRUE(console_.Execute("AttachIdeDebugger"));
    Frames(30);
    std::string pid_line = "Attaching to the desktop debugger: attach it to process " + std::to_string(::getpid());
    EXPECT_NE(std::ranges::find(log_.GetLines(), pid_line), log_.GetLines().end());
    // It keeps watching until a debugger is there, and then says so once.
    bool watching = GetScene().GetRoot().GetComponentByName("DebuggerIdeAttach") != nullptr;
    bool attached =
        std::ranges::any_of(log_.GetLines(), [](const std::string& l) { return l.starts_with("Attached"); });
    EXPECT_NE(watching, attached);
}

TEST(Sha256, MatchesTheKnownDigest) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace toolbox
