// The weapons' developer scene ("Test/Weapons"), opened with "-e Weapons": an island where a row of the player's
// units, one per weapon, fires without end at enemy troops across it, each unit assembled as the unit factory
// assembles it and aimed as the battle system aims it. The targets are mended every frame, so the shots go on. It is
// what the developer looks at to judge shots, beams, flashes and bursts at the size that a player sees.
#pragma once

#include <string>
#include <vector>

#include "game/world/entity/Unit.h"
#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class Grid;

class WeaponsDemo : public zun::Script {
public:
    static constexpr const char* kModelPath = "Test/Weapons";

    void Init(zun::Object& object) override;

private:
    UnitOwnerCallbacks MakeOwner();
    UnitObject Place(const std::string& platform, const MountedNames& modules, const std::string& owner, int i, int j);
    UnitObject PlaceTerrain(const std::string& name, int i, int j);
    void Aim(const UnitObject& shooter, const UnitObject& target);
    void MendTargets();

    zun::ObjectPtr grid_object_;
    Grid* grid_ = nullptr;
    std::vector<UnitObject> targets_;
};

}  // namespace game
