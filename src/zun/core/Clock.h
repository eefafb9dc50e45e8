// The wall clock and the time zone, injected so that a test or the test driver can set them. Game time (frame steps)
// is separate: it lives in the scene.
#pragma once

#include <cstdint>
#include <memory>

namespace zun {

class Clock {
public:
    virtual ~Clock() = default;
    // Unix time in seconds, with fractions.
    virtual double UnixTime() const = 0;
    // The zone's standard offset from UTC in seconds, without daylight saving (east positive).
    virtual int StandardZoneOffset() const = 0;
};

// The machine's clock and zone.
std::shared_ptr<Clock> MakeSystemClock();

// A clock that moves only when told: the test driver advances it with game time.
class ManualClock : public Clock {
public:
    explicit ManualClock(double unix_time, int zone_offset = 0) : now_(unix_time), zone_offset_(zone_offset) {}
    double UnixTime() const override { return now_; }
    int StandardZoneOffset() const override { return zone_offset_; }
    void Advance(double seconds) { now_ += seconds; }
    void Set(double unix_time) { now_ = unix_time; }

private:
    double now_;
    int zone_offset_;
};

}  // namespace zun
