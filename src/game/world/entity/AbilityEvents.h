// The battle abilities' life: one is made, switched, or can no longer be used.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace game {

class ISystem;

struct AbilityBecameUnuseable {
    static constexpr std::string_view kName = "AbilityBecameUnuseable";
    std::string ability_system;  // "RayAbility", "StealthAbility"
};
struct AbilityChangedState {
    static constexpr std::string_view kName = "AbilityChangedState";
    std::string ability;
    bool enabled = false;
};
struct AbilityCreated {
    static constexpr std::string_view kName = "AbilityCreated";
    std::shared_ptr<ISystem> ability_system;
};

}  // namespace game
