// The --strict evaluation: dead draws exactly 0, drawish endings shrunk
// toward 0 and won endings left won, whichever colour is ahead; the
// fifty-move counter's damping; and the default protocol's evaluation
// untouched by any of it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "eval/endgame_scale.h"
#include "eval/eval_test_support.h"
#include "eval/evaluate.h"

namespace quendle::test {
namespace {

// The board with ranks and colours swapped: the same position for the
// other side (the placement tables are not mirror images, so its score
// differs by a little).
std::string MirroredFen(const std::string& fen) {
  const std::size_t space = fen.find(' ');
  std::string placement = fen.substr(0, space);
  std::string rest = fen.substr(space + 1);
  std::string ranks[8];
  int rank = 0;
  for (const char c : placement) {
    if (c == '/') {
      ++rank;
    } else {
      ranks[rank] += std::isupper(static_cast<unsigned char>(c))
                         ? static_cast<char>(std::tolower(static_cast<unsigned char>(c)))
                         : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
  }
  std::string mirrored;
  for (int r = 7; r >= 0; --r) mirrored += ranks[r] + (r > 0 ? "/" : "");
  const char side = rest[0] == 'w' ? 'b' : 'w';
  return mirrored + " " + side + rest.substr(1);  // no castling or en passant in these cases
}

std::int32_t Strict(const std::string& fen) { return EvaluateStrict(FromFen(fen)); }

enum class Outcome { DeadDraw, Drawish, Won };

struct EndgameCase {
  const char* name;
  const char* fen;  // White is the side that is ahead, or neither is
  Outcome outcome;
  // Drawish: |score| at most this. Won: the score for White at least this.
  std::int32_t bound;
};

// clang-format off
const EndgameCase EndgameCases[] = {
  {"bare kings",                          "8/8/4k3/8/8/4K3/8/8 w - - 0 1",      Outcome::DeadDraw, 0},
  {"king and bishop",                     "8/8/4k3/8/8/3BK3/8/8 w - - 0 1",     Outcome::DeadDraw, 0},
  {"king and bishop, the king to move",   "8/8/4k3/8/8/3BK3/8/8 b - - 0 1",     Outcome::DeadDraw, 0},
  {"king and knight",                     "8/8/4k3/8/8/3NK3/8/8 w - - 0 1",     Outcome::DeadDraw, 0},
  {"bishops on dark squares, one each",   "5b2/8/4k3/8/8/4K3/8/2B5 w - - 0 1",  Outcome::DeadDraw, 0},
  {"two bishops on dark squares",         "8/8/4k3/8/8/4B3/8/2B1K3 w - - 0 1",  Outcome::DeadDraw, 0},
  {"three light bishops against one",     "8/4b3/4k3/8/3B4/4K3/1B3B2/8 w - - 0 1", Outcome::DeadDraw, 0},
  {"two knights",                         "8/8/4k3/8/8/2NNK3/8/8 w - - 0 1",    Outcome::Drawish, 25},
  {"knight against knight",               "8/8/4k3/3n4/8/3NK3/8/8 w - - 0 1",   Outcome::Drawish, 0},
  {"bishop against knight",               "8/8/4k3/3n4/8/3BK3/8/8 w - - 0 1",   Outcome::Drawish, 0},
  {"bishops of both colours, one side",   "8/8/4k3/8/8/3B4/3B4/4K3 b - - 0 1",  Outcome::Won, 300},
  {"bishop against a pawn",               "8/8/4k3/8/3p4/3BK3/8/8 w - - 0 1",   Outcome::Drawish, 0},
  {"rook against bishop",                 "8/8/4k3/8/2b5/8/4K3/3R4 w - - 0 1",  Outcome::Drawish, 40},
  {"rook against knight",                 "8/8/4k3/8/2n5/8/4K3/3R4 w - - 0 1",  Outcome::Drawish, 40},
  {"rook and bishop against rook",        "3r4/8/4k3/8/8/4B3/4K3/3R4 w - - 0 1", Outcome::Drawish, 90},
  {"rook against rook",                   "3r4/8/4k3/8/8/8/4K3/3R4 w - - 0 1",  Outcome::Drawish, 20},
  {"rook and pawn against rook",          "3r4/8/4k3/8/8/4P3/4K3/3R4 w - - 0 1", Outcome::Drawish, 110},
  {"opposite bishops, a pawn up",         "2b5/8/4k3/8/3P4/4K3/8/2B5 w - - 0 1", Outcome::Drawish, 50},
  {"opposite bishops, two pawns up",      "2b5/p7/4k3/8/1PPP4/4K3/8/2B5 w - - 0 1", Outcome::Drawish, 100},
  {"queen against king",                  "8/8/4k3/8/8/4K3/8/3Q4 w - - 0 1",    Outcome::Won, 800},
  {"rook against king",                   "8/8/4k3/8/8/4K3/8/3R4 w - - 0 1",    Outcome::Won, 450},
  {"queen against rook",                  "3r4/8/4k3/8/8/4K3/8/3Q4 w - - 0 1",  Outcome::Won, 300},
  {"bishop and knight against king",      "8/8/4k3/8/8/3BK3/3N4/8 w - - 0 1",   Outcome::Won, 500},
  {"king and pawn against king",          "8/8/8/4k3/8/4PK2/8/8 w - - 0 1",      Outcome::Won, 90},
  {"rook and pawn against king",          "8/8/4k3/8/8/4P3/4K3/3R4 w - - 0 1",  Outcome::Won, 500},
  {"same-coloured bishops, a pawn up",    "2b5/8/4k3/8/3P4/4K3/8/1B6 w - - 0 1", Outcome::Won, 70},
};
// clang-format on

// The score for the side that is ahead, White in the cases and Black in
// their mirror images.
void ExpectOutcome(const EndgameCase& c, const std::string& fen, Colour ahead) {
  SCOPED_TRACE(std::string(c.name) + " / " + fen);
  const Board board = FromFen(fen);
  const bool aheadToMove = (board.whiteToMove != 0) == (ahead == White);
  const std::int32_t score = aheadToMove ? EvaluateStrict(board) : -EvaluateStrict(board);
  switch (c.outcome) {
    case Outcome::DeadDraw:
      EXPECT_TRUE(IsDeadDraw(board));
      EXPECT_EQ(score, 0);
      break;
    case Outcome::Drawish: {
      EXPECT_FALSE(IsDeadDraw(board));
      EXPECT_LE(std::abs(score), c.bound);
      // Shrunk from what the material and the terms give.
      const std::int32_t unscaled = Score(board, ahead == White ? 1 : 0);
      if (unscaled > 0) {
        EXPECT_LT(std::abs(score), unscaled);
      }
      break;
    }
    case Outcome::Won:
      EXPECT_FALSE(IsDeadDraw(board));
      EXPECT_GE(score, c.bound);
      break;
  }
}

TEST(StrictEndgames, ScoreByTheirOutcomeForEitherColour) {
  for (const EndgameCase& c : EndgameCases) {
    ExpectOutcome(c, c.fen, White);
    ExpectOutcome(c, MirroredFen(c.fen), Black);
  }
}

TEST(StrictEndgames, ScaleFavoursNeitherSideByColour) {
  // A factor belongs to the side that is ahead, whichever colour it is.
  const Board board = FromFen("3r4/8/4k3/8/8/4B3/4K3/3R4 w - - 0 1");
  const Board mirrored = FromFen(MirroredFen("3r4/8/4k3/8/8/4B3/4K3/3R4 w - - 0 1"));
  EXPECT_EQ(EndgameScale(board, White), EndgameScales.noPawnsAgainstPieces);
  EXPECT_EQ(EndgameScale(mirrored, Black), EndgameScales.noPawnsAgainstPieces);
  EXPECT_EQ(EndgameScale(board, Black), EndgameScales.noPawnsAgainstPieces);
  // With pawns and pieces on the board nothing is scaled.
  EXPECT_EQ(EndgameScale(
                FromFen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"), White),
            ScaleNormal);
}

TEST(StrictEndgames, TheFiftyMoveCounterShrinksTheScore) {
  const std::string queen = "8/8/4k3/8/8/4K3/8/3Q4 w - - ";
  const std::int32_t fresh = Strict(queen + "0 80");
  const std::int32_t late = Strict(queen + "80 80");
  const std::int32_t last = Strict(queen + "100 80");
  EXPECT_GT(late, 0);
  EXPECT_LT(late, fresh);
  EXPECT_LT(last, late);
  EXPECT_EQ(last, fresh / 2);
  // A counter beyond the game's end damps no further.
  EXPECT_EQ(Strict(queen + "120 80"), last);
}

TEST(StrictEndgames, TheDefaultEvaluationKnowsNoneOfIt) {
  // Byte for byte the default protocol's: a bishop's worth for king and
  // bishop, whatever the counter.
  EXPECT_GT(Score(FromFen("8/8/4k3/8/8/3BK3/8/8 w - - 0 1"), 1), 300);
  EXPECT_EQ(Score(FromFen("8/8/4k3/8/8/4K3/8/3Q4 w - - 90 80"), 1),
            Score(FromFen("8/8/4k3/8/8/4K3/8/3Q4 w - - 0 80"), 1));
  EXPECT_EQ(EvaluateForSideToMove(FromFen("8/8/4k3/8/8/3BK3/8/8 w - - 0 1"), EvalSet::Specified),
            Score(FromFen("8/8/4k3/8/8/3BK3/8/8 w - - 0 1"), 1));
}

}  // namespace
}  // namespace quendle::test
