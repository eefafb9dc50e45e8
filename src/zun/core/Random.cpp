#include "zun/core/Random.h"

#include <limits>

namespace zun {

// The engine's own raw bits are fixed by the standard; the distributions are not, so they are computed here.

double Random::Real(double low, double high) {
    // The top 53 bits give a double in [0, 1) with every step equally likely.
    double unit = static_cast<double>(engine_() >> 11) * 0x1p-53;
    double value = low + (high - low) * unit;
    // Rounding may reach the upper end, which the range excludes.
    return value < high || high <= low ? value : low;
}

std::int64_t Random::Int(std::int64_t low, std::int64_t high) {
    if (high <= low) return low;
    std::uint64_t span = static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low);
    std::uint64_t offset;
    if (span == std::numeric_limits<std::uint64_t>::max()) {
        offset = engine_();
    } else {
        // Rejection keeps every number equally likely: draws above the last whole multiple of the range are redrawn.
        std::uint64_t count = span + 1;
        std::uint64_t limit =
            std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % count;
        std::uint64_t bits;
        do bits = engine_();
        while (bits >= limit);
        offset = bits % count;
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(low) + offset);
}

}  // namespace zun
