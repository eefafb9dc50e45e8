// The heavy weapons' developer scene ("Test/HeavyWeapons", opened by `-e HeavyWeapons`): an enemy base of the shipped
// kind whose towers carry a mortar, a tornado, a doom laser, a flamethrower, a healer, a drone spawner and an
// electromagnetic bomb, and attacking troops with the same weapons (an incendiary mortar among them, and a shield for
// the bomb to strip) set down one after another in their reach. In place of the battle system a plain picker gives
// every idle weapon the nearest unit that its filter accepts within its reach, so that the shots, blasts, flames,
// beams, drones and heals can be judged in place.
#pragma once

#include <vector>

#include "game/world/entity/UnitScheme.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class HeavyWeaponsDemo : public zun::Script {
public:
    static constexpr const char* kModelPath = "Test/HeavyWeapons";
    // How often idle weapons look for a target.
    static constexpr double kPicksPerSecond = 2;

    void Init(zun::Object& object) override;

private:
    struct Landing {
        double at = 0;  // seconds after the start
        UnitScheme scheme;
        zun::CellIndex cell;
        bool shielded = false;
    };

    void Land(const Landing& landing);
    void StartDroneProduction();
    void PickTargets();

    zun::ObjectPtr base_;
};

}  // namespace game
