// The injected random source. The same seed and the same calls give the same numbers on every run.
#pragma once

#include <cstdint>
#include <random>

namespace zun {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // A real in [low, high).
    double Real(double low = 0, double high = 1);
    // A whole number in [low, high]: both ends included.
    std::int64_t Int(std::int64_t low, std::int64_t high);
    bool Bool() { return Int(0, 1) == 1; }

private:
    std::mt19937_64 engine_;
};

}  // namespace zun
