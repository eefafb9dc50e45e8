#include "toolbox/debugger/DebuggerAttach.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "toolbox/Helpers.h"
#include "toolbox/console/Console.h"
#include "zun/animation/CustomUpdate.h"
#include "zun/core/Debug.h"
#include "zun/core/Log.h"
#include "zun/data/Profile.h"
#include "zun/scene/Application.h"
#include "zun/scene/Scene.h"

namespace toolbox {

namespace {

constexpr const char* kBroadcastComponent = "DebuggerBroadcastAttach";
constexpr const char* kIdeComponent = "DebuggerIdeAttach";
// More than any client library; a longer text is refused unread.
constexpr std::size_t kMaxTextBytes = 4 * 1024 * 1024;
constexpr double kTracerChecksPerSecond = 4;

void Step(int number) {
    zun::Log(fmt::format("Debugger attach: {}", number));
}

std::optional<sockaddr_in> Address(const std::string& host, int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) return std::nullopt;
    return address;
}

bool SameDigest(std::string a, std::string b) {
    if (a.size() != b.size()) return false;
    // Case apart, compared in full whatever differs first.
    unsigned difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned>(std::tolower(static_cast<unsigned char>(a[i])) ^
                                            std::tolower(static_cast<unsigned char>(b[i])));
    return difference == 0;
}

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    void Reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int Get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// One broadcast attach, from the announcement to the run of the accepted text.
class BroadcastAttach {
public:
    BroadcastAttach(Console& console, DebuggerSettings settings) : console_(console), settings_(std::move(settings)) {}

