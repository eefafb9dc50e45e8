/*
 * Wraps the mining service's methods in functions that accept any `IService`, each casting it down
 * at the moment of the call. A service of another type yields an empty name or 0, and starting or
 * stopping it does nothing.
 */
#include "game/systems/MiningAccess.h"

#include "game/units/services/Mining.h"

namespace game {

MiningAccess MakeServiceMiningAccess() {
    // Casting a pointer gives null on a mismatch, where casting the reference would throw. The
    // helper captures nothing, so each function can hold its own copy.
    auto as = [](IService& service) { return dynamic_cast<Service_Mining*>(&service); };
    return MiningAccess{
        .GetResourceName =
            [as](IService& service) {
                Service_Mining* mining = as(service);
                return mining ? mining->GetResourceName() : std::string();
            },
        .Collect =
            [as](IService& service) {
                Service_Mining* mining = as(service);
                return mining ? mining->Collect().amount : 0.0;
            },
        .Start =
            [as](IService& service, double time) {
                if (Service_Mining* mining = as(service)) mining->Start(time);
            },
        .Stop =
            [as](IService& service, double time) {
                if (Service_Mining* mining = as(service)) mining->Stop(time);
            },
        .GetMiningSpeed =
            [as](IService& service) {
                Service_Mining* mining = as(service);
                return mining ? mining->GetMiningSpeed() : 0.0;
            },
    };
}

}  // namespace game
