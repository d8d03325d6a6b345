#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/go_limits.h"

namespace quendle {
namespace {

struct GoCase {
  const char* line;
  bool whiteToMove;
  SearchLimits expected;
};

void PrintTo(const GoCase& c, std::ostream* os) {
  *os << '"' << c.line << (c.whiteToMove ? "\" white" : "\" black");
}

class GoLimitsTable : public ::testing::TestWithParam<GoCase> {};

TEST_P(GoLimitsTable, GivesDepthMoveTimeAndActiveFlag) {
  const GoCase& c = GetParam();
  const SearchLimits got = ParseGoLimits(c.line, c.whiteToMove);
  EXPECT_EQ(got.depthLimit, c.expected.depthLimit);
  EXPECT_EQ(got.moveTimeMs, c.expected.moveTimeMs);
  EXPECT_EQ(got.timeLimitActive, c.expected.timeLimitActive);
}

constexpr bool White = true;
constexpr bool Black = false;

// One case of every kind of limit "go" takes, and of their combinations.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfLimit, GoLimitsTable,
    ::testing::Values(
        GoCase{"go", White, {6, 5500, 1}}, GoCase{"go depth 5", White, {5, 0, 0}},
        GoCase{"go depth 20", White, {12, 0, 0}}, GoCase{"go depth 0", White, {6, 5500, 1}},
        GoCase{"go movetime 1000", White, {12, 1000, 1}},
        GoCase{"go movetime 9000", White, {12, 5500, 1}},
        GoCase{"go depth 4 movetime 3000", White, {4, 3000, 1}},
        GoCase{"go wtime 60000 btime 60000", White, {12, 2000, 1}},
        GoCase{"go wtime 60000 btime 30000", Black, {12, 1000, 1}},
        GoCase{"go wtime 60000 btime 60000 winc 1000 binc 2000", White, {12, 2800, 1}},
        GoCase{"go wtime 60000 btime 60000 winc 1000 binc 2000", Black, {12, 3600, 1}},
        GoCase{"go wtime 1000 btime 1000 movestogo 1", White, {12, 990, 1}},
        GoCase{"go wtime 100 btime 100", White, {12, 20, 1}},
        GoCase{"go wtime 5 btime 5", White, {12, 20, 1}},
        GoCase{"go wtime 600000 btime 600000 movestogo 40", White, {12, 5500, 1}},
        GoCase{"go wtime 60000 btime 60000 depth 5", White, {5, 0, 0}},
        GoCase{"go wtime 60000 movetime 2000", White, {12, 2000, 1}},
        GoCase{"go btime 60000", White, {6, 5500, 1}},
        GoCase{"go wtime 0 btime 0", White, {6, 5500, 1}},
        GoCase{"go infinite", White, {6, 5500, 1}}));

// The rules behind the table, at their edges.
INSTANTIATE_TEST_SUITE_P(
    Rules, GoLimitsTable,
    ::testing::Values(
        // An empty line has no first token: the plain defaults, uncapped.
        GoCase{"", White, {6, 10000, 1}}, GoCase{"   ", White, {6, 10000, 1}},
        // Keywords are exact; a missing or non-numeric value changes nothing.
        GoCase{"go DEPTH 5", White, {6, 5500, 1}}, GoCase{"go depth", White, {6, 5500, 1}},
        GoCase{"go depth x", White, {6, 5500, 1}}, GoCase{"go depth -3", White, {6, 5500, 1}},
        GoCase{"go movetime -1", White, {6, 5500, 1}},
        // A number is read as far as its digits go, with a sign.
        GoCase{"go depth 7abc", White, {7, 0, 0}}, GoCase{"go depth +7", White, {7, 0, 0}},
        GoCase{"go depth 12", White, {12, 0, 0}}, GoCase{"go depth 13", White, {12, 0, 0}},
        GoCase{"go movetime 5500", White, {12, 5500, 1}},
        GoCase{"go movetime 5501", White, {12, 5500, 1}},
        // The value token is used up even when refused: "depth" here is a value.
        GoCase{"go movetime depth 5", White, {6, 5500, 1}},
        GoCase{"go depth 0 5", White, {6, 5500, 1}},
        // The later accepted value wins; a refused one keeps the earlier.
        GoCase{"go depth 3 depth 8", White, {8, 0, 0}},
        GoCase{"go depth 3 depth 0", White, {3, 0, 0}},
        // Extra blanks between words do not matter; unknown words are skipped.
        GoCase{"go   depth    4  ponder", White, {4, 0, 0}},
        // Only the clock of the side to move counts.
        GoCase{"go wtime 60000", Black, {6, 5500, 1}},
        GoCase{"go btime 30000", Black, {12, 1000, 1}},
        // An increment alone is no clock for the side to move.
        GoCase{"go winc 1000", White, {6, 5500, 1}},
        // Budget never reaches the whole remaining time: time - 10 at most,
        // but never under 20.
        GoCase{"go wtime 30 winc 100", White, {12, 20, 1}},
        GoCase{"go wtime 200 winc 1000", White, {12, 190, 1}},
        GoCase{"go wtime 600000 winc 10000", White, {12, 5500, 1}},
        // movestogo 0 is refused: the default of 30 moves stays.
        GoCase{"go wtime 60000 movestogo 0", White, {12, 2000, 1}},
        GoCase{"go wtime 60000 movestogo 2", White, {12, 5500, 1}},
        // Depth with a clock: the depth alone governs.
        GoCase{"go depth 9 wtime 5", White, {9, 0, 0}},
        // Depth with a clock that has no time left: the plain depth rule.
        GoCase{"go depth 9 wtime 0", White, {9, 0, 0}}));

// Values beyond the int range are clamped while reading, never overflowed.
INSTANTIATE_TEST_SUITE_P(
    HugeNumbers, GoLimitsTable,
    ::testing::Values(
        GoCase{"go depth 99999999999999999999", White, {12, 0, 0}},
        GoCase{"go depth -99999999999999999999", White, {6, 5500, 1}},
        GoCase{"go movetime 2147483648", White, {12, 5500, 1}},
        GoCase{"go wtime 2147483647 winc 2147483647", White, {12, 5500, 1}},
        GoCase{"go wtime 99999999999999999999 movestogo 99999999999999999999", White, {12, 20, 1}},
        GoCase{"go wtime 1000 winc 99999999999999999999", White, {12, 990, 1}}));

TEST(GoLimits, ReadsOnlyTheFirst4095Characters) {
  // "depth 5" placed so that it ends exactly at character 4095 counts, one
  // character later it is cut to "depth " with no value.
  for (const auto& [padding, expectedDepth] :
       {std::pair{4095 - 3 - 7, 5}, std::pair{4095 - 3 - 6, 6}}) {
    std::string line = "go " + std::string(static_cast<std::size_t>(padding), ' ') + "depth 5";
    EXPECT_EQ(ParseGoLimits(line.c_str(), true).depthLimit, expectedDepth) << "padding " << padding;
  }
  std::string huge = "go" + std::string(100000, 'x') + " depth 3";
  EXPECT_EQ(ParseGoLimits(huge.c_str(), true).depthLimit, 6);
}

TEST(GoLimits, NullLineGivesDefaults) {
  const SearchLimits got = ParseGoLimits(nullptr, true);
  EXPECT_EQ(got.depthLimit, 6);
  EXPECT_EQ(got.moveTimeMs, 10000);
  EXPECT_TRUE(got.timeLimitActive);
}

}  // namespace
}  // namespace quendle
