#include "search/strength.h"

#include <algorithm>
#include <cmath>

namespace quendle {

namespace {

// The nodes the full engine spends on a move at 10 s + 0.1 s (about 200k
// main-search nodes early in a game); the highest rating spends these, so
// that a slower clock does not make it stronger than its rating.
inline constexpr double FullStrengthNodes = 200000;
// Each this many points below the highest rating halve the nodes.
inline constexpr double EloPerDoubling = 150;
// The fewest nodes a move gets: enough for a few plies and the captures.
inline constexpr double FewestNodes = 1500;
// The noise's spread grows by this many centipawns per point below the
// highest rating.
inline constexpr double NoisePerElo = 0.12;
// Below the highest rating, the lines the choice is made among.
inline constexpr int WeakLines = 4;
// Scores beyond this are as good (or as bad) as it for the choice: a mate
// is then still always preferred to a line far behind it.
inline constexpr double ScoreCap = 3000;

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
  const double below = MaxStrengthElo - rating;
  if (below <= 0) return {1, static_cast<std::uint64_t>(FullStrengthNodes), 0};
  const double nodes =
      std::max(FewestNodes, FullStrengthNodes * std::exp2(-below / EloPerDoubling));
  return {WeakLines, static_cast<std::uint64_t>(nodes), static_cast<int>(below * NoisePerElo)};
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
    const double score = std::clamp(static_cast<double>(scores[i]), -ScoreCap, ScoreCap);
    const double noisy = score + noiseCp * Gumbel(state);
    if (i == 0 || noisy > best) {
      chosen = i;
      best = noisy;
    }
  }
  return chosen;
}

}  // namespace quendle
