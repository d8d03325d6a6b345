// The "perft" command over real pipes.
#include "engine/perft.h"

#include <gtest/gtest.h>

#include <string>

#include "support/engine_process.h"

namespace quendle::test {
namespace {

// The elapsed-time value is the one part of the output that varies.
std::string MaskElapsed(std::string out) {
  const std::string label = "elapsed time: ";
  for (std::size_t at = out.find(label); at != std::string::npos; at = out.find(label, at + 1)) {
    const std::size_t digits = at + label.size();
    std::size_t end = digits;
    while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
    if (end > digits) out.replace(digits, end - digits, "T");
  }
  return out;
}

const char* const StartMoves[20] = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3",
                                    "d2d4", "e2e3", "e2e4", "f2f3", "f2f4", "g2g3", "g2g4",
                                    "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};

TEST(PerftCommand, DepthOneListsTheRootMovesWithoutCounts) {
  std::string expected;
  for (const char* move : StartMoves) expected += std::string(move) + "\r\n";
  expected += "1=20\nelapsed time: T ms\n";
  EXPECT_EQ(MaskElapsed(RunEngine("perft 1\nquit\n").out), expected);
}

TEST(PerftCommand, DepthTwoCountsUnderEachRootMove) {
  std::string expected;
  for (const char* move : StartMoves) expected += std::string(move) + ": 20\r\n";
  expected += "2=400\nelapsed time: T ms\n";
  EXPECT_EQ(MaskElapsed(RunEngine("position startpos\nperft 2\nquit\n").out), expected);
}

TEST(PerftCommand, DepthWords) {
  struct Case {
    const char* input;
    const char* output;
  };
  const Case cases[] = {
      {"perft 0\n", "0=1\nelapsed time: T ms\n"},
      {"perft\n", ""},
      {"perft   \n", ""},
      {"perft -1\n", ""},                                // refused like a missing depth
      {"perft x\n", "0=1\nelapsed time: T ms\n"},        // not a number: depth 0
      {"perft   0   9\n", "0=1\nelapsed time: T ms\n"},  // only the first word counts
      {"perft 3x\n", "3=8902\nelapsed time: T ms\n"},
      // The whole word is read as atoi reads it: any number of leading
      // zeros, and white space other than a blank (which ends the word).
      {"perft 00000000000000000000000000000000000000003\n", "3=8902\nelapsed time: T ms\n"},
      {"perft \t3\n", "3=8902\nelapsed time: T ms\n"},
      {"perft \v+3\n", "3=8902\nelapsed time: T ms\n"},
  };
  for (const Case& c : cases) {
    std::string out = MaskElapsed(RunEngine(std::string(c.input) + "quit\n").out);
    // Keep only the total and time lines for the deeper runs.
    if (const std::size_t total = out.find("3="); total != std::string::npos)
      out = out.substr(total);
    EXPECT_EQ(out, c.output) << c.input;
  }
}

TEST(PerftCommand, LeavesThePositionAndKeyAlone) {
  const std::string before = RunEngine("position startpos moves e2e4 e7e5\nboardkey\nquit\n").out;
  const std::string after =
      RunEngine("position startpos moves e2e4 e7e5\nperft 2\nboardkey\nquit\n").out;
  ASSERT_GT(after.size(), before.size());
  EXPECT_EQ(after.substr(after.size() - before.size()), before);
}

TEST(PerftCommand, UnsupportedBoardGetsOneLine) {
  const std::string position = "position fen 8/8/8/8/8/8/8/K7 w - - 0 1\n";
  const std::string setUp = RunEngine(position + "quit\n").out;
  const std::string out = RunEngine(position + "perft 2\nquit\n").out;
  ASSERT_EQ(out.substr(0, setUp.size()), setUp);
  EXPECT_EQ(out.substr(setUp.size()), "info string position not supported: no black king\n");
}

}  // namespace
}  // namespace quendle::test
