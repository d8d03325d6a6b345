// Time limits and the clock check of the search state.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/platform.h"
#include "search/limits.h"
#include "search/search_state.h"

namespace quendle {
namespace {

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

TEST(TimeIsUp, OnlyStrictlyAfterTheMoveTimeCountedInMicroseconds) {
  constexpr std::uint64_t Start = 50'000'000;  // microseconds
  const SearchLimits active{12, 1000, true};
  EXPECT_FALSE(TimeIsUp(active, Start + 999'999, Start));
  EXPECT_FALSE(TimeIsUp(active, Start + 1'000'000, Start));
  EXPECT_TRUE(TimeIsUp(active, Start + 1'000'001, Start));
  // A clock read before the start (never on a monotonic clock) is no time.
  EXPECT_FALSE(TimeIsUp(active, Start - 5'000'000, Start));
  const SearchLimits oneMs{12, 1, true};
  EXPECT_FALSE(TimeIsUp(oneMs, Start + 1000, Start));
  EXPECT_TRUE(TimeIsUp(oneMs, Start + 1001, Start));
  const SearchLimits inactive{12, 1000, false};
  EXPECT_FALSE(TimeIsUp(inactive, Start + 1'000'001, Start));
  EXPECT_FALSE(TimeIsUp(inactive, ~std::uint64_t{0}, 0));
}

class CheckTimeTest : public ::testing::Test {
 protected:
  std::unique_ptr<SearchState> state_ = std::make_unique<SearchState>();
};

TEST_F(CheckTimeTest, StopsOnceTheBudgetIsSpent) {
  state_->limits = {12, 1000, true};
  StartClock(*state_);
  CheckTime(*state_);
  EXPECT_FALSE(state_->stop);
  state_->startUs = MonotonicUs() - 1'000'001;
  CheckTime(*state_);
  EXPECT_TRUE(state_->stop);
}

TEST_F(CheckTimeTest, InactiveLimitNeverStops) {
  state_->limits = {5, 0, false};
  state_->startUs = 0;
  CheckTime(*state_);
  EXPECT_FALSE(state_->stop);
}

TEST_F(CheckTimeTest, RegularChecksSeeASpentBudgetWithinEightSteps) {
  state_->limits = {12, 1000, true};
  state_->startUs = MonotonicUs() - 2'000'000;
  for (int step = 0; step < 8; ++step) CheckTimeRegularly(*state_);
  EXPECT_TRUE(state_->stop);
}

TEST_F(CheckTimeTest, StartNotesOneMomentInMillisecondsAndMicroseconds) {
  const std::uint64_t before = MonotonicUs();
  StartClock(*state_);
  const std::uint64_t after = MonotonicUs();
  EXPECT_GE(state_->startUs, before);
  EXPECT_LE(state_->startUs, after);
  EXPECT_EQ(state_->startMs, static_cast<double>(state_->startUs / 1000));
}

TEST_F(CheckTimeTest, LeavesAStopFlagThatIsAlreadySet) {
  state_->limits = {5, 0, false};
  state_->stop = true;
  CheckTime(*state_);
  EXPECT_TRUE(state_->stop);
}

}  // namespace
}  // namespace quendle
