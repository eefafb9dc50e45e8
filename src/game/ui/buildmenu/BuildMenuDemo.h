// The build menu's demo scene ("Test/BuildMenu", opened by the host for "-e BuildMenu" while no game runs): the menu
// over the shipped level tables and a small pretend base (a few liquids and gems, some power, one blue extractor
// standing, the engineer at its limit, no room left for a storage). Orders, gem offers and the lack of room are
// logged; the "Open" button opens the menu again.
#pragma once

#include <map>
#include <string>

#include "zun/scene/Script.h"

namespace game::ui {

class BuildMenuDemo : public zun::Script {
public:
    void Init(zun::Object& object) override;

private:
    void OpenMenu();

    std::map<std::string, double> holdings_{{"BlueLiquid", 400}, {"RedLiquid", 60}, {"GreenLiquid", 0}, {"Gem", 50}};
};

}  // namespace game::ui
