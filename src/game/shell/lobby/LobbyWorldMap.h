// The world map of the lobby's Map screen, made only when the environment asks for one: the "WorldMap" object under
// the lobby's "ScreenContainer". Its buttons start the non-ranked battles (a base of the map, or a self-attack on the
// player's own base) once the home base has hovercraft to send, and take the player back home.
#pragma once

#include <memory>

#include "zun/scene/Object.h"

namespace game {

class BattleLauncher;
class LobbyScreens;

class LobbyWorldMap {
public:
    LobbyWorldMap(BattleLauncher& battles, LobbyScreens& screens) : battles_(battles), screens_(screens) {}

    // Makes the map under the screen container and wires its buttons; its warnings show on the lobby object. The map
    // and then the HUD become the Map state's list.
    void Create(zun::Object& screen_container, zun::Object& lobby_object, const zun::ObjectPtr& hud);
    // The map, or nothing when none was made.
    const zun::ObjectPtr& GetObject() const { return map_; }

private:
    // The map's battles first check that the home base has hovercraft to send, and warn on the map when it has none.
    bool HasHovercraftsOrWarn();

    BattleLauncher& battles_;  // the lobby owns the map, the launcher and the screens, and outlives them
    LobbyScreens& screens_;
    zun::ObjectPtr map_;
    // The map's buttons outlive the lobby while the map is still detaching.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
