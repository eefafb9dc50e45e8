// The landing developer scene ("Test/Landing", opened by `-e Landing`): a small enemy base of the shipped kind in
// battle mode, attacked by a home base's hovercraft that carries a squad. It is where the developer judges the
// no-landing zone, the hovercraft's arrival and departure, the units sliding down and the flares arcing onto their
// marks, always on the same base and cells.
#pragma once

#include "zun/scene/Object.h"
#include "zun/scene/Script.h"

namespace game {

class LandingDemo : public zun::Script {
public:
    static constexpr const char* kModelPath = "Test/Landing";
    static constexpr const char* kHomeUnitsElement = "HomeUnits";

    void Init(zun::Object& object) override;

private:
    zun::ObjectPtr home_;
    zun::ObjectPtr enemy_;
};

}  // namespace game
