// Playing at a chosen rating ("UCI_LimitStrength" with "UCI_Elo"): how far
// a search at that rating looks, and which of its lines it plays.
#pragma once

#include <cstdint>

#include "search/limits.h"

namespace quendle {

// The ratings "UCI_Elo" takes. The highest is the engine's own strength at
// 10 s + 0.1 s a game on Stockfish 15.1's scale (README), where the limit
// plays as the full engine does at that clock.
inline constexpr int MinStrengthElo = 1000;
inline constexpr int MaxStrengthElo = 1820;

// What a rating searches and how it chooses: the lines it looks at (a
// MultiPV search), the main-search nodes it may spend on a move, and the
// spread, in centipawns, of the noise added to each line's score before
// the best is taken.
struct StrengthPlan {
  int lines;
  std::uint64_t nodes;
  int noiseCp;
};

// A rating outside the bounds counts as the nearest bound.
StrengthPlan PlanStrength(int elo);

// A search at a rating spends no more than its nodes (nor more than a
// "go nodes" gives); its clock and depth stay as they are. Nothing changes
// at full strength (strengthElo 0).
void LimitForStrength(SearchLimits& limits);
// The lines a search at the limits' rating looks at: MultiPV, or more.
int StrengthLines(const SearchLimits& limits);

// The line to play among `count` scores, best first: the one whose score
// with its noise is highest. The noise follows a Gumbel law of the plan's
// spread, so a line is played with a chance that falls off exponentially
// with what it gives away: a small loss is often taken, a large one
// almost never. Without noise, or with one line, the first.
int ChooseLine(const std::int32_t* scores, int count, int noiseCp, std::uint64_t seed);

}  // namespace quendle
