// The "go" words of standard UCI ("--strict") and the move overhead, as
// limits; the words both protocols share give the same limits in both.
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/fen.h"
#include "engine/go_limits.h"

namespace quendle {
namespace {

struct StrictGoCase {
  const char* line;
  int overheadMs;
  SearchLimits expected;  // depth, move time, active, nodes, mate, until stop, pondering
};

void PrintTo(const StrictGoCase& c, std::ostream* os) {
  *os << '"' << c.line << "\" overhead " << c.overheadMs;
}

class StrictGoLimits : public ::testing::TestWithParam<StrictGoCase> {};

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

INSTANTIATE_TEST_SUITE_P(
    Words, StrictGoLimits,
    ::testing::Values(
        StrictGoCase{"go infinite", 10, {12, 0, 0, 0, 0, true, false}},
        StrictGoCase{"go infinite depth 5", 10, {5, 0, 0, 0, 0, true, false}},
        StrictGoCase{"go infinite wtime 60000 btime 60000", 10, {12, 0, 0, 0, 0, true, false}},
        StrictGoCase{"go infinite movetime 1000", 10, {12, 0, 0, 0, 0, true, false}},
        StrictGoCase{"go nodes 1000", 10, {12, 0, 0, 1000, 0, false, false}},
        StrictGoCase{"go nodes 1000 depth 3", 10, {3, 0, 0, 1000, 0, false, false}},
        StrictGoCase{"go nodes 1000 movetime 500", 10, {12, 500, 1, 1000, 0, false, false}},
        StrictGoCase{"go nodes 0", 10, {6, 5500, 1, 0, 0, false, false}},
        StrictGoCase{"go nodes -5", 10, {6, 5500, 1, 0, 0, false, false}},
        StrictGoCase{"go nodes", 10, {6, 5500, 1, 0, 0, false, false}},
        StrictGoCase{"go mate 3", 10, {12, 0, 0, 0, 3, false, false}},
        StrictGoCase{"go mate 2 wtime 60000 btime 60000", 0, {12, 2000, 1, 0, 2, false, false}},
        StrictGoCase{"go infinite nodes 500", 10, {12, 0, 0, 500, 0, true, false}},
        // The clock less the overhead; a clock with time left keeps 1 ms.
        StrictGoCase{"go wtime 60000 btime 60000", 0, {12, 2000, 1}},
        StrictGoCase{"go wtime 60000 btime 60000", 10, {12, 1999, 1}},
        StrictGoCase{"go wtime 5100 btime 5100 movestogo 1", 5000, {12, 90, 1}},
        StrictGoCase{"go wtime 5100 btime 5100 movestogo 1", 10, {12, 5080, 1}},
        StrictGoCase{"go wtime 5 btime 5", 10, {12, 20, 1}},
        StrictGoCase{"go wtime 0 btime 0", 10, {6, 5500, 1}},
        StrictGoCase{"go movetime 1000", 5000, {12, 1000, 1}},
        // Pondering holds the clock back until ponderhit.
        StrictGoCase{"go ponder wtime 60000 btime 60000", 10, {12, 1999, 0, 0, 0, true, true}},
        StrictGoCase{"go ponder depth 4", 10, {4, 0, 0, 0, 0, true, true}},
        StrictGoCase{"go ponder", 10, {6, 5500, 0, 0, 0, true, true}}));

// The words both protocols know, without an overhead, read the same.
TEST(StrictGoLimits, SharedWordsReadAsInTheDefaultProtocol) {
  const char* lines[] = {"go",
                         "go depth 5",
                         "go depth 20",
                         "go depth 0",
                         "go movetime 9000",
                         "go depth 4 movetime 3000",
                         "go wtime 60000 btime 60000 winc 1000 binc 2000",
                         "go wtime 1000 btime 1000 movestogo 1",
                         "go wtime 60000 btime 60000 depth 5",
                         "go btime 60000",
                         "go depth",
                         "go   depth    4  ponderx",
                         "go wtime 99999999999999999999 btime 1"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const SearchLimits plain = ParseGoLimits(line, true);
    const SearchLimits strict = ParseStrictGoLimits(line, StartPosition, 0);
    EXPECT_EQ(strict.depthLimit, plain.depthLimit);
    EXPECT_EQ(strict.moveTimeMs, plain.moveTimeMs);
    EXPECT_EQ(strict.timeLimitActive, plain.timeLimitActive);
  }
}

TEST(StrictGoLimits, TheClockOfTheSideToMove) {
  const Board black = ParseFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  const SearchLimits got = ParseStrictGoLimits("go wtime 60000 btime 30010", black, 10);
  EXPECT_EQ(got.moveTimeMs, 1000);
}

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

TEST(PonderHit, BringsInTheClockOfTheGoFromNow) {
  SearchLimits limits = ParseStrictGoLimits("go ponder wtime 60000 btime 60000", StartPosition, 0);
  PonderHit(limits, 300);
  EXPECT_FALSE(limits.pondering);
  EXPECT_FALSE(limits.untilStop);
  EXPECT_TRUE(limits.timeLimitActive);
  EXPECT_EQ(limits.moveTimeMs, 2300);  // the 2000 ms budget counts from the ponderhit
  // A second ponderhit changes nothing.
  PonderHit(limits, 900);
  EXPECT_EQ(limits.moveTimeMs, 2300);
}

TEST(PonderHit, WithoutAClockOnlyTheDepthRemains) {
  SearchLimits limits = ParseStrictGoLimits("go ponder depth 4", StartPosition, 0);
  PonderHit(limits, 300);
  EXPECT_FALSE(limits.untilStop);
  EXPECT_FALSE(limits.timeLimitActive);
  EXPECT_EQ(limits.depthLimit, 4);
}

TEST(PonderHit, LeavesASearchThatIsNotPonderingAlone) {
  SearchLimits limits = ParseStrictGoLimits("go infinite", StartPosition, 0);
  PonderHit(limits, 300);
  EXPECT_TRUE(limits.untilStop);
  EXPECT_FALSE(limits.timeLimitActive);
}

}  // namespace
}  // namespace quendle
