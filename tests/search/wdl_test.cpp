// The chances a score gives: per mille, summing to 1000, even at a level
// score, rising with the score, and certain at a mate.
#include "search/wdl.h"

#include <gtest/gtest.h>

#include "search/engine_limits.h"

namespace quendle::test {
namespace {

// The score climbs in steps of 25 and each result is held against the one before it, starting from
// the chances at -4000. Equal neighbours pass, since whole per mille values can stay the same over
// a step; only a falling win or a rising loss fails.
TEST(Wdl, ChancesSumToAThousandAndRiseWithTheScore) {
  for (int move : {1, 10, 40, 80, 120, 500}) {
    Wdl before = WdlOfScore(-4000, move);
    for (int score = -3000; score <= 3000; score += 25) {
      SCOPED_TRACE(testing::Message() << "move " << move << " score " << score);
      const Wdl wdl = WdlOfScore(score, move);
      EXPECT_EQ(wdl.win + wdl.draw + wdl.loss, 1000);
      EXPECT_GE(wdl.win, 0);
      EXPECT_GE(wdl.draw, 0);
      EXPECT_GE(wdl.loss, 0);
      EXPECT_GE(wdl.win, before.win);
      EXPECT_LE(wdl.loss, before.loss);
      const Wdl mirrored = WdlOfScore(-score, move);
      // One side's win is the other's loss at the negated score. One per mille of difference is
      // allowed, so a win of 613 may face a mirrored loss of 612 to 614.
      EXPECT_NEAR(wdl.win, mirrored.loss, 1);
      before = wdl;
    }
    const Wdl level = WdlOfScore(0, move);
    EXPECT_EQ(level.win, level.loss);
    EXPECT_GT(level.draw, 0);
    EXPECT_GT(WdlOfScore(2000, move).win, 900);
  }
}

TEST(Wdl, MatesAreCertain) {
  struct Case {
    std::int32_t score;
    int win, draw, loss;
  };
  // Both ends of the winning range are tried, since the longest mate must be as certain as the
  // shortest.
  for (const Case& c : {Case{MateScore - 1, 1000, 0, 0},
                        Case{MateScore - LongestMate, 1000, 0, 0},
                        Case{1 - MateScore, 0, 0, 1000},
                        Case{-MateScore, 0, 0, 1000}}) {
    const Wdl wdl = WdlOfScore(c.score, 30);
    EXPECT_EQ(wdl.win, c.win) << c.score;
    EXPECT_EQ(wdl.draw, c.draw) << c.score;
    EXPECT_EQ(wdl.loss, c.loss) << c.score;
  }
}

}  // namespace
}  // namespace quendle::test
