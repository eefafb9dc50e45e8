// Connecting the running game to a debugger on the developer's desktop, on a console command and in the debug mode
// only.
//
// "AttachDebugger" announces the game on the local network and takes one text from the debugger that answers: it
// listens on a stream port that the system picks, sends that port as decimal text in one datagram to the broadcast
// address, accepts one connection and reads until the peer closes it. The text is run only when its SHA-256 digest
// is the trusted one of the settings, and then only as console commands, a line each; without a trusted digest the
// attach is refused before anything is opened. It never holds up a frame: the accept and the read are polled.
// Its numbered steps are logged, so that a stalled attach shows how far it got.
//
// "AttachIdeDebugger" lets a native debugger attach to this process and reports when one has.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace toolbox {

class Console;

struct DebuggerSettings {
    std::string broadcast_host = "255.255.255.255";
    int broadcast_port = 24875;
    std::string listen_host = "0.0.0.0";        // where the debugger's connection is taken
    std::optional<std::string> trusted_digest;  // SHA-256 of the accepted text, in hex
};

// The settings from the profile's record: "DebuggerBroadcast" (HOST:PORT), "DebuggerListen" (an address) and
// "DebuggerClientDigest"; what is absent keeps its default.
DebuggerSettings ReadDebuggerSettings();

// The SHA-256 digest of a text, in lower-case hex.
std::string Sha256Hex(const std::string& text);

// Registers both commands; `settings` is asked at every attach.
void RegisterDebuggerCommands(Console& console, std::function<DebuggerSettings()> settings = ReadDebuggerSettings);

}  // namespace toolbox
