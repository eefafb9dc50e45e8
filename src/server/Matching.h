// How the server chooses an opponent and prices a battle. An opponent is drawn from the few candidates nearest to the
// player's battle score, so that repeated searches vary; a battle's score changes follow the difference in score:
// beating a stronger opponent earns more, losing to one costs less.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct Candidate {
    std::string public_id;
    std::int64_t battle_score = 0;
};

inline constexpr int kMatchesPerSide = 5;  // players fetched above and below the score

// The public id of one of the nearest candidates, or absent when there is none.
std::optional<std::string> ChooseOpponent(std::int64_t score, std::vector<Candidate> candidates);

struct ScoreDeltas {
    std::int64_t win = 0;   // above 0
    std::int64_t lose = 0;  // below 0
};

ScoreDeltas ComputeScoreDeltas(std::int64_t own_score, std::int64_t enemy_score);

// The most that one call of the score change may carry either way: the game sends the loss when a battle starts and,
// on a victory, the win less that loss, which is largest for the highest win against the smallest loss.
ScoreDeltas LargestBattleScoreChanges();

}  // namespace server
