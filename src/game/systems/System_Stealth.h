// Drives the stealth of a base's units by team. It hides a whole team's stealth carriers on request (the stealth
// ability asks for the player's), counts every running stealth down each frame and brings the unit out when its time
// is up, hides the enemy's carriers when an enemy base is ready and the stealthy defenders that enemy factories make
// in battle, and brings every hidden enemy out as soon as the player lands a squad.
//
// What stealth does to a unit (not targetable without a radar, not targeting, faded) is the stealth module's; this
// system only asks. It holds no state: each unit's time lives in its service.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"

namespace game {

struct StealthRequest;

class System_Stealth : public ISystem {
public:
    static constexpr std::string_view kName = "Stealth";

    struct Callbacks {
        // The base's units carrying the service, in the order they were indexed.
        std::function<std::vector<UnitObject>(std::string_view service)> GetUnitsByService;
    };

    explicit System_Stealth(Callbacks callbacks);

private:
    // Every stealth carrier of that owner ("Player" or "Enemy"); units without an owner match neither.
    void RequestForOwner(const std::string& owner, const StealthRequest& request);
    void CountDown(double dt);
    void OnUnitCreated(const UnitObject& unit);

    Callbacks callbacks_;
};

}  // namespace game
