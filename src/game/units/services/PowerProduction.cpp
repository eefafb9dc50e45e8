/*
 * Scales the producer's current amount by an output rate that is kept between 0 and 1 by
 * assertion.
 */
#include "game/units/services/PowerProduction.h"

#include <cmath>
#include <utility>

#include "zun/core/Debug.h"

namespace game {

Service_PowerProduction::Service_PowerProduction(std::function<double()> get_amount)
    : IService(std::string(kName)), get_amount_(std::move(get_amount)) {
    zun::Assert(static_cast<bool>(get_amount_), "a power producer needs its amount");
}

double Service_PowerProduction::GetPowerAmount() const {
    // An amount of 25 at rate 0.5 is 12.5 and counts as 13. The on/off flag plays no part here.
    return get_amount_ ? std::ceil(get_amount_() * output_rate_) : 0.0;
}

void Service_PowerProduction::SetOutputRate(double rate) {
    zun::Assert(rate >= 0 && rate <= 1, "an output rate outside 0 to 1");
    output_rate_ = rate;
}

}  // namespace game
