// Rook files, coordination, the bishop pair, blocked bishops, knights on the rim.
#include <gtest/gtest.h>

#include "eval/eval_test_support.h"

namespace quendle::test {
namespace {

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* RooksAndQueen = "6k1/8/8/8/3Q4/8/8/R2R2K1 w - - 0 1";
constexpr const char* RooksQueenKnight = "6k1/8/8/8/3Q4/8/8/RN1R2K1 w - - 0 1";
constexpr const char* ThreeRooks = "6k1/4p3/8/8/8/8/6KP/R3R2R w - - 0 1";
constexpr const char* BishopE3 = "rnbqkbnr/pppppppp/8/8/3P4/4B3/PPP1PPPP/RN1QKBNR w KQkq - 0 1";
constexpr const char* BishopE3G3 = "rnbqkbnr/pppppppp/8/8/3P4/4B1P1/PPP1PP1P/RN1QKBNR w KQkq - 0 1";
constexpr const char* PatternsEndgame = "4k3/8/8/8/8/4B3/4P1P1/N4BK1 w - - 0 1";
constexpr const char* PatternsMiddlegame = "qq2k3/8/8/8/8/4B3/4P1P1/N4BK1 w - - 0 1";

TEST(PiecePatterns, StartPosition) {
  for (const bool white : {true, false}) {
    SCOPED_TRACE(white ? "White" : "Black");
    const EvalTerms t = TermsOf(FromFen(Start)).of(white);
    EXPECT_EQ(t[TermIndex("Rook File Score")], 0);
    EXPECT_EQ(t[TermIndex("Coord Score")], 0);
    EXPECT_EQ(t[TermIndex("Bishop Pair Bonus")], 18);
    EXPECT_EQ(t[TermIndex("Bishop Block Penalty")], 22);  // 11 for each bishop
    EXPECT_EQ(t[TermIndex("Bishop King Pawn Block Penalty")], 0);
    EXPECT_EQ(t[TermIndex("King-Side Bishop Trap Penalty")], 16);
    EXPECT_EQ(t[TermIndex("Knight Edge Penalty")], 14);  // b1 and g1 are on the first rank
  }
}

TEST(PiecePatterns, RookFilesAndCoordination) {
  const TermCase cases[] = {
      // a1-d1 16, d1-d4 10; two open files.
      {"rooks and queen", RooksAndQueen, true, TermIndex("Coord Score"), 26},
      {"rooks and queen", RooksAndQueen, true, TermIndex("Rook File Score"), 24},
      // The b1 knight cuts a1 from d1.
      {"knight between", RooksQueenKnight, true, TermIndex("Coord Score"), 10},
      // a1 open 12, e1 half-open 7, h1 behind its own pawn 0.
      {"three rooks", ThreeRooks, true, TermIndex("Rook File Score"), 19},
      // a1-e1 and e1-h1; a1-h1 is blocked by the e1 rook.
      {"three rooks", ThreeRooks, true, TermIndex("Coord Score"), 32},
      // An own pawn anywhere on the file takes the bonus away.
      {"own pawn ahead", "4k3/P7/8/8/8/8/8/R3K3 w - - 0 1", true, TermIndex("Rook File Score"), 0},
      {"black rook, half-open",
       "r3k3/8/8/8/8/8/P7/4K3 w - - 0 1",
       false,
       TermIndex("Rook File Score"),
       7},
      // A queen on the rook's file counts; on a diagonal it does not; queen pairs never.
      {"rook and queen on a file",
       "4k3/8/8/Q7/8/8/8/R3K3 w - - 0 1",
       true,
       TermIndex("Coord Score"),
       10},
      {"rook and queen on a diagonal",
       "4k3/8/8/8/8/8/1Q6/R3K3 w - - 0 1",
       true,
       TermIndex("Coord Score"),
       0},
      {"two queens", "4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1", true, TermIndex("Coord Score"), 0},
      // An enemy piece blocks the line as well.
      {"enemy between", "4k3/8/8/8/8/8/8/Rn1R2K1 w - - 0 1", true, TermIndex("Coord Score"), 0},
      {"black rooks on a file",
       "r3k3/8/8/r7/8/8/8/4K3 w - - 0 1",
       false,
       TermIndex("Coord Score"),
       16},
      // Two bishops of one square colour still make a pair, in any phase.
      {"same-coloured bishops",
       "4k3/8/8/8/8/8/8/B1B1K3 w - - 0 1",
       true,
       TermIndex("Bishop Pair Bonus"),
       18},
      {"one bishop", "4k3/8/8/8/8/8/8/B3K3 w - - 0 1", true, TermIndex("Bishop Pair Bonus"), 0},
  };
  ExpectTerms(cases);
}

TEST(PiecePatterns, BishopsAndKnights) {
  const TermCase cases[] = {
      // e3 has d4 on its forward rank (7), f1 both e2 and g2 (11).
      {"bishop e3", BishopE3, true, TermIndex("Bishop King Pawn Block Penalty"), 48},
      {"bishop e3", BishopE3, true, TermIndex("King-Side Bishop Trap Penalty"), 16},
      {"bishop e3", BishopE3, true, TermIndex("Bishop Block Penalty"), 18},
      {"bishop e3, g3", BishopE3G3, true, TermIndex("Bishop King Pawn Block Penalty"), 28},
      {"bishop e3, g3", BishopE3G3, true, TermIndex("King-Side Bishop Trap Penalty"), 0},
      {"bishop e3, g3", BishopE3G3, true, TermIndex("Bishop Block Penalty"), 14},
      // Black's mirror: e6 with e7, f8 with g7; f8 is boxed in by e7 and g7.
      {"black bishop e6",
       "rn1qkbnr/pppppppp/4b3/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       false,
       TermIndex("Bishop King Pawn Block Penalty"),
       48},
      {"black bishop e6",
       "rn1qkbnr/pppppppp/4b3/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       false,
       TermIndex("King-Side Bishop Trap Penalty"),
       16},
      {"black bishop e6",
       "rn1qkbnr/pppppppp/4b3/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       false,
       TermIndex("Bishop Block Penalty"),
       11},
      // On the a-file only one square is in front: a3 with b4 is 7.
      {"bishop on the a-file",
       "rnbqkbnr/pppppppp/8/8/1P6/B7/P1PPPPPP/RN1QKBNR w KQkq - 0 1",
       true,
       TermIndex("Bishop Block Penalty"),
       7 + 11},
      // A bishop on h3 does not see round the board to a5.
      {"bishop on the h-file",
       "rnbqkbnr/pppppppp/8/P7/8/7B/1PPPPPPP/RN1QKBNR w KQkq - 0 1",
       true,
       TermIndex("Bishop Block Penalty"),
       11},
      // Corner 12, other rim square 7.
      {"knights a1 and h4",
       "rnbqkbnr/pppppppp/8/8/7N/8/PPPPPPPP/NRBQKB1R w Kkq - 0 1",
       true,
       TermIndex("Knight Edge Penalty"),
       19},
      {"white knight a8",
       "N3k3/pppppppp/8/8/8/8/PPPPPPPP/RNBQKB1R w KQ - 0 1",
       true,
       TermIndex("Knight Edge Penalty"),
       12 + 7},
  };
  ExpectTerms(cases);
}

TEST(PiecePatterns, PhasesThatScoreThem) {
  const TermCase cases[] = {
      {"middlegame", PatternsMiddlegame, true, TermIndex("Bishop King Pawn Block Penalty"), 48},
      {"middlegame", PatternsMiddlegame, true, TermIndex("King-Side Bishop Trap Penalty"), 16},
      {"middlegame", PatternsMiddlegame, true, TermIndex("Knight Edge Penalty"), 12},
      {"middlegame", PatternsMiddlegame, true, TermIndex("Bishop Block Penalty"), 0},
      {"endgame", PatternsEndgame, true, TermIndex("Bishop King Pawn Block Penalty"), 0},
      {"endgame", PatternsEndgame, true, TermIndex("King-Side Bishop Trap Penalty"), 0},
      {"endgame", PatternsEndgame, true, TermIndex("Knight Edge Penalty"), 0},
      {"endgame", PatternsEndgame, true, TermIndex("Bishop Block Penalty"), 0},
      {"endgame", PatternsEndgame, true, TermIndex("Bishop Pair Bonus"), 18},
      {"endgame", RooksAndQueen, true, TermIndex("Coord Score"), 26},
  };
  ExpectTerms(cases);
}

TEST(PiecePatterns, Scores) {
  const ScoreCase cases[] = {
      {"rooks and queen", RooksAndQueen, 1, 2016},
      {"bishop e3", BishopE3, 1, 33},
  };
  ExpectScores(cases);
}

}  // namespace
}  // namespace quendle::test
