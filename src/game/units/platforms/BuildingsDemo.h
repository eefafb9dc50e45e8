// The buildings' developer scene ("Test/Buildings"): an island with the headquarters, storages of the three liquids,
// a power plant being built, towers, a hover tower and the engineer's laboratory, each assembled as the unit factory
// assembles it, with a blacked-out tower and a damaged hover tower. It is what the developer looks at to judge the
// buildings in place, opened with "-e Buildings".
#pragma once

#include <string>

#include "game/world/entity/Unit.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class BuildingsDemo : public zun::Script {
public:
    static constexpr const char* kModelPath = "Test/Buildings";

    void Init(zun::Object& object) override;

private:
    UnitOwnerCallbacks MakeOwner() const;
    // A unit on the world at cell (i, j) of the island.
    UnitObject PlaceBuilding(const std::string& platform, int level, int i, int j, const MountedNames& modules = {});
    UnitObject PlaceTerrain(const std::string& name, int i, int j);
    static zun::Vector CellPosition(int i, int j);

    zun::ObjectPtr world_;
};

}  // namespace game
