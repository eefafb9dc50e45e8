/*
 * Picks an opponent by sorting candidates on distance from the player's score, and prices a battle
 * from the score gap. Win and loss are clamped separately, so each stays between 5 and 40 in size.
 * No state is kept between calls.
 */
#include "server/Matching.h"

#include <algorithm>

#include "server/Identity.h"

namespace server {
namespace {

constexpr std::size_t kNearestToChooseFrom = 3;
constexpr std::int64_t kEvenDelta = 20;          // the change of a battle between equal scores
constexpr std::int64_t kScorePerDeltaStep = 25;  // each such difference in score moves the change by one
constexpr std::int64_t kMinDelta = 5;
constexpr std::int64_t kMaxDelta = 40;

std::int64_t Distance(std::int64_t a, std::int64_t b) {
    return a > b ? a - b : b - a;
}

}  // namespace

std::optional<std::string> ChooseOpponent(std::int64_t score, std::vector<Candidate> candidates) {
    if (candidates.empty()) return std::nullopt;
    std::stable_sort(candidates.begin(), candidates.end(), [score](const Candidate& a, const Candidate& b) {
        return Distance(a.battle_score, score) < Distance(b.battle_score, score);
    });
    // Fewer than three candidates shrink the pool, but never to 0, which RandomIndex cannot take.
    std::size_t pool = std::min(candidates.size(), kNearestToChooseFrom);
    return candidates[RandomIndex(pool)].public_id;
}

ScoreDeltas LargestBattleScoreChanges() {
    return {kMaxDelta + kMinDelta, -kMaxDelta};
}

ScoreDeltas ComputeScoreDeltas(std::int64_t own_score, std::int64_t enemy_score) {
    // Division truncates toward zero, so gaps under 25 change nothing. For 1000 against 1100 the
    // shift is 4: win 24, lose -16.
    std::int64_t shift = (enemy_score - own_score) / kScorePerDeltaStep;
    return {std::clamp(kEvenDelta + shift, kMinDelta, kMaxDelta),
            -std::clamp(kEvenDelta - shift, kMinDelta, kMaxDelta)};
}

}  // namespace server
