// Boards that play never reaches but a FEN or a hand-made Board can hold:
// missing or extra kings, more rooks or queens than the coordination lists
// take, pieces stacked on one square. They must score without reading outside
// any table (the sanitizer build runs these).
#include <gtest/gtest.h>

#include "eval/eval_test_support.h"

namespace quendle::test {
namespace {

TEST(UnusualBoards, MissingKingHasNoZoneAndIsNeverInCheck) {
  const ScoreCase cases[] = {
      // 500 + rook-file 12 + running score 7 + 7; no king placement, no zone.
      {"white rook, no white king", "4k3/8/8/8/8/8/8/R7 w - - 0 1", 1, 526},
      // Mirror: Black's view of its own rook.
      {"black rook, no black king", "r7/8/8/8/8/8/8/4K3 b - - 0 1", 0, 526},
      // White's king taken from the start: no king placement (17 less) and no
      // penalty for an unmoved king with rights (18 more).
      {"start without the white king",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w KQkq - 0 1",
       1,
       1},
      {"empty board", "8/8/8/8/8/8/8/8 w KQkq - 0 1", 1, 0},
      {"rooks only", "r7/8/8/8/8/8/8/R7 w KQkq - 0 1", 1, 0},
  };
  ExpectScores(cases);
}

TEST(UnusualBoards, MissingKingTerms) {
  const TermCase cases[] = {
      {"no white king",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w KQkq - 0 1",
       true,
       TermIndex("King Safety Penalty"),
       0},
      {"no white king",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w KQkq - 0 1",
       true,
       TermIndex("King Development Score"),
       0},
      {"lone black king",
       "8/8/8/8/8/8/1k6/8 w - - 0 1",
       false,
       TermIndex("King Safety Penalty"),
       0},
      // The kingless side still attacks: e7 and e8 from the e1 rook, in check.
      {"checked by a kingless side",
       "4k3/8/8/8/8/8/8/4R3 w - - 0 1",
       false,
       TermIndex("King Safety Penalty"),
       2 * 2 + 4},
  };
  ExpectTerms(cases);
}

TEST(UnusualBoards, ExtraKingsCountInPlacementOnlyAndOnlyTheLowestSteps) {
  // Both white kings have a placement (d4 2, a1 0); the lowest one is the king.
  const BothTerms terms = TermsOf(FromFen("4k3/8/8/8/3K4/8/8/K7 w - - 0 1"));
  EXPECT_EQ(terms.white[TermIndex("Placement")], 2);
  EXPECT_EQ(terms.white[TermIndex("King Safety Penalty")], 0);

  // Only the lowest king (a1) steps; the e6 king beside Black's zone (d7, e7,
  // f7) attacks nothing, as in the square-by-square attack rules.
  EXPECT_EQ(
      TermsOf(FromFen("4k3/8/4K3/8/8/8/8/K7 w - - 0 1")).black[TermIndex("King Safety Penalty")],
      0);
}

TEST(UnusualBoards, CoordinationTakesTheTenLowestRooksAndQueens) {
  const TermCase cases[] = {
      // Rooks a1-h1, a2, b2 and h2: seven first-rank pairs, a1-a2, b1-b2, a2-b2.
      // h2, the eleventh, would add h1-h2 and b2-h2.
      {"eleven rooks",
       "7k/8/8/3K4/8/8/RR5R/RRRRRRRR w - - 0 1",
       true,
       TermIndex("Coord Score"),
       10 * 16},
      // Queens a1-h1, a2, b2 and h7: the h8 rook sees only h7, the eleventh.
      {"eleven queens",
       "7R/7Q/8/3K4/k7/8/QQ6/QQQQQQQQ w - - 0 1",
       true,
       TermIndex("Coord Score"),
       0},
  };
  ExpectTerms(cases);
}

// A rook and a queen on one square share a line with nothing between them.
TEST(UnusualBoards, RookAndQueenOnOneSquareCoordinate) {
  Board board = FromFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  board.whiteQueens = SquareBit(A1);
  RefreshOccupancy(board);
  EXPECT_EQ(TermsOf(board).white[TermIndex("Coord Score")], 10);
}

// The sanitizer build checks these for reads outside the tables.
TEST(UnusualBoards, CrowdedBoards) {
  Board everywhere{};
  for (Bitboard Board::*set : {&Board::whiteRooks,
                               &Board::whiteKnights,
                               &Board::whiteBishops,
                               &Board::whiteQueens,
                               &Board::whiteKing,
                               &Board::whitePawns,
                               &Board::blackRooks,
                               &Board::blackKnights,
                               &Board::blackBishops,
                               &Board::blackQueens,
                               &Board::blackKing,
                               &Board::blackPawns}) {
    everywhere.*set = ~Bitboard{0};
  }
  RefreshOccupancy(everywhere);
  everywhere.whiteShortCastle = everywhere.blackLongCastle = 1;
  const BothTerms stacked = TermsOf(everywhere);
  EXPECT_EQ(stacked.white[TermIndex("Material")], 64 * (100 + 300 + 320 + 500 + 900));
  EXPECT_EQ(stacked.black[TermIndex("Material")], stacked.white[TermIndex("Material")]);

  // Two sets of pieces per colour, four kings.
  const BothTerms doubled = TermsOf(FromFen(
      "RNBQKBNR/PPPPPPPP/pppppppp/rnbqkbnr/RNBQKBNR/PPPPPPPP/pppppppp/rnbqkbnr w KQkq - 0 1"));
  EXPECT_EQ(doubled.white[TermIndex("Material")], 2 * 3940);
  EXPECT_EQ(doubled.black[TermIndex("Material")], 2 * 3940);

  // Thirty-two queens a side, no kings; the colours are each other's mirror.
  const Board queens =
      FromFen("QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/qqqqqqqq/qqqqqqqq/qqqqqqqq/qqqqqqqq w - - 0 1");
  EXPECT_EQ(Score(queens, 1), 0);
}

}  // namespace
}  // namespace quendle::test
