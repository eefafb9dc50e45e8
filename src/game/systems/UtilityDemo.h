// The utility modules' developer scene ("Test/Utility", opened with "-e Utility"): troops on an island with a power
// shield that takes two hits and breaks, a ray that strikes a tower, a stealth unit of each side, a radar, a repair
// mark and a blacked-out tower, each assembled as the unit factory assembles it. It is what the developer looks at to
// judge the modules' effects in place.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/world/entity/Unit.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class Grid;
class System_Shutdown;

class UtilityDemo : public zun::Script {
public:
    static constexpr const char* kModelPath = "Test/Utility";

    UtilityDemo();
    ~UtilityDemo() override;
    void Init(zun::Object& object) override;

private:
    UnitOwnerCallbacks MakeOwner();
    // A unit on the grid at (i, j) around the island's middle.
    UnitObject Place(const std::string& platform, int level, int i, int j, const MountedNames& modules,
                     std::optional<std::string> owner);
    void PlaceTerrain(const std::string& name, int i, int j);
    void Play();

    zun::Object* object_ = nullptr;
    zun::ObjectPtr grid_object_;
    Grid* grid_ = nullptr;
    std::shared_ptr<System_Shutdown> shutdown_;
    UnitObject shielded_;
    UnitObject ray_;
    UnitObject stealthy_;
    UnitObject hidden_enemy_;
    UnitObject tower_;
    UnitObject dark_tower_;
};

}  // namespace game
