// Time limits and the clock check of the search state.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/platform.h"
#include "search/limits.h"
#include "search/search_state.h"

namespace quendle {
namespace {

// The last case exceeds the 32-bit range and must stop at INT32_MAX, not wrap.
TEST(ElapsedMs, IsTheAbsoluteDifferenceTruncated) {
  struct Case {
    double a, b;
    std::int32_t expected;
  };
  for (const Case& c : {Case{1000.0, 0.0, 1000},
                        Case{0.0, 1000.0, 1000},
                        Case{1000.9, 0.0, 1000},
                        Case{0.0, 1000.9, 1000},
                        Case{5.0, 5.0, 0},
                        Case{0.0, 0.99, 0},
                        Case{1e12, 0.0, INT32_MAX}}) {
    EXPECT_EQ(ElapsedMs(c.a, c.b), c.expected) << c.a << " " << c.b;
  }
}

// With a move time of 1000 and a start of 50000, exactly 1000 ms is still in time and 1001 is not.
// At 50999 only 999 have passed. An inactive limit ignores the clock however late it is.
TEST(TimeIsUp, OnlyStrictlyAfterTheMoveTime) {
  const SearchLimits active{12, 1000, true};
  EXPECT_FALSE(TimeIsUp(active, 51000.0, 50000.0));
  EXPECT_TRUE(TimeIsUp(active, 51001.0, 50000.0));
  EXPECT_FALSE(TimeIsUp(active, 50999.0, 50000.0));
  const SearchLimits inactive{12, 1000, false};
  EXPECT_FALSE(TimeIsUp(inactive, 51001.0, 50000.0));
  EXPECT_FALSE(TimeIsUp(inactive, 1e15, 0.0));
}

class CheckTimeTest : public ::testing::Test {
 protected:
  static double Now() { return static_cast<double>(MonotonicMs()); }
  std::unique_ptr<SearchState> state_ = std::make_unique<SearchState>();
};

TEST_F(CheckTimeTest, StopsOnceTheBudgetIsSpent) {
  state_->limits = {12, 1000, true};
  state_->startMs = Now();
  CheckTime(*state_);
  EXPECT_FALSE(state_->stop);
  // Moving the start back 1001 ms spends the budget without waiting.
  state_->startMs = Now() - 1001;
  CheckTime(*state_);
  EXPECT_TRUE(state_->stop);
}

TEST_F(CheckTimeTest, InactiveLimitNeverStops) {
  state_->limits = {5, 0, false};
  // The budget is 0 and long overspent, so only the inactive flag keeps the search going.
  state_->startMs = Now() - 1e9;
  CheckTime(*state_);
  EXPECT_FALSE(state_->stop);
}

// CheckTime may raise the flag but not clear it. The limit is inactive, so the flag seen
// afterwards is the one set here.
TEST_F(CheckTimeTest, LeavesAStopFlagThatIsAlreadySet) {
  state_->limits = {5, 0, false};
  state_->stop = true;
  CheckTime(*state_);
  EXPECT_TRUE(state_->stop);
}

}  // namespace
}  // namespace quendle
