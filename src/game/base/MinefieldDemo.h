// The combat developer scene ("Test/Minefield", opened by `-e Minefield`): an enemy base of the shipped kind with a
// ring of armed mines around its headquarters, onto which attacking troops are set down one after another, next to a
// mine, on a mine, beside a suicide carrier, and one flyer that passes untouched. It is what the developer looks at to
// judge the blasts, the craters, the health bars and the chain of a suicide in place.
#pragma once

#include <vector>

#include "game/world/entity/UnitScheme.h"
#include "zun/grid/SpatialGrid.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class MinefieldDemo : public zun::Script {
public:
    static constexpr const char* kModelPath = "Test/Minefield";

    void Init(zun::Object& object) override;

private:
    struct Landing {
        double at = 0;  // seconds after the start
        UnitScheme scheme;
        zun::CellIndex cell;
    };

    void Land(const Landing& landing);

    zun::ObjectPtr base_;
};

}  // namespace game
