// A change of one of the player's resources.
#pragma once

#include <string>
#include <string_view>

namespace game {

struct ResourceAmountChanged {
    static constexpr std::string_view kName = "ResourceAmountChanged";
    std::string resource;
    double amount = 0;  // signed change
};

}  // namespace game
