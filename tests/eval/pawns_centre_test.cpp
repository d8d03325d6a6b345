// Doubled pawns, the centre, and the opening terms.
#include <gtest/gtest.h>

#include "eval/eval_test_support.h"

namespace quendle::test {
namespace {

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* D4E4 = "rnbqkbnr/pppppppp/8/8/3PP3/8/PPP2PPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* QueenH5 = "rnbqkbnr/pppppppp/8/7Q/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1";
constexpr const char* KnightC3 = "rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR w KQkq - 0 1";
constexpr const char* TwoKnightsOut =
    "rnbqkbnr/pppppppp/8/8/8/2N2N2/PPPPPPPP/R1BQKB1R w KQkq - 0 1";

// Knights on c3 and f3 and the f1 bishop on e2, while the e2 pawn stays:
// two pieces on one square, which only a hand-made Board can hold.
Board BishopOnTheKingPawn() {
  Board board = FromFen(TwoKnightsOut);
  board.whiteBishops = (board.whiteBishops & ~SquareBit(F1)) | SquareBit(E2);
  RefreshOccupancy(board);
  return board;
}

TEST(PawnsAndCentre, StartPosition) {
  for (const bool white : {true, false}) {
    SCOPED_TRACE(white ? "White" : "Black");
    const EvalTerms t = TermsOf(FromFen(Start)).of(white);
    EXPECT_EQ(t[TermIndex("Pawn Structure Penalty")], 0);
    EXPECT_EQ(t[TermIndex("Center Score")], 0);
    EXPECT_EQ(t[TermIndex("Central Pawn Opening Score")], 0);
    EXPECT_EQ(t[TermIndex("No Central Pawn Penalty")], 28);
    EXPECT_EQ(t[TermIndex("Early Queen Penalty")], 0);
  }
}

TEST(PawnsAndCentre, Terms) {
  const TermCase cases[] = {
      // The e4 pawn gives 10; d5 is attacked by White only, 8.
      {"e4", E4, true, TermIndex("Center Score"), 18},
      {"e4", E4, true, TermIndex("Central Pawn Opening Score"), 12},
      {"e4", E4, true, TermIndex("No Central Pawn Penalty"), 0},
      {"d4 e4", D4E4, true, TermIndex("Center Score"), 44},
      {"d4 e4", D4E4, true, TermIndex("Central Pawn Opening Score"), 24},
      // The queen attacks d5 and e5, Black attacks neither.
      {"queen h5", QueenH5, true, TermIndex("Early Queen Penalty"), 42},
      {"queen h5", QueenH5, true, TermIndex("Center Score"), 16},
      {"queen h5", QueenH5, true, TermIndex("No Central Pawn Penalty"), 28},
      {"knight c3", KnightC3, true, TermIndex("No Central Pawn Penalty"), 44},
      {"two knights out", TwoKnightsOut, true, TermIndex("No Central Pawn Penalty"), 32},
      // e4 and d5 each hold a pawn (10). d5 is attacked by both (5 each: the e4
      // pawn and the d8 queen down the open file), e4 by Black only (8).
      {"e4 d5, shared control",
       "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
       true,
       TermIndex("Center Score"),
       10 + 5},
      {"e4 d5, shared control",
       "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
       false,
       TermIndex("Center Score"),
       10 + 5 + 8},
      // Black's central pawns and its own start squares.
      {"black d6 e5",
       "rnbqkbnr/ppp2ppp/3p4/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       false,
       TermIndex("Central Pawn Opening Score"),
       5 + 12},
      {"black d6 e5",
       "rnbqkbnr/ppp2ppp/3p4/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       false,
       TermIndex("No Central Pawn Penalty"),
       0},
      {"black queen out",
       "rnb1kbnr/pppppppp/8/8/7q/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       false,
       TermIndex("Early Queen Penalty"),
       42},
      // A missing queen counts as moved; U = 2 gives 14 x 1.
      {"no queen, two minors home",
       "rnbqkbnr/pppppppp/8/8/8/2N2N2/PPPPPPPP/R1B1KB1R w KQkq - 0 1",
       true,
       TermIndex("Early Queen Penalty"),
       14},
      {"queen out, one minor home",
       "rnbqkbnr/pppppppp/8/1B6/7Q/2N2N2/PPPPPPPP/R1B1K2R w KQkq - 0 1",
       true,
       TermIndex("Early Queen Penalty"),
       0},
      // A captured knight counts as developed: only the f1 bishop and g1 knight stay home.
      {"captured knight",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/R2QKBNR w KQkq - 0 1",
       true,
       TermIndex("No Central Pawn Penalty"),
       16},
      // Doubled pawns: three on a file cost 26, four cost 42.
      {"three on a file",
       "rnbqkbnr/pppppppp/8/8/P7/P7/P2PPPPP/RNBQKBNR w KQkq - 0 1",
       true,
       TermIndex("Pawn Structure Penalty"),
       26},
      {"four on a file",
       "rnbqkbnr/pppppppp/8/P7/P7/P7/P3PPPP/RNBQKBNR w KQkq - 0 1",
       true,
       TermIndex("Pawn Structure Penalty"),
       42},
      {"two pairs",
       "4k3/8/8/8/8/2P4P/2P4P/4K3 w - - 0 1",
       true,
       TermIndex("Pawn Structure Penalty"),
       20},
      {"black pair, endgame",
       "4k3/4p3/4p3/8/8/8/8/4K3 w - - 0 1",
       false,
       TermIndex("Pawn Structure Penalty"),
       10},
      // Middlegame: a pawn gives 5, another piece 3, and no control points.
      {"middlegame centre",
       "4k3/8/8/3N4/4P3/8/8/QQ2K3 w - - 0 1",
       true,
       TermIndex("Center Score"),
       8},
      {"middlegame centre, black",
       "4k3/8/8/3N4/4P3/8/8/QQ2K3 w - - 0 1",
       false,
       TermIndex("Center Score"),
       0},
      // The king counts as a piece on the centre.
      {"king in the centre, middlegame",
       "4k3/8/8/8/3K4/8/8/QQQ5 w - - 0 1",
       true,
       TermIndex("Center Score"),
       3},
      {"endgame centre", "4k3/8/8/3N4/4P3/8/8/Q3K3 w - - 0 1", true, TermIndex("Center Score"), 0},
      // Opening-only terms are 0 in the middlegame.
      {"middlegame, no opening terms",
       "rnb1kb1r/pppppppp/8/8/8/8/PPPPPPPP/RNB1KB1R w KQkq - 0 1",
       true,
       TermIndex("No Central Pawn Penalty"),
       0},
      {"middlegame, no opening terms",
       "rnb1kb1r/pppppppp/8/8/3P4/8/PPP1PPPP/RNB1KB1R w KQkq - 0 1",
       true,
       TermIndex("Central Pawn Opening Score"),
       0},
  };
  ExpectTerms(cases);
}

TEST(PawnsAndCentre, BishopAndPawnOnOneSquare) {
  const BothTerms terms = TermsOf(BishopOnTheKingPawn());
  EXPECT_EQ(terms.white[TermIndex("No Central Pawn Penalty")], 32);  // U = 1: only 16 x 2
  EXPECT_EQ(Score(BishopOnTheKingPawn(), 1), 103);
}

TEST(PawnsAndCentre, Scores) {
  const ScoreCase cases[] = {
      {"e4", E4, 1, 76},
      {"d4 e4", D4E4, 1, 124},
      {"queen h5", QueenH5, 1, -30},
      {"knight c3", KnightC3, 1, 21},
  };
  ExpectScores(cases);
}

}  // namespace
}  // namespace quendle::test
