// The line shown with a mate score: completed, or mended at its end, so
// that it reaches the mate at the distance reported.
#include "search/mate_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/game.h"
#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"
#include "platform/platform.h"

namespace quendle {
namespace {

// Black mates in 3: c6f3 h1g1 d3d1 g1h2 d1h1, or c6f3 h1h2 d3d2 h2g1 f3d1.
const char* const MateInThree = "8/6pk/2q4p/7P/pp6/3r1N2/8/7K b - - 4 65";
// The same mate one move on, with White to move and mated in 2.
const char* const MatedInTwo = "8/6pk/7p/7P/pp6/3r1q2/8/7K w - - 0 66";

struct MateLineCase {
  const char* what;
  const char* fen;
  const char* line;
  int plies;  // the search's distance
  bool rootMates;
  int shown;  // what CompleteMateLine returns
  int kept;   // the line's first moves that must stay as they were
};

const MateLineCase Cases[] = {
    {"a line that ends in its mate stays", MateInThree, "c6f3 h1g1 d3d1 g1h2 d1h1", 5, true, 5, 5},
    {"a line that stops short is completed", MateInThree, "c6f3 h1g1", 5, true, 5, 2},
    {"a last move that misses the mate is replaced",
     MateInThree,
     "c6f3 h1g1 d3d1 g1h2 d1d2",
     5,
     true,
     5,
     4},
    {"a line that ends in another mate keeps it",
     MateInThree,
     "c6f3 h1h2 d3d2 h2g1 f3d1",
     7,
     true,
     5,
     5},
    {"a distance the line does not hold gives the line's", MateInThree, "c6f3 h1g1", 7, true, 5, 2},
    {"a distance of the other side's parity gives the line's",
     MateInThree,
     "c6f3 h1h2",
     6,
     true,
     5,
     2},
    {"a slower line is followed, not replaced", MateInThree, "a4a3 h1g2", 7, true, 7, 2},
    {"the side to move is mated", MatedInTwo, "h1g1", 4, false, 4, 1},
    {"no mate after the line: cut short of the distance",
     "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
     "f1c4 g8f6 d2d3 f8c5",
     3,
     true,
     0,
     2},
};

std::vector<Move> MovesOf(const std::string& text) {
  std::vector<Move> moves;
  std::istringstream in(text);
  std::string word;
  while (in >> word) moves.push_back(TextToMove(word));
  return moves;
}

std::string TextOf(Move move) {
  char text[8];
  MoveToText(move, text);
  return text;
}

// Plays the moves on the board; false when one is not legal.
bool Play(Board& board, const Move* moves, int count) {
  for (int i = 0; i < count; ++i) {
    const Move legal = FindLegalMove(board, moves[i]);
    if (legal == 0) return false;
    MakeMoveNoKey(board, legal);
  }
  return true;
}

bool IsCheckmate(const Board& board) {
  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  return list.count == 0 && SideToMoveInCheck(board) != 0;
}

class MateLineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
  void SetUp() override { game_ = std::make_unique<Game>(); }

  int Complete(const MateLineCase& c, const SearchLimits& limits, std::uint64_t startUs,
               Move* moves, int& count) {
    StartGame(*game_, ParseFen(c.fen));
    return CompleteMateLine(game_->board,
                            game_->key,
                            game_->history,
                            DrawRules{},
                            limits,
                            startUs,
                            c.rootMates,
                            c.plies,
                            moves,
                            count);
  }

  std::unique_ptr<Game> game_;
};

const SearchLimits NoClock{64, 0, false};

TEST_F(MateLineTest, TheLineReachesTheMateAtTheDistanceReturned) {
  for (const MateLineCase& c : Cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Move> given = MovesOf(c.line);
    Move moves[64] = {};
    std::copy(given.begin(), given.end(), moves);
    int count = static_cast<int>(given.size());
    const int shown = Complete(c, NoClock, MonotonicUs(), moves, count);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(game_->history.count, 1) << "the keys of the game are left as found";
    for (int i = 0; i < c.kept && i < count; ++i) {
      EXPECT_EQ(TextOf(moves[i]), TextOf(given[static_cast<std::size_t>(i)])) << "move " << i;
    }
    Board board = game_->board;
    ASSERT_TRUE(Play(board, moves, count));
    if (c.shown > 0) {
      EXPECT_EQ(count, c.shown);
      EXPECT_TRUE(IsCheckmate(board));
      // The mated side is the one to move at the end.
      EXPECT_EQ(board.whiteToMove == game_->board.whiteToMove, !c.rootMates);
    } else {
      EXPECT_LT(count, c.plies);
      EXPECT_GE(count, c.kept);
    }
  }
}

// A line that needs the small search gets no tail once the search's time is
// up: it keeps its moves, fewer than the distance.
TEST_F(MateLineTest, NoTailOnceTheTimeIsUp) {
  const MateLineCase& c = Cases[1];
  const SearchLimits spent{64, 1, true};
  Move moves[64] = {};
  const std::vector<Move> given = MovesOf(c.line);
  std::copy(given.begin(), given.end(), moves);
  int count = static_cast<int>(given.size());
  EXPECT_EQ(Complete(c, spent, MonotonicUs() - 1000000, moves, count), 0);
  EXPECT_EQ(count, 2);
}

}  // namespace
}  // namespace quendle
