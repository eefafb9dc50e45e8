#include "zun/core/Clock.h"

#include <chrono>
#include <ctime>

namespace zun {

namespace {

class SystemClock : public Clock {
public:
    double UnixTime() const override {
        auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration<double>(since_epoch).count();
    }

    int StandardZoneOffset() const override {
        // Of the offsets in force at two dates half a year apart, the one outside daylight saving is the standard one;
        // zones without daylight saving give the same offset twice.
        std::time_t now = std::time(nullptr);
        for (std::time_t when : {now, now - 182 * 86400}) {
            std::tm local{};
            localtime_r(&when, &local);
            if (local.tm_isdst <= 0) return static_cast<int>(local.tm_gmtoff);
        }
        std::tm local{};
        localtime_r(&now, &local);
        return static_cast<int>(local.tm_gmtoff) - 3600;
    }
};

}  // namespace

std::shared_ptr<Clock> MakeSystemClock() {
    return std::make_shared<SystemClock>();
}

}  // namespace zun
