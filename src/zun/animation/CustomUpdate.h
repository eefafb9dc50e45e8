// A per-frame callback on an object ("Zun::Components::CustomUpdate"). With a rate (calls a second) or a period
// (seconds) it first fires one period after it is added, carries the remainder and gets the time since its last call;
// on a tie it runs before a delayed action. It has an enable switch and a speed factor.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "zun/scene/Component.h"

namespace zun {

class CustomUpdate : public Component {
public:
    static constexpr std::string_view kTypeName = "Zun::Components::CustomUpdate";
    using Function = std::function<void(double dt)>;

    explicit CustomUpdate(Function function = {});
    std::string_view GetTypeName() const override { return kTypeName; }

    void Set(Function function);
    void Clear();
    // Calls a second; 0 or less: every frame.
    void SetFPS(double rate);
    // Seconds between calls; 0 or less: every frame.
    void SetUpdatePeriod(double period);
    void SetSpeed(double factor) { speed_ = factor; }
    double GetSpeed() const { return speed_; }
    // Game time this component has run (after the speed factor).
    double GetTotalUpdateTime() const { return total_; }

    static std::shared_ptr<CustomUpdate> FromData(Object& object, const DataStorage& data);

protected:
    bool WantsUpdate() const override { return true; }
    void Update(double dt) override;

private:
    Function function_;
    // Counts the changes of the function, so that the one being called is not put back over a newer one.
    std::uint64_t version_ = 0;
    std::optional<double> period_;
    // Time towards the next period, and time since the function was last called (both after the speed factor).
    double carried_ = 0;
    double since_call_ = 0;
    double speed_ = 1;
    double total_ = 0;
};

}  // namespace zun
