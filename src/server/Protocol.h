// What the game server and its players agree on: the version it serves, the error codes of its answers, the limits on
// what it accepts, and the shape of an answer before it goes onto a wire or back to an embedded caller.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

// The game version whose requests this server answers; any other gets ErrorCode::WrongVersion.
inline constexpr std::string_view kServedVersion = "1.0.11";

// The codes of an error record. The game reacts to 3 with its update window and to 4 with a restart, so 4 is kept for
// a fault that a restart cures; the server has none (a failed write is an HTTP 5xx, which the player sees as a
// connection error), and sends 4 never.
enum class ErrorCode {
    BadRequest = 1,     // the request is malformed: JSON, a field, Base64, XML, size or depth
    UnknownAction = 2,  // no action of that name
    WrongVersion = 3,   // the game is older or newer than the server
    BadCredential = 5,  // the uid is missing its form, or is someone's public id
    NotFound = 6,       // no player, base or opponent answers to what was asked
};

inline constexpr std::size_t kMaxRequestBytes = 1024 * 1024;
inline constexpr int kMaxModelDepth = 64;  // element nesting of a saved model; real bases nest some eight deep

// One answer. A record is JSON (also every error); a text is text/plain; a status of 500 or above is a fault of the
// server, which the player's client reports as a connection error.
struct Response {
    int status = 200;
    std::string content_type;
    std::string body;
};

inline constexpr std::string_view kJsonType = "application/json";
inline constexpr std::string_view kTextType = "text/plain; charset=utf-8";

}  // namespace server
