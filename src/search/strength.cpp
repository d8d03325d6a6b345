#include "search/strength.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "search/engine_limits.h"

namespace quendle {

namespace {

// The nodes the full engine spends on a move at 10 s + 0.1 s (about 200k
// main-search nodes early in a game); the highest rating spends no more,
// so that a slower clock does not make it stronger than its rating.
inline constexpr double FullStrengthNodes = 200000;
// The plans the games placed on Stockfish 15.1's scale (CONTRIBUTING.md),
// by rating: a rating between two takes nodes on the geometric line
// between theirs and noise (its spread, in centipawns) on the straight
// one. From 1400 up each 150 points double the nodes. Below, one slope
// all the way down put 1000 some 340 points under 1200, and the next try
// put 1200 too near 1000 (66 % in 160 games) and too far under 1400 (81 %
// in 140): hence the rows for 1000 and 1200 of their own. The lower rows
// stay where the games put them when the highest rating (the full
// engine's) moves.
struct StrengthAnchor {
  int elo;
  double nodes;
  double noiseCp;
};
inline constexpr StrengthAnchor Anchors[] = {
    {1000, 8000, 84},
    {1200, 14000, 69},
    {1400, 28550, 50},
    {MaxStrengthElo, FullStrengthNodes, 0},
};
static_assert(Anchors[0].elo == MinStrengthElo);
// Below the highest rating, the lines the choice is made among.
inline constexpr int WeakLines = 4;
// Scores beyond this are as good (or as bad) as it for the choice, and a
// mate twice as good: a mate the search has found is played (a line that
// gets mated avoided) whatever the noise.
inline constexpr double ScoreCap = 3000;

double ChoiceScore(std::int32_t score) {
  if (IsMateScore(score)) return score > 0 ? 2 * ScoreCap : -2 * ScoreCap;
  return std::clamp(static_cast<double>(score), -ScoreCap, ScoreCap);
}

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Strictly between 0 and 1.
double UnitDraw(std::uint64_t& state) {
  return (static_cast<double>(SplitMix(state) >> 11) + 0.5) / 9007199254740992.0;
}

double Gumbel(std::uint64_t& state) { return -std::log(-std::log(UnitDraw(state))); }

}  // namespace

StrengthPlan PlanStrength(int elo) {
  const int rating = std::clamp(elo, MinStrengthElo, MaxStrengthElo);
  if (rating == MaxStrengthElo) return {1, static_cast<std::uint64_t>(FullStrengthNodes), 0};
  std::size_t i = 0;
  while (i + 2 < std::size(Anchors) && rating > Anchors[i + 1].elo) ++i;
  const StrengthAnchor& low = Anchors[i];
  const StrengthAnchor& high = Anchors[i + 1];
  const double share =
      std::clamp(static_cast<double>(rating - low.elo) / (high.elo - low.elo), 0.0, 1.0);
  const double nodes = low.nodes * std::pow(high.nodes / low.nodes, share);
  const double noise = low.noiseCp + (high.noiseCp - low.noiseCp) * share;
  return {WeakLines, static_cast<std::uint64_t>(nodes), static_cast<int>(std::lround(noise))};
}

void LimitForStrength(SearchLimits& limits) {
  if (limits.strengthElo <= 0) return;
  const std::uint64_t nodes = PlanStrength(limits.strengthElo).nodes;
  if (limits.nodeLimit == 0 || limits.nodeLimit > nodes) limits.nodeLimit = nodes;
}

int StrengthLines(const SearchLimits& limits) {
  if (limits.strengthElo <= 0) return limits.multiPv;
  return std::max(limits.multiPv, PlanStrength(limits.strengthElo).lines);
}

int ChooseLine(const std::int32_t* scores, int count, int noiseCp, std::uint64_t seed) {
  if (count <= 1 || noiseCp <= 0) return 0;
  std::uint64_t state = seed;
  int chosen = 0;
  double best = 0;
  for (int i = 0; i < count; ++i) {
    const double noisy = ChoiceScore(scores[i]) + noiseCp * Gumbel(state);
    if (i == 0 || noisy > best) {
      chosen = i;
      best = noisy;
    }
  }
  return chosen;
}

}  // namespace quendle
