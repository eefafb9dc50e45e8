// The two names of a player. The uid is the player's only credential: 128 random bits as 32 lower-case hex digits,
// kept by the game in its profile and never shown to anyone else; the server keeps only its SHA-256 digest. The public
// id names the player to others (as the opponent of a match, the owner of a base to fetch) and can write nothing.
// Built-in opponents have public ids of their own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

std::string NewUid();
std::string NewPublicId();
bool IsWellFormedUid(std::string_view text);
bool IsPlayerPublicId(std::string_view text);

std::string BuiltInPublicId(std::string_view base_name);
// The base name behind a built-in base's public id, or absent when the text is none.
std::optional<std::string_view> BuiltInBaseName(std::string_view public_id);

// The SHA-256 digest of a secret, as raw bytes: what the store keeps of uids and store ids.
std::string Digest(std::string_view secret);

// A uniformly random whole number in [0, count); count must be above 0.
std::size_t RandomIndex(std::size_t count);

}  // namespace server
