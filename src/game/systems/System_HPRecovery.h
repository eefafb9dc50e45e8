// Repairs, in battle, the units that carry a recovery service (the local repair module): each unit gathers frame time
// in its service and, when a cycle is complete, gains its recovery per cycle and shows a green mark rising and fading
// over it. The frame in which a cycle completes adds no time. Outside a battle no time gathers.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/entity/Entity.h"
#include "game/world/entity/UnitObject.h"

namespace game {

class System_HPRecovery : public ISystem {
public:
    static constexpr std::string_view kName = "HPRecovery";
    static constexpr const char* kEffectModel = "Common/Effects/HPRecovery";
    static constexpr const char* kEffectAnimation = "HPRecoveryAnimation";

    struct Callbacks {
        // The base's units that carry every listed service, in the order of the first one's list.
        std::function<std::vector<UnitObject>(const std::vector<std::string>& services)> GetUnitsByServices;
    };

    explicit System_HPRecovery(Callbacks callbacks);

    // The rising mark over the unit: 1.9 s, then it detaches itself.
    static void ShowRecoveryEffect(zun::Object& unit);

private:
    void Heal(double dt);

    Callbacks callbacks_;
    bool in_battle_ = false;
};

}  // namespace game
