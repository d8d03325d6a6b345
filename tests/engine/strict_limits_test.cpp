// The "go" words of standard UCI ("--strict") and the move overhead, as
// limits; the words both protocols share give the same limits in both.
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/fen.h"
#include "engine/go_limits.h"
#include "search/engine_limits.h"
#include "search/time_manager.h"

namespace quendle {
namespace {

// One row: the line, the move overhead and the limits it must give. The limits are filled by
// position, so reordering the fields of SearchLimits would change what the rows mean. A row with
// only three values leaves the others at their defaults.
struct StrictGoCase {
  const char* line;
  int overheadMs;
  SearchLimits expected;  // depth, move time, active, nodes, mate, until stop, pondering
};

// GoogleTest finds this by argument-dependent lookup and shows its text when a row fails, so it
// has to stay in the namespace of StrictGoCase.
void PrintTo(const StrictGoCase& c, std::ostream* os) {
  *os << '"' << c.line << "\" overhead " << c.overheadMs;
}

class StrictGoLimits : public ::testing::TestWithParam<StrictGoCase> {};

// No row uses searchmoves, hence the fixed check for an empty root move list. The optimum time is
// not compared here; the clock tests below do that.
TEST_P(StrictGoLimits, GiveTheirLimits) {
  const StrictGoCase& c = GetParam();
  const SearchLimits got = ParseStrictGoLimits(c.line, StartPosition, c.overheadMs);
  EXPECT_EQ(got.depthLimit, c.expected.depthLimit);
  EXPECT_EQ(got.moveTimeMs, c.expected.moveTimeMs);
  EXPECT_EQ(got.timeLimitActive, c.expected.timeLimitActive);
  EXPECT_EQ(got.nodeLimit, c.expected.nodeLimit);
  EXPECT_EQ(got.mateLimit, c.expected.mateLimit);
  EXPECT_EQ(got.untilStop, c.expected.untilStop);
  EXPECT_EQ(got.pondering, c.expected.pondering);
  EXPECT_EQ(got.rootMoves.count, 0);
}

// A node count that is missing, zero or negative gives the same fallback as a bare clock of 0:
// depth 6 and 5500 ms. With infinite, a depth or node limit is kept while clocks and move times
// are dropped. An explicit depth also sets the clock aside, and an oversized one is held to
// MaxPly.
INSTANTIATE_TEST_SUITE_P(
    Words, StrictGoLimits,
    ::testing::Values(
        StrictGoCase{"go infinite", 10, {MaxPly, 0, 0, 0, 0, true, false}},
        StrictGoCase{"go infinite depth 5", 10, {5, 0, 0, 0, 0, true, false}},
        StrictGoCase{"go infinite wtime 60000 btime 60000", 10, {MaxPly, 0, 0, 0, 0, true, false}},
        StrictGoCase{"go infinite movetime 1000", 10, {MaxPly, 0, 0, 0, 0, true, false}},
        StrictGoCase{"go nodes 1000", 10, {MaxPly, 0, 0, 1000, 0, false, false}},
        StrictGoCase{"go nodes 1000 depth 3", 10, {3, 0, 0, 1000, 0, false, false}},
        StrictGoCase{"go nodes 1000 movetime 500", 10, {MaxPly, 500, 1, 1000, 0, false, false}},
        StrictGoCase{"go nodes 0", 10, {6, 5500, 1, 0, 0, false, false}},
        StrictGoCase{"go nodes -5", 10, {6, 5500, 1, 0, 0, false, false}},
        StrictGoCase{"go nodes", 10, {6, 5500, 1, 0, 0, false, false}},
        StrictGoCase{"go mate 3", 10, {MaxPly, 0, 0, 0, 3, false, false}},
        StrictGoCase{"go infinite nodes 500", 10, {MaxPly, 0, 0, 500, 0, true, false}},
        // The caps of the default protocol do not hold.
        StrictGoCase{"go depth 20", 10, {20, 0, 0}},
        StrictGoCase{"go depth 99999999999999999999", 10, {MaxPly, 0, 0}},
        StrictGoCase{"go movetime 30000", 10, {MaxPly, 30000, 1}},
        StrictGoCase{"go depth 30 movetime 9000", 10, {30, 9000, 1}},
        // A move time is what it says, whatever the overhead.
        StrictGoCase{"go movetime 1000", 5000, {MaxPly, 1000, 1}},
        StrictGoCase{"go wtime 0 btime 0", 10, {6, 5500, 1}},
        StrictGoCase{"go wtime 60000 btime 60000 depth 5", 10, {5, 0, 0}},
        // Pondering holds the clock back until ponderhit.
        StrictGoCase{"go ponder depth 4", 10, {4, 0, 0, 0, 0, true, true}},
        StrictGoCase{"go ponder", 10, {6, 5500, 0, 0, 0, true, true}}));

// The words both protocols read alike, where no cap or clock comes in.
TEST(StrictGoLimits, SharedWordsReadAsInTheDefaultProtocol) {
  // White is to move, so a lone btime gives no usable clock. No line here leads to a clock plan,
  // which is why the optimum must stay 0 for each.
  const char* lines[] = {"go",
                         "go depth 5",
                         "go depth 0",
                         "go movetime 3000",
                         "go depth 4 movetime 3000",
                         "go wtime 60000 btime 60000 depth 5",
                         "go btime 60000",
                         "go depth",
                         "go   depth    4  ponderx"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const SearchLimits plain = ParseGoLimits(line, true);
    const SearchLimits strict = ParseStrictGoLimits(line, StartPosition, 0);
    // The protocols differ in their deepest limit, so DefaultMaxDepth on one side has to match
    // MaxPly on the other. A smaller depth, such as the 5 of "go depth 5", must be equal in both.
    EXPECT_EQ(strict.depthLimit, plain.depthLimit == DefaultMaxDepth ? MaxPly : plain.depthLimit);
    EXPECT_EQ(strict.moveTimeMs, plain.moveTimeMs);
    EXPECT_EQ(strict.timeLimitActive, plain.timeLimitActive);
    EXPECT_EQ(strict.optimumMs, 0);
  }
}

// A clock goes to the time manager, with the move overhead; the search may
// then go as deep as the engine goes.
TEST(StrictGoLimits, AClockIsPlannedByTheTimeManager) {
  struct Case {
    const char* line;
    int overheadMs;
    Clock clock;
  };
  // Each clock lists time left, increment, moves to go and overhead, taken from White's words:
  // with winc 600 and binc 100 the increment is 600. Unlike depth, mate does not set the clock
  // aside. A time too large for a 32-bit int is held to 2147483647.
  const Case cases[] = {
      {"go wtime 60000 btime 60000", 10, {60000, 0, 0, 10}},
      {"go wtime 60000 btime 60000 winc 600 binc 100", 30, {60000, 600, 0, 30}},
      {"go wtime 900000 btime 900000 movestogo 40", 10, {900000, 0, 40, 10}},
      {"go wtime 1000 btime 1000 movestogo 1", 10, {1000, 0, 1, 10}},
      {"go wtime 5 btime 5", 10, {5, 0, 0, 10}},
      {"go mate 2 wtime 60000 btime 60000", 0, {60000, 0, 0, 0}},
      {"go wtime 99999999999999999999 btime 1", 10, {2147483647, 0, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const SearchLimits got = ParseStrictGoLimits(c.line, StartPosition, c.overheadMs);
    // The expected times come from PlanClock itself, so retuning the time manager does not break
    // this test; only the wiring is checked, with the maximum as move time and the optimum beside
    // it.
    const ClockPlan plan = PlanClock(c.clock);
    EXPECT_EQ(got.depthLimit, MaxPly);
    EXPECT_TRUE(got.timeLimitActive);
    EXPECT_EQ(got.moveTimeMs, plan.maximumMs);
    EXPECT_EQ(got.optimumMs, plan.optimumMs);
  }
  // A ponder search keeps the plan for its ponderhit.
  const SearchLimits ponder =
      ParseStrictGoLimits("go ponder wtime 60000 btime 60000", StartPosition, 10);
  const ClockPlan plan = PlanClock({60000, 0, 0, 10});
  // While pondering the plan waits in separate fields and the limit is off, so the clock cannot
  // end the search before the ponderhit.
  EXPECT_FALSE(ponder.timeLimitActive);
  EXPECT_EQ(ponder.ponderMoveTimeMs, plan.maximumMs);
  EXPECT_EQ(ponder.ponderOptimumMs, plan.optimumMs);
}

// Both Black's time and Black's increment differ from White's, so reading either one from the
// wrong side gives the planner another clock.
TEST(StrictGoLimits, TheClockOfTheSideToMove) {
  const Board black = ParseFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  const SearchLimits got =
      ParseStrictGoLimits("go wtime 60000 btime 30000 winc 0 binc 300", black, 10);
  EXPECT_EQ(got.moveTimeMs, PlanClock({30000, 300, 0, 10}).maximumMs);
}

// The second e2e4 is dropped, the order of first mention is kept, and "depth" ends the list and is
// still read as a limit of its own.
TEST(StrictGoLimits, SearchmovesKeepsTheLegalMovesOnceUntilTheNextKeyword) {
  const SearchLimits got =
      ParseStrictGoLimits("go searchmoves e2e4 d2d4 e2e4 depth 3", StartPosition, 10);
  EXPECT_EQ(got.depthLimit, 3);
  ASSERT_EQ(got.rootMoves.count, 2);
  char text[8];
  MoveToText(got.rootMoves.moves[0], text);
  EXPECT_STREQ(text, "e2e4");
  MoveToText(got.rootMoves.moves[1], text);
  EXPECT_STREQ(text, "d2d4");
}

// PonderHit has to move the stored plan into the active fields and clear both flags; with
// untilStop left set, the search would go on waiting for a stop.
TEST(PonderHit, BringsInTheClockOfTheGoCountedFromItsStart) {
  SearchLimits limits = ParseStrictGoLimits("go ponder wtime 60000 btime 60000", StartPosition, 0);
  const ClockPlan plan = PlanClock({60000, 0, 0, 0});
  PonderHit(limits);
  EXPECT_FALSE(limits.pondering);
  EXPECT_FALSE(limits.untilStop);
  EXPECT_TRUE(limits.timeLimitActive);
  // The time spent pondering is part of the move's: both times count from
  // the "go ponder".
  EXPECT_EQ(limits.moveTimeMs, plan.maximumMs);
  EXPECT_EQ(limits.optimumMs, plan.optimumMs);
  // The arguments after the limits are the current time and the start, in microseconds, hence the
  // factor 1000 on the optimum. No time has passed in the first call; in the second exactly the
  // optimum has, which already counts as passed.
  EXPECT_FALSE(OptimumPassed(limits, 1000000, 1000000));
  EXPECT_TRUE(
      OptimumPassed(limits, 1000000 + 1000ULL * static_cast<unsigned>(plan.optimumMs), 1000000));
  // A second ponderhit changes nothing.
  limits.moveTimeMs = 7;
  // The 7 is a marker: if the second call copied the stored plan again, it would be overwritten.
  PonderHit(limits);
  EXPECT_EQ(limits.moveTimeMs, 7);
}

// There is no plan to bring in, so the time limit has to stay off and the search ends at depth 4.
TEST(PonderHit, WithoutAClockOnlyTheDepthRemains) {
  SearchLimits limits = ParseStrictGoLimits("go ponder depth 4", StartPosition, 0);
  PonderHit(limits);
  EXPECT_FALSE(limits.untilStop);
  EXPECT_FALSE(limits.timeLimitActive);
  EXPECT_EQ(limits.depthLimit, 4);
}

// An infinite search also has untilStop set, so PonderHit must go by the pondering flag; clearing
// untilStop here would let the search end without a stop.
TEST(PonderHit, LeavesASearchThatIsNotPonderingAlone) {
  SearchLimits limits = ParseStrictGoLimits("go infinite", StartPosition, 0);
  PonderHit(limits);
  EXPECT_TRUE(limits.untilStop);
  EXPECT_FALSE(limits.timeLimitActive);
}

}  // namespace
}  // namespace quendle
