// The plan of a chosen rating and the choice among its lines: weaker
// ratings look at less and choose more loosely, and the noise never makes
// a line far behind the best one the move.
#include "search/strength.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace quendle::test {
namespace {

TEST(StrengthPlan, WeakerRatingsSearchLessAndChooseMoreLoosely) {
  const StrengthPlan full = PlanStrength(MaxStrengthElo);
  EXPECT_EQ(full.lines, 1);
  EXPECT_EQ(full.noiseCp, 0);
  StrengthPlan stronger = full;
  for (int elo = MaxStrengthElo - 50; elo >= MinStrengthElo; elo -= 50) {
    SCOPED_TRACE(elo);
    const StrengthPlan plan = PlanStrength(elo);
    EXPECT_GT(plan.lines, 1);
    EXPECT_LE(plan.nodes, stronger.nodes);
    EXPECT_GT(plan.nodes, 0u);
    EXPECT_GE(plan.noiseCp, stronger.noiseCp);
    stronger = plan;
  }
  EXPECT_LT(PlanStrength(MinStrengthElo).nodes, full.nodes / 10);
  // Beyond the bounds a rating counts as the nearest bound.
  EXPECT_EQ(PlanStrength(0).nodes, PlanStrength(MinStrengthElo).nodes);
  EXPECT_EQ(PlanStrength(99999).noiseCp, 0);
}

TEST(StrengthLimits, BudgetOnlyAtAChosenRating) {
  SearchLimits full{64, 0, false};
  LimitForStrength(full);
  EXPECT_EQ(full.nodeLimit, 0u);
  EXPECT_EQ(StrengthLines(full), 1);

  SearchLimits weak{64, 0, false};
  weak.strengthElo = MinStrengthElo;
  weak.multiPv = 2;
  LimitForStrength(weak);
  EXPECT_EQ(weak.nodeLimit, PlanStrength(MinStrengthElo).nodes);
  EXPECT_EQ(StrengthLines(weak), PlanStrength(MinStrengthElo).lines);
  EXPECT_FALSE(weak.timeLimitActive);  // the clock is left as it was

  // "go nodes" below the budget keeps its count; MultiPV above the
  // rating's lines keeps its lines.
  SearchLimits fewer{64, 0, false};
  fewer.strengthElo = MinStrengthElo;
  fewer.nodeLimit = 10;
  fewer.multiPv = 9;
  LimitForStrength(fewer);
  EXPECT_EQ(fewer.nodeLimit, 10u);
  EXPECT_EQ(StrengthLines(fewer), 9);
}

TEST(ChooseLine, NoiseChoosesAmongCloseLinesAndNeverFarBehind) {
  const std::int32_t close[] = {30, 25, 20, 15};
  const std::int32_t oneWins[] = {900, 20, 10, 0};
  const std::int32_t mateFirst[] = {9995, 2900, 2800, 2700};
  const int noise = PlanStrength(MinStrengthElo).noiseCp;
  std::set<int> chosen;
  for (std::uint64_t seed = 0; seed < 2000; ++seed) {
    const int line = ChooseLine(close, 4, noise, seed);
    ASSERT_GE(line, 0);
    ASSERT_LT(line, 4);
    chosen.insert(line);
    EXPECT_EQ(ChooseLine(oneWins, 4, 30, seed), 0) << seed;
    EXPECT_EQ(ChooseLine(close, 4, 0, seed), 0);
    EXPECT_EQ(ChooseLine(close, 1, noise, seed), 0);
  }
  EXPECT_EQ(chosen.size(), 4u);
  int mates = 0;
  for (std::uint64_t seed = 0; seed < 2000; ++seed)
    mates += ChooseLine(mateFirst, 4, noise, seed) == 0;
  EXPECT_EQ(mates, 2000);
}

}  // namespace
}  // namespace quendle::test
