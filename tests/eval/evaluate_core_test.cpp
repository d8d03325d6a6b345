// Material, game phase, placement tables and the sign of the score.
#include <gtest/gtest.h>

#include "eval/eval_context.h"
#include "eval/eval_test_support.h"

namespace quendle::test {
namespace {

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

TEST(EvaluateCore, ScoresFromEitherSide) {
  const ScoreCase cases[] = {
      {"start, White's view", Start, 1, 0},
      {"start, Black's view", Start, 0, 0},
      {"no black queen", "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1, 964},
      {"no black queen, Black's view",
       "rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       0,
       -964},
      {"after e2e4, Black's view",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
       0,
       -76},
      {"bare kings", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 1, 0},
      {"king and pawn e2", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 1, 101},
  };
  ExpectScores(cases);
}

TEST(EvaluateCore, TotalsOfEachColour) {
  struct Case {
    const char* fen;
    std::int32_t white;
    std::int32_t black;
  };
  const Case cases[] = {
      {"rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3924, 2960},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 4000, 3924},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const BothTerms terms = TermsOf(FromFen(c.fen));
    EXPECT_EQ(TotalScore(terms.white), c.white);
    EXPECT_EQ(TotalScore(terms.black), c.black);
  }
}

TEST(EvaluateCore, MaterialOfEachPieceKind) {
  const TermCase cases[] = {
      {"start", Start, true, TermIndex("Material"), 3940},
      {"start", Start, false, TermIndex("Material"), 3940},
      {"one of each",
       "4k3/8/8/8/8/8/8/RNBQKP2 w - - 0 1",
       true,
       TermIndex("Material"),
       500 + 300 + 320 + 900 + 100},
      {"kings only", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", false, TermIndex("Material"), 0},
  };
  ExpectTerms(cases);
}

TEST(EvaluateCore, PhaseThresholds) {
  struct Case {
    std::int32_t material;
    int phase;
  };
  const Case cases[] = {{0, 2}, {1990, 2}, {2000, 1}, {6490, 1}, {6500, 0}, {7880, 0}, {9999, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    EXPECT_EQ(GamePhaseOf(c.material), c.phase);
  }
}

TEST(EvaluateCore, PhaseOfBoards) {
  struct Case {
    const char* name;
    const char* fen;
    int phase;
  };
  const Case cases[] = {
      {"2000: two queens, two pawns", "4k3/8/8/8/8/8/PP6/QQ2K3 w - - 0 1", 1},
      {"1900: two queens, one pawn", "4k3/8/8/8/8/8/P7/QQ2K3 w - - 0 1", 2},
      {"6500", "qqrrk3/pppp4/8/8/8/8/PPPPP3/QQRRK3 w - - 0 1", 0},
      {"6400", "qqrrk3/pppp4/8/8/8/8/PPPP4/QQRRK3 w - - 0 1", 1},
      {"start", Start, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Board board = FromFen(c.fen);
    EXPECT_EQ(BuildEvalContext(board).phase, c.phase);
  }
}

// Black reads the tables turned round: pieces through 63 - square, the king
// through its own file on rank 8.
TEST(EvaluateCore, PlacementTableReads) {
  const TermCase cases[] = {
      // King e1 17, queen d1 2, queen e2 1.
      {"white king e1, queens d1 e2",
       "4k3/2n5/8/8/8/8/4Q3/3QK3 w - - 0 1",
       true,
       TermIndex("Placement"),
       20},
      // Knight c7 reads f2 (0), king e8 reads e1 (17).
      {"black knight c7, king e8",
       "4k3/2n5/8/8/8/8/4Q3/3QK3 w - - 0 1",
       false,
       TermIndex("Placement"),
       17},
      // King d8 reads d1 (15).
      {"black king d8", "3k4/2n5/8/8/8/8/4Q3/3QK3 w - - 0 1", false, TermIndex("Placement"), 15},
      // King g8 reads g1 (18), bishop g7 reads b2 (2), rook a8 reads h1 (0).
      {"black king g8, bishop g7, rook a8",
       "r5k1/6b1/8/8/8/8/4Q3/3QK3 w - - 0 1",
       false,
       TermIndex("Placement"),
       20},
      // King e1 17, knight c2 -3, queen d1 2, queen h1 -2.
      {"white knight c2", "4k3/8/8/8/8/8/2N5/3QK2Q w - - 0 1", true, TermIndex("Placement"), 14},
      // Pawns a7 and d5 read h2 (0) and e4 (3), queen h8 reads a1 (-2).
      {"black pawns and queen",
       "4k2q/p7/8/3p4/8/8/4Q3/3QK3 w - - 0 1",
       false,
       TermIndex("Placement"),
       17 + 0 + 3 - 2},
      // Endgame: pawn e2 1, king e1 0.
      {"endgame white", "4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", true, TermIndex("Placement"), 1},
      // Endgame: pawn e7 reads d2 (1), king e8 reads e1 (0).
      {"endgame black", "4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", false, TermIndex("Placement"), 1},
      // Endgame king tables: e5 reads d4 (2) for Black, c6 gives 1 for White.
      {"endgame black king e5", "8/8/2K5/4k3/8/8/8/8 w - - 0 1", false, TermIndex("Placement"), 2},
      {"endgame white king c6", "8/8/2K5/4k3/8/8/8/8 w - - 0 1", true, TermIndex("Placement"), 1},
      // Endgame: rooks, knights, bishops and queens have no placement.
      {"endgame pieces", "4k3/8/8/8/3NB3/8/8/R3K3 w - - 0 1", true, TermIndex("Placement"), 0},
      // Every piece of a set counts: pawns a7 and b7 3 each, queens a1 -2 and b1 -1, king h1 10.
      {"every piece counts",
       "r6k/PP6/8/8/8/8/8/QQ5K w - - 0 1",
       true,
       TermIndex("Placement"),
       3 + 3 - 2 - 1 + 10},
  };
  ExpectTerms(cases);
}

// Only the piece sets and castling flags take part.
TEST(EvaluateCore, SideToMoveEnPassantAndFiftyMoveCounterDoNotCount) {
  const Board base =
      FromFen("r1bqk2r/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQK2R w KQkq - 4 6");
  const std::int32_t expected = Score(base, 1);
  Board otherSide = base;
  otherSide.whiteToMove = 0;
  Board enPassant = base;
  enPassant.enPassantFile = 4;
  Board fifty = base;
  fifty.fiftyMoveCounter = 99;
  for (const Board& board : {otherSide, enPassant, fifty}) EXPECT_EQ(Score(board, 1), expected);
}

TEST(EvaluateCore, CastlingFlagsCanChangeTheScore) {
  Board board = FromFen(Start);
  board.whiteLongCastle = 0;
  board.whiteShortCastle = 0;
  // White's king on e1 without a right no longer costs 18.
  EXPECT_EQ(Score(board, 1), 18);
}

}  // namespace
}  // namespace quendle::test
