#include "search/time_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quendle {
namespace {

std::vector<Clock> Clocks() {
  std::vector<Clock> clocks;
  const long long times[] = {
      1, 5, 10, 11, 30, 60, 100, 250, 1000, 10000, 60000, 900000, 2147483647};
  const long long increments[] = {0, 10, 100, 600, 5000};
  const int movesToGo[] = {0, 1, 2, 5, 40, 200};
  const int overheads[] = {0, 10, 100, 5000};
  for (long long time : times) {
    for (long long inc : increments) {
      for (int mtg : movesToGo) {
        for (int overhead : overheads) clocks.push_back({time, inc, mtg, overhead});
      }
    }
  }
  return clocks;
}

long long Safe(const Clock& c) { return c.timeMs - c.overheadMs; }

// Whatever the clock: both times at least the shortest search, the optimum
// within the maximum, and the maximum inside the time left less the
// overhead and the reserve against stalls.
TEST(TimeManager, NeverPlansPastTheTimeLeftLessTheOverhead) {
  for (const Clock& c : Clocks()) {
    SCOPED_TRACE(testing::Message() << "time " << c.timeMs << " inc " << c.incrementMs << " mtg "
                                    << c.movesToGo << " overhead " << c.overheadMs);
    const ClockPlan plan = PlanClock(c);
    EXPECT_GE(plan.optimumMs, 1);
    EXPECT_LE(plan.optimumMs, plan.maximumMs);
    const long long safe = Safe(c);
    const long long reserve = safe / 4 < StallReserveMs ? safe / 4 : StallReserveMs;
    if (safe - reserve > 1) {
      EXPECT_LE(plan.maximumMs, safe - reserve);
    } else {
      EXPECT_EQ(plan.maximumMs, 1);  // nothing to share: the shortest search
    }
  }
}

// Spending the whole maximum on every move, and losing half the overhead to
// the pipe each time (the overhead is what the pipe may take at most), never
// runs a clock out, from any start; once the clock has the room, every move
// also leaves the stall reserve on it.
TEST(TimeManager, AGameAtTheMaximumEveryMoveKeepsTimeOnTheClock) {
  struct Control {
    long long timeMs, incrementMs;
    int movesPerControl;  // 0: sudden death
  };
  const Control controls[] = {{1000, 10, 0},
                              {10000, 100, 0},
                              {60000, 600, 0},
                              {60000, 0, 40},
                              {900000, 0, 40},
                              {3000, 0, 0},
                              {100, 10, 0},
                              {2000, 0, 1}};
  for (const Control& control : controls) {
    for (int overhead : {10, 50}) {
      // A clock whose increment the pipe eats up cannot last in any case.
      if (control.movesPerControl == 0 && control.incrementMs <= overhead / 2) continue;
      SCOPED_TRACE(testing::Message() << control.timeMs << "+" << control.incrementMs << " per "
                                      << control.movesPerControl << ", overhead " << overhead);
      long long clock = control.timeMs;
      for (int move = 0; move < 300; ++move) {
        const int toGo = control.movesPerControl > 0
                             ? control.movesPerControl - move % control.movesPerControl
                             : 0;
        const ClockPlan plan = PlanClock({clock, control.incrementMs, toGo, overhead});
        if (clock >= overhead + 4 * StallReserveMs) {
          ASSERT_GE(clock - plan.maximumMs - overhead, StallReserveMs) << "move " << move;
        }
        clock -= plan.maximumMs + overhead / 2;
        ASSERT_GT(clock, 0) << "move " << move;
        clock += control.incrementMs;
        if (control.movesPerControl > 0 && toGo == 1) clock += control.timeMs;
      }
    }
  }
}

TEST(TimeManager, SharesTheClockOutOverTheMovesToCome) {
  // 40 moves in 15 minutes: a fortieth of the clock on average, the old
  // 5.5 s cap gone.
  const ClockPlan control = PlanClock({900000, 0, 40, 10});
  EXPECT_GT(control.optimumMs, 5500);
  EXPECT_LT(control.optimumMs, 900000 / 40);
  EXPECT_GT(control.maximumMs, 900000 / 40);
  // The last move before the control takes a share of what is left, more
  // than a regular move's, but not all of it.
  const ClockPlan last = PlanClock({10000, 0, 1, 10});
  EXPECT_GT(last.optimumMs, 10000 / 10);
  EXPECT_LT(last.optimumMs, 10000 / 4);
  EXPECT_LT(last.maximumMs, 10000 * 2 / 3);
  // An increment raises both; a shorter clock lowers both.
  const ClockPlan plain = PlanClock({60000, 0, 0, 10});
  const ClockPlan withIncrement = PlanClock({60000, 600, 0, 10});
  const ClockPlan shorter = PlanClock({20000, 0, 0, 10});
  EXPECT_GT(withIncrement.optimumMs, plain.optimumMs);
  EXPECT_GT(withIncrement.maximumMs, plain.maximumMs);
  EXPECT_LT(shorter.optimumMs, plain.optimumMs);
  EXPECT_LT(shorter.maximumMs, plain.maximumMs);
  // A clock low against its increment still gives a move several
  // increments: the increments to come pay for the moves after it.
  EXPECT_GT(PlanClock({16600, 600, 0, 10}).maximumMs, 2000);
  // A larger overhead leaves less for the move.
  EXPECT_LT(PlanClock({60000, 0, 0, 1000}).maximumMs, plain.maximumMs);
}

// A repeating control ("40 moves in 60 s" and the like), each move ending
// at twice its optimum (an iteration runs past it) or at its maximum, half
// the overhead lost to the pipe: the clock reaches every control with a
// reserve of at least 5 % of a period and at most a quarter, and from the
// second period on the moves use nearly all of each period.
TEST(TimeManager, ARepeatingControlReachesEachControlWithAReserve) {
  struct Control {
    long long periodMs;
    int moves;
  };
  const Control controls[] = {{60000, 40}, {6000, 40}, {3000, 40}, {900000, 40}, {10000, 20}};
  for (const Control& control : controls) {
    for (int overhead : {10, 50}) {
      SCOPED_TRACE(testing::Message()
                   << control.moves << "/" << control.periodMs << ", overhead " << overhead);
      long long clock = control.periodMs;
      long long usedInPeriod = 0;
      for (int move = 0; move < 4 * control.moves; ++move) {
        const int toGo = control.moves - move % control.moves;
        const ClockPlan plan = PlanClock({clock, 0, toGo, overhead});
        const long long used = std::min<long long>(2LL * plan.optimumMs, plan.maximumMs);
        clock -= used + overhead / 2;
        usedInPeriod += used + overhead / 2;
        if (toGo > 1) continue;
        EXPECT_GE(clock, control.periodMs / 20) << "move " << move;
        EXPECT_LE(clock, control.periodMs / 4) << "move " << move;
        if (move >= control.moves) {
          EXPECT_GE(usedInPeriod, control.periodMs * 9 / 10) << "move " << move;
        }
        clock += control.periodMs;
        usedInPeriod = 0;
      }
    }
  }
}

// At the bottom of a clock the plan leaves the reserve alone: with 1 s +
// 10 ms down to 60 ms, a move gets a few milliseconds, and the increment
// builds the clock up again.
TEST(TimeManager, ALowClockKeepsItsReserve) {
  const ClockPlan low = PlanClock({60, 10, 0, 10});
  EXPECT_LE(low.maximumMs + 10, 60 - 12);
  EXPECT_LE(low.optimumMs, 5);
  EXPECT_EQ(PlanClock({10, 10, 0, 10}).maximumMs, 1);
  EXPECT_EQ(PlanClock({1, 0, 1, 0}).maximumMs, 1);
}

}  // namespace
}  // namespace quendle
