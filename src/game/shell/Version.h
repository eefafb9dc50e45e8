// The build's version and identifier. The version is written into the player's profile at every start and travels
// with every request, so that the server can ask an old build to update.
#pragma once

namespace game {

inline constexpr const char* kVersion = "1.0.11";
inline constexpr const char* kBuildId = "Ordinary build";

}  // namespace game
