// "--strict" reports a mate as the moves to it along the line it prints:
// the pv of "score mate N" ends in checkmate after 2N - 1 plies, or 2N when
// the side to move is the one mated. Each pv is played out here with the
// engine's own move generator. The positions come from games in which the
// last checks of the mate were found by the quiescence search, which once
// reported such a mate as nearer than it was and left its pv short.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "support/engine_process.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

// An iteration's line with "score mate N".
struct MateLine {
  std::string text;
  int mate = 0;
  std::vector<std::string> pv;
};

std::vector<MateLine> MateLines(const std::string& out) {
  std::vector<MateLine> lines;
  for (const std::string& text : SplitLines(out)) {
    const std::size_t score = text.find(" score mate ");
    const std::size_t pv = text.find(" pv ");
    if (!StartsWith(text, "info depth ") || score == std::string::npos) continue;
    MateLine line{text, std::stoi(text.substr(score + 12)), {}};
    if (pv != std::string::npos) {
      std::istringstream moves(text.substr(pv + 4));
      std::string move;
      while (moves >> move) line.pv.push_back(move);
    }
    lines.push_back(line);
  }
  return lines;
}

// What is wrong with the line's pv as a mate of its score: "" when it plays
// from the board to checkmate in exactly the plies the score gives.
std::string MateFault(Board board, const MateLine& line) {
  for (std::size_t i = 0; i < line.pv.size(); ++i) {
    const Move move = FindLegalMove(board, TextToMove(line.pv[i]));
    if (move == 0) return "move " + std::to_string(i + 1) + " is not legal";
    MakeMoveNoKey(board, move);
  }
  const int plies = line.mate > 0 ? 2 * line.mate - 1 : -2 * line.mate;
  if (static_cast<int>(line.pv.size()) != plies) {
    return std::to_string(line.pv.size()) + " plies for " + std::to_string(plies);
  }
  MoveList replies;
  replies.count = 0;
  GenerateMoves(board, &replies);
  if (replies.count != 0 || SideToMoveInCheck(board) == 0) return "no checkmate at its end";
  return "";
}

std::string RunStrict(const std::string& input) {
  const EngineRun run = RunEngine(input, {"--strict"});
  EXPECT_EQ(run.exitCode, 0);
  return run.out;
}

// The move generator of this process plays the pvs out.
class StrictMate : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
};

struct MateCase {
  const char* what;
  const char* fen;
  int mate;  // the last iteration's score, in moves
};

// Each of these showed a wrong "mate N", or a pv that stopped before the
// mate, at one of the depths 1 to 4.
const MateCase MateCases[] = {
    {"mate in 3, found at depth 1", "8/6pk/2q4p/7P/pp6/3r1N2/8/7K b - - 4 65", 3},
    {"mate in 2 through a quiet queen move", "8/8/4n3/8/3k3K/8/8/6q1 b - - 15 80", 2},
    {"mate in 3 through a promotion", "8/8/K4QP1/7k/P7/8/8/8 w - - 3 102", 3},
    {"mated in 2", "8/6pk/7p/7P/pp6/3r1q2/8/7K w - - 0 66", -2},
    {"mated in 1", "8/Q2k4/1R6/7r/1p1P4/4P1P1/8/6K1 b - - 6 58", -1},
    {"mate in 2, the fifty-move count at 48", "8/8/8/8/6R1/7k/5K2/8 w - - 48 95", 2},
};

TEST_F(StrictMate, EveryMateScoreIsTheDistanceAlongItsPv) {
  for (const MateCase& c : MateCases) {
    SCOPED_TRACE(c.what);
    const std::vector<MateLine> lines =
        MateLines(RunStrict("position fen " + std::string(c.fen) + "\ngo depth 8\n"));
    ASSERT_FALSE(lines.empty());
    for (const MateLine& line : lines) {
      EXPECT_EQ(MateFault(ParseFen(c.fen), line), "") << line.text;
    }
    EXPECT_EQ(lines.back().mate, c.mate) << lines.back().text;
  }
}

// The table keeps the mate from the move before, counted from the position
// that stored it; after two moves of the pv the mate is one move nearer.
TEST_F(StrictMate, TheTableKeepsTheDistanceFromMoveToMove) {
  const std::string fen = MateCases[0].fen;
  const std::string first = "position fen " + fen + "\ngo depth 8\n";
  const std::vector<MateLine> before = MateLines(RunStrict(first));
  ASSERT_FALSE(before.empty());
  ASSERT_GE(before.back().pv.size(), 2u);
  const std::string moved =
      "position fen " + fen + " moves " + before.back().pv[0] + " " + before.back().pv[1];
  const std::string out = RunStrict(first + moved + "\ngo depth 8\n");
  const std::size_t second = out.find("bestmove");
  ASSERT_NE(second, std::string::npos);
  const std::vector<MateLine> after = MateLines(out.substr(second));
  ASSERT_FALSE(after.empty());
  Board board = ParseFen(fen);
  for (std::size_t i = 0; i < 2; ++i) {
    MakeMoveNoKey(board, FindLegalMove(board, TextToMove(before.back().pv[i])));
  }
  for (const MateLine& line : after) EXPECT_EQ(MateFault(board, line), "") << line.text;
  EXPECT_EQ(after.back().mate, before.back().mate - 1);
}

// Each line of a MultiPV search that claims a mate plays it out, among
// lines where both sides mate.
TEST_F(StrictMate, MultiPvMatesOfEitherSideEndInThem) {
  const char* fen = "6k1/5p1p/4r1pQ/pP4P1/8/BP3n1R/5PKP/8 b - - 2 38";
  const std::vector<MateLine> lines = MateLines(RunStrict(
      "setoption name MultiPV value 3\nposition fen " + std::string(fen) + "\ngo depth 9\n"));
  ASSERT_FALSE(lines.empty());
  for (const MateLine& line : lines) EXPECT_EQ(MateFault(ParseFen(fen), line), "") << line.text;
}

TEST_F(StrictMate, EachMultiPvLineOfAMateEndsInIt) {
  const MateCase& c = MateCases[0];
  const std::vector<MateLine> lines = MateLines(RunStrict(
      "setoption name MultiPV value 4\nposition fen " + std::string(c.fen) + "\ngo depth 6\n"));
  ASSERT_FALSE(lines.empty());
  for (const MateLine& line : lines) EXPECT_EQ(MateFault(ParseFen(c.fen), line), "") << line.text;
}

}  // namespace
}  // namespace quendle::test