    bool Start() {
        Step(1);
        udp_.Reset(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        if (!udp_) return Failed("no datagram socket");
        Step(2);
        std::optional<sockaddr_in> listen_at = Address(settings_.listen_host, 0);
        if (!listen_at) return Failed("the listening address " + settings_.listen_host + " is not an IPv4 address");
        listener_.Reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!listener_ || ::bind(listener_.Get(), reinterpret_cast<sockaddr*>(&*listen_at), sizeof *listen_at) != 0 ||
            ::listen(listener_.Get(), 1) != 0)
            return Failed("no listening socket");
        Step(3);
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        if (::getsockname(listener_.Get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0) return Failed("no port");
        std::string port = std::to_string(ntohs(bound.sin_port));
        Step(4);
        int on = 1;
        if (::setsockopt(udp_.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) return Failed("no broadcast");
        Step(5);
        std::optional<sockaddr_in> to = Address(settings_.broadcast_host, settings_.broadcast_port);
        if (!to) return Failed("the broadcast address " + settings_.broadcast_host + " is not an IPv4 address");
        if (::sendto(udp_.Get(), port.data(), port.size(), 0, reinterpret_cast<sockaddr*>(&*to), sizeof *to) < 0)
            return Failed("the announcement was not sent");
        udp_.Reset();
        Step(6);
        zun::Log(fmt::format("Debugger attach: waiting on port {}", port));
        return true;
    }

    // False once it is done, either way.
    bool Poll() {
        if (!peer_) {
            int peer = ::accept4(listener_.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (peer < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || Failed("accept failed");
            peer_.Reset(peer);
            listener_.Reset();
        }
        char buffer[16384];
        for (;;) {
            ssize_t count = ::recv(peer_.Get(), buffer, sizeof buffer, 0);
            if (count > 0) {
                received_.append(buffer, static_cast<std::size_t>(count));
                if (received_.size() > kMaxTextBytes) return Failed("the debugger sent more than a client can be");
                continue;
            }
            if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
            if (count < 0) return Failed("the connection broke");
            break;
        }
        peer_.Reset();
        Step(7);
        RunIfTrusted();
        Step(8);
        return false;
    }

private:
    bool Failed(const std::string& why) {
        zun::LogError(fmt::format("Debugger attach: {} ({})", why, std::strerror(errno)));
        udp_.Reset();
        listener_.Reset();
        peer_.Reset();
        return false;
    }

    void RunIfTrusted() {
        if (!settings_.trusted_digest || !SameDigest(Sha256Hex(received_), *settings_.trusted_digest)) {
            zun::LogError("Debugger attach: the received text is not the trusted one; nothing was run");
            return;
        }
        std::istringstream lines(received_);
        for (std::string line; std::getline(lines, line);) console_.Execute(line);
    }

    Console& console_;
    DebuggerSettings settings_;
    Descriptor udp_, listener_, peer_;
    std::string received_;
};

void AttachByBroadcast(Console& console, const DebuggerSettings& settings) {
    if (!zun::IsDebugMode()) return zun::LogError("Debugger attach: only in the debug mode");
    if (!settings.trusted_digest || settings.trusted_digest->empty())
        return zun::LogError("Debugger attach: refused, as no trusted digest (DebuggerClientDigest) is set");
    auto attach = std::make_shared<BroadcastAttach>(console, settings);
    zun::Object& root = zun::GetApplication().GetScene().GetRoot();
    // A second attach replaces the first, which closes its sockets.
    root.RemoveComponent(kBroadcastComponent);
    if (!attach->Start()) return;
    root.AddComponent<zun::CustomUpdate>(kBroadcastComponent, [attach](double) {
        if (!attach->Poll()) zun::GetApplication().GetScene().GetRoot().RemoveComponent(kBroadcastComponent);
    });
}

std::optional<long> ReadTracerPid() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (!line.starts_with("TracerPid:")) continue;
        return std::strtol(line.c_str() + std::strlen("TracerPid:"), nullptr, 10);
    }
    return std::nullopt;
}

void AttachIde() {
    if (!zun::IsDebugMode()) return zun::LogError("Debugger attach: only in the debug mode");
    zun::Log(fmt::format("Attaching to the desktop debugger: attach it to process {}", ::getpid()));
    // Where the system lets only a parent trace a process, this lets the debugger in; nothing else changes.
#ifdef PR_SET_PTRACER
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
#endif
    zun::Object& root = zun::GetApplication().GetScene().GetRoot();
    auto watch = root.AddComponent<zun::CustomUpdate>(kIdeComponent, [](double) {
        std::optional<long> tracer = ReadTracerPid();
        if (!tracer || *tracer == 0) return;
        zun::Log(fmt::format("Attached (debugger process {})", *tracer));
        zun::GetApplication().GetScene().GetRoot().RemoveComponent(kIdeComponent);
    });
    watch->SetFPS(kTracerChecksPerSecond);
}

}  // namespace

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

DebuggerSettings ReadDebuggerSettings() {
    DebuggerSettings settings;
    zun::Profile* profile = GetProfileModel();
    if (!profile) return settings;
    if (std::string broadcast = profile->GetString("DebuggerBroadcast"); !broadcast.empty()) {
        std::size_t colon = broadcast.rfind(':');
        settings.broadcast_host = broadcast.substr(0, colon);
        if (colon != std::string::npos) {
            int port = 0;
            std::string_view digits = std::string_view(broadcast).substr(colon + 1);
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
            if (error == std::errc{} && end == digits.data() + digits.size() && port > 0 && port < 65536)
                settings.broadcast_port = port;
        }
    }
    if (std::string listen = profile->GetString("DebuggerListen"); !listen.empty()) settings.listen_host = listen;
    if (std::string digest = profile->GetString("DebuggerClientDigest"); !digest.empty())
        settings.trusted_digest = digest;
    return settings;
}

void RegisterDebuggerCommands(Console& console, std::function<DebuggerSettings()> settings) {
    Console* target = &console;
    console.Register("AttachDebugger", {.run = [target, settings](const Console::Arguments&) {
                         AttachByBroadcast(*target, settings());
                     }});
    console.Register("AttachIdeDebugger", {.run = [](const Console::Arguments&) { AttachIde(); }});
}

}  // namespace toolbox
