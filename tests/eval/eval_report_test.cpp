// The 48-line report and the score that "boardscore" prints, over real pipes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quendle::test {
namespace {

const char* const TermNames[24] = {
    "Rook Mobility",
    "Rook Attack",
    "Bishop Mobility",
    "Bishop Attack",
    "Knight Mobility",
    "Knight Attack",
    "Queen Mobility",
    "Queen Attack",
    "King Safety Penalty",
    "Center Score",
    "Coord Score",
    "Rook File Score",
    "Pawn Structure Penalty",
    "Bishop Block Penalty",
    "Bishop King Pawn Block Penalty",
    "King-Side Bishop Trap Penalty",
    "Bishop Pair Bonus",
    "King Development Score",
    "Castled Shield Penalty",
    "Central Pawn Opening Score",
    "No Central Pawn Penalty",
    "Early Queen Penalty",
    "Knight Edge Penalty",
    "Rook Corner Trap Penalty",
};

// The report lines and the score line of one "boardscore" on a FEN position.
// A position the move generator cannot handle (kings touching, say) gets an
// "info string" note from the position command; the board is still set up
// and the note is not part of the report.
struct BoardScoreRun {
  std::vector<std::string> report;
  std::string scoreLine;
};

BoardScoreRun BoardScoreOf(const std::string& fen) {
  const EngineRun run = RunEngine("position fen " + fen + "\nboardscore\nquit\n");
  EXPECT_EQ(run.exitCode, 0);
  BoardScoreRun result;
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("boardscore: ", 0) == 0) {
      result.scoreLine = line;
    } else if (line.rfind("info string ", 0) != 0) {
      result.report.push_back(line);
    }
  }
  return result;
}

// "White Center Score: 0" and so on, as the report prints them.
std::string Line(const char* colour, const char* term, int value) {
  return std::string(colour) + " " + term + ": " + std::to_string(value);
}

TEST(EvalReport, StartPositionByteForByte) {
  const int values[24] = {4, 0,  4, 0,  2,  0,   5, 0, 0,  0, 0,  0,
                          0, 22, 0, 16, 18, -18, 0, 0, 28, 0, 14, 0};
  std::string expected;
  for (const char* colour : {"White", "Black"}) {
    for (int row = 0; row < 24; ++row) expected += Line(colour, TermNames[row], values[row]) + "\n";
  }
  expected += "boardscore: 0\n";
  const EngineRun run = RunEngine("boardscore\nquit\n");
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.exitCode, 0);
}

TEST(EvalReport, EndgameLeavesTheOpeningAndMiddlegameTermsAtZero) {
  // Phase 2, though this board has every pattern those terms look for: a
  // castled king with shield holes, a rook shut in, bishops before the king's
  // pawn and boxed in, a knight in the corner, a centre pawn, Black's rights.
  const BoardScoreRun run = BoardScoreOf("4k3/8/8/8/3P4/4B3/4P1PP/N4BKR w k - 0 1");
  ASSERT_EQ(run.report.size(), 48u);
  const char* const zeroTerms[] = {
      "Center Score",
      "Bishop Block Penalty",
      "Bishop King Pawn Block Penalty",
      "King-Side Bishop Trap Penalty",
      "King Development Score",
      "Castled Shield Penalty",
      "Central Pawn Opening Score",
      "No Central Pawn Penalty",
      "Early Queen Penalty",
      "Knight Edge Penalty",
      "Rook Corner Trap Penalty",
  };
  for (int block = 0; block < 2; ++block) {
    const char* colour = block == 0 ? "White" : "Black";
    for (int row = 0; row < 24; ++row) {
      for (const char* term : zeroTerms) {
        if (std::string(term) == TermNames[row]) {
          EXPECT_EQ(run.report[static_cast<std::size_t>(24 * block + row)], Line(colour, term, 0));
        }
      }
    }
  }
}

TEST(EvalReport, KingsFacingEachOther) {
  const BoardScoreRun run = BoardScoreOf("8/8/8/4k3/3K4/8/8/8 w - - 0 1");
  ASSERT_EQ(run.report.size(), 48u);
  for (int block = 0; block < 2; ++block) {
    const char* colour = block == 0 ? "White" : "Black";
    for (int row = 0; row < 24; ++row) {
      const int value = row == 8 ? 10 : 0;  // King Safety Penalty
      EXPECT_EQ(run.report[static_cast<std::size_t>(24 * block + row)],
                Line(colour, TermNames[row], value));
    }
  }
  EXPECT_EQ(run.scoreLine, "boardscore: 0");
}

// The score follows the side to move; the report does not.
TEST(EvalReport, SameReportFromEitherSide) {
  const std::string placement = "r1bqk2r/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQK2R";
  const BoardScoreRun white = BoardScoreOf(placement + " w KQkq - 4 6");
  const BoardScoreRun black = BoardScoreOf(placement + " b KQkq - 4 6");
  ASSERT_EQ(white.report.size(), 48u);
  EXPECT_EQ(white.report, black.report);
  const int whiteScore = std::stoi(white.scoreLine.substr(12));
  const int blackScore = std::stoi(black.scoreLine.substr(12));
  EXPECT_NE(whiteScore, 0);
  EXPECT_EQ(whiteScore, -blackScore);
}

}  // namespace
}  // namespace quendle::test
