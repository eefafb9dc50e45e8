// The blackout of units. A unit goes dark for two reasons, kept apart: the power system toggles it off for want of
// power (until it toggles it back), or in battle shutdown hits fill its meter and stun it when full (until the meter
// has worn off to nothing). While either holds, the unit's defender production, shooting and movement are off, its
// sprites are dark and a blinking icon hangs over it.
//
// Toggles are heard at any time; hits and the wear-off only between "BattleStart" and "BattleEnd". With the platforms'
// threshold of 100 and wear-off of 20 a second, a stun that is not fed again lasts 5 s.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/ShutdownEvents.h"

namespace game {

class System_Shutdown : public ISystem {
public:
    static constexpr std::string_view kName = "Shutdown";
    static constexpr const char* kEnableSound = "Sounds/ShutdownEnable.ogg";
    static constexpr const char* kDisableSound = "Sounds/ShutdownDisable.ogg";
    static constexpr const char* kBlackoutId = "Blackout";

    struct Callbacks {
        // The base's units carrying the service, in the order they were indexed.
        std::function<std::vector<UnitObject>(std::string_view service)> GetUnitsByService;
        // Stops the unit's current movement; a unit that is not moving, or cannot move, is left alone.
        std::function<void(const UnitObject& unit)> StopUnitMovement;
        // Plays a sound once on the game's root object.
        std::function<void(const std::string& path)> PlaySound;
    };

    explicit System_Shutdown(Callbacks callbacks);

    // The power system's switch: on darkens the unit whatever its meter says; off lifts the effect unless a stun
    // still holds it. Units without a "Shutdown" service are ignored.
    void ToggleShutdownEffect(const UnitObject& unit, bool active);

private:
    void ApplyShutdownEffect(const UnitObject& unit, double strength);
    void Wearoff(double dt);
    void SwitchEffect(const UnitObject& unit, bool on);

    Callbacks callbacks_;
    // Between "BattleStart" and "BattleEnd"; a battle that ends in the middle of a pass ends the pass.
    bool in_battle_ = false;
    // The sum of the change counts of meters, services and components at a pass that found every meter empty and no
    // unit stunned, and changed nothing: while the sum stands, a pass would change nothing.
    std::optional<std::uint64_t> all_clear_at_;
};

}  // namespace game
