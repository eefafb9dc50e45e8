// What a running construction or upgrade shows over its platform: a progress bar with the time left and the work's
// icon, filled once a second from a real-time timer, so that the process goes on against the wall clock while the
// game is closed. The construction and the upgrading of a platform each use one, with their own icon and update name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "zun/scene/Object.h"

namespace game {

// The objects of one kind of process.
struct PlatformProcessLook {
    const char* icon_model;
    const char* icon_name;
    const char* update_name;  // the per-second "Zun::Components::CustomUpdate" on the platform
};
inline constexpr PlatformProcessLook kConstructionLook{"Units/_Animations/Construction", "ConstructionAnimation",
                                                       "ConstructionUpdate"};
inline constexpr PlatformProcessLook kUpgradingLook{"Units/_Animations/Upgrading", "UpgradingAnimation",
                                                    "PlatformUpgradingUpdate"};
inline constexpr zun::Vector kProcessBarPosition{0, -100};

// The finish time is given only when the process was already over when it was started (resumed from a save).
using ProcessFinish = std::function<void(std::optional<std::int64_t> finish_time)>;

// Puts the bar and its icon on the platform and starts the timer over `start_time` (now when absent) and `duration`
// seconds. A process whose end lies in the past finishes inside this call: the bar is detached at once and no update
// is added. On the finish the update goes, the bar is detached and `on_finish` runs (it may destroy the platform).
// Returns the stop operation, which takes the update and the bar away without finishing; it does nothing once the
// platform is gone.
std::function<void()> StartPlatformProcess(zun::Object& platform, const PlatformProcessLook& look,
                                           std::optional<std::int64_t> start_time, double duration,
                                           ProcessFinish on_finish);

}  // namespace game
