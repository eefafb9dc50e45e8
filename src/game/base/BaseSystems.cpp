#include "game/base/BaseSystems.h"

#include "zun/animation/CustomUpdate.h"

namespace game {

void BaseSystems::AddUpdateComponent(zun::Object& base_object) {
    // The component lives on the base object, whose script owns this map.
    base_object.AddComponent<zun::CustomUpdate>(kUpdateComponent, [this](double dt) { Broadcast(Update{.dt = dt}); });
}

}  // namespace game
