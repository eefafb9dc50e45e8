// The battle benchmark runs a battle on a base of its own until enough units have fallen, however the squads fare:
// while it is on, a battle does not end because the attacker's squads are spent. Only the benchmark's environment
// switches it on, when it is made; nothing switches it off again in that run.
#pragma once

namespace game {

bool IsBenchmarkEnabled();
void SetBenchmarkEnabled(bool on);

}  // namespace game
