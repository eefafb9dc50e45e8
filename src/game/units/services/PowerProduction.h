// The power that the headquarters and the power plants give the base. The base's power system adds up the amounts of
// every producer that is on; it switches a producer off while it is being built and on when the building stands.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/world/entity/Entity.h"

namespace game {

class Service_PowerProduction : public IService {
public:
    static constexpr std::string_view kName = "PowerProduction";

    // `get_amount` gives the power of the producer's current level; it is asked on every call.
    explicit Service_PowerProduction(std::function<double()> get_amount);

    // The amount times the output rate, rounded up to a whole number.
    double GetPowerAmount() const;
    // Its own on/off flag, with no change callback. Unlike a consumer, a producer may be switched to the state it
    // has: a change of modules that resumes at load finishes a construction of a producer that is on.
    void SetEnabled(bool enabled) override { on_ = enabled; }
    bool IsEnabled() const override { return on_; }
    // From 0 to 1 (asserted).
    void SetOutputRate(double rate);
    double GetOutputRate() const { return output_rate_; }

private:
    std::function<double()> get_amount_;
    double output_rate_ = 1;
    bool on_ = true;
};

}  // namespace game
