// The base's tick, broadcast once a frame to every system. Events are typed structs; each keeps its name as `kName`.
#pragma once

#include <string_view>

namespace game {

struct Update {
    static constexpr std::string_view kName = "Update";
    double dt = 0;
};

}  // namespace game
