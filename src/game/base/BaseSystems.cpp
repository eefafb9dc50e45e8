#include "game/base/BaseSystems.h"

#include "game/base/Base.h"
#include "game/systems/System_PathMoving.h"
#include "game/systems/System_TargetAcquiring.h"
#include "zun/animation/CustomUpdate.h"

namespace game {

void BaseSystems::AddUpdateComponent(zun::Object& base_object) {
    // The component lives on the base object, whose script owns this map.
    base_object.AddComponent<zun::CustomUpdate>(kUpdateComponent, [this](double dt) { Broadcast(Update{.dt = dt}); });
}

System_PathMoving& AddPathMovingSystem(BaseSystems& systems, std::function<Grid*()> get_grid) {
    auto system = std::make_shared<System_PathMoving>(std::move(get_grid));
    systems.Add(system);
    return *system;
}

System_TargetAcquiring& AddTargetAcquiringSystem(Base& base) {
    Base* held = &base;
    // The systems belong to the base, so their callbacks may hold it plainly.
    auto system = std::make_shared<System_TargetAcquiring>(System_TargetAcquiring::Callbacks{
        .GetUnitsByServices =
            [held](const std::vector<std::string>& services) { return held->GetUnits().GetUnitsByServices(services); },
        .GetGrid = [held] { return held->GetGridScript(); },
    });
    base.GetSystems().Add(system);
    return *system;
}

}  // namespace game
