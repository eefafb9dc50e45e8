// What the resource and selection systems need of an extractor's "Mining" service. The service belongs to the
// buildings below this layer; the base hands the systems these operations, each taking the service as found on the
// unit, so that the systems never depend on how an extractor keeps its clock.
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

}  // namespace game
