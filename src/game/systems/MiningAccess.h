// What the resource and selection systems need of an extractor's "Mining" service, each operation taking the service
// as found on the unit. The extractors' own service answers by default; a test may stand in for it.
#pragma once

#include <functional>
#include <string>

#include "game/world/entity/Entity.h"

namespace game {

struct MiningAccess {
    std::function<std::string(IService& mining)> GetResourceName;
    // What is there to collect: the whole part of the mined time times the speed, at most the extractor's capacity.
    // It withdraws the storage-full notification and hides the collect icon, and resets nothing.
    std::function<double(IService& mining)> Collect;
    // Mining counts from the time (seconds of the game's clock; a paused span does not count).
    std::function<void(IService& mining, double time)> Start;
    // Pauses at the time, unless already paused.
    std::function<void(IService& mining, double time)> Stop;
    // Units per second.
    std::function<double(IService& mining)> GetMiningSpeed;
};

// The operations of the extractors' "Mining" service; a service of another type is left alone (nothing to collect).
MiningAccess MakeServiceMiningAccess();

}  // namespace game
