/*
 * Holds one process-wide switch, off until it is set.
 */
#include "game/battle/BenchmarkMode.h"

namespace game {

namespace {
bool benchmark_enabled = false;
}

bool IsBenchmarkEnabled() {
    return benchmark_enabled;
}

void SetBenchmarkEnabled(bool on) {
    benchmark_enabled = on;
}

}  // namespace game
