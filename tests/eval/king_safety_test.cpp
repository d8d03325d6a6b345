// King zone attacks and pawn shield, king development, the rook shut in.
#include <gtest/gtest.h>

#include "eval/eval_test_support.h"

namespace quendle::test {
namespace {

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* KingsFacing = "8/8/8/4k3/3K4/8/8/8 w - - 0 1";
constexpr const char* QueenOnH4 = "6k1/8/8/8/7q/8/5PPP/6K1 w - - 0 1";
constexpr const char* QueenOnH5 = "6k1/5ppp/8/7Q/8/8/8/6K1 b - - 0 1";
// The black queen hits f2 and h2 of the castled king's zone; three shield
// pawns leave a raw value of 1.
constexpr const char* RawOneOpening =
    "rnb1kbnr/pppp1ppp/8/4p3/4P2q/5N2/PPPPBPPP/RNBQ1RK1 w kq - 0 1";
constexpr const char* RawOneMiddlegame =
    "1nb1kbn1/pppp1ppp/8/4p3/4P2q/5N2/PPPPBPPP/RNB2RK1 w - - 0 1";
constexpr const char* Castled = "rnbqkbnr/pppppppp/8/8/4P3/5N2/PPPPBPPP/RNBQ1RK1 w kq - 0 1";
constexpr const char* CastledH3 = "rnbqkbnr/pppppppp/8/8/4P3/5N1P/PPPPBPP1/RNBQ1RK1 w kq - 0 1";

TEST(KingSafety, StartPosition) {
  for (const bool white : {true, false}) {
    SCOPED_TRACE(white ? "White" : "Black");
    const EvalTerms t = TermsOf(FromFen(Start)).of(white);
    EXPECT_EQ(t[TermIndex("King Safety Penalty")], 0);  // shield of 3 takes the value below 0
    EXPECT_EQ(t[TermIndex("King Development Score")], -18);
    EXPECT_EQ(t[TermIndex("Castled Shield Penalty")], 0);
    EXPECT_EQ(t[TermIndex("Rook Corner Trap Penalty")], 0);
  }
}

TEST(KingSafety, ZoneShieldAndCheck) {
  const TermCase cases[] = {
      // Three zone squares attacked by the other king, and in check: 3 x 2 + 4.
      {"kings facing", KingsFacing, true, TermIndex("King Safety Penalty"), 10},
      {"kings facing", KingsFacing, false, TermIndex("King Safety Penalty"), 10},
      // f2 and h2 attacked, three shield pawns: 2 x 2 - 3.
      {"queen on h4", QueenOnH4, true, TermIndex("King Safety Penalty"), 1},
      {"queen on h5, mirrored", QueenOnH5, false, TermIndex("King Safety Penalty"), 1},
      // b1 and a1 attacked along the first rank, in check; the shield of a king on
      // the a-file is the a- and b-files of ranks 2 and 3 (a2, b3; c2 is outside).
      {"king in the corner",
       "4k3/8/8/8/8/1P6/P1P5/K6r w - - 0 1",
       true,
       TermIndex("King Safety Penalty"),
       2 * 2 - 2 + 4},
      // A king on the seventh rank looks at one rank only: b8 shields, b6 does not.
      {"king on the seventh rank",
       "1P2k3/K6r/1P6/8/8/8/8/8 w - - 0 1",
       true,
       TermIndex("King Safety Penalty"),
       2 * 2 - 1 + 4},
      // Phase scaling of a raw value of 1: x6 in the opening, x4 in the middlegame.
      {"raw 1, opening", RawOneOpening, true, TermIndex("King Safety Penalty"), 6},
      {"raw 1, middlegame", RawOneMiddlegame, true, TermIndex("King Safety Penalty"), 4},
  };
  ExpectTerms(cases);
}

TEST(KingSafety, PenaltyCostsSevenTimesItsScaledValue) {
  struct Case {
    const char* fen;
    std::int32_t cost;
  };
  const Case cases[] = {{RawOneOpening, 42}, {RawOneMiddlegame, 28}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    EvalTerms white = TermsOf(FromFen(c.fen)).white;
    const std::int32_t total = TotalScore(white);
    white[TermIndex("King Safety Penalty")] = 0;
    EXPECT_EQ(TotalScore(white) - total, c.cost);
  }
}

TEST(KingSafety, DevelopmentShieldAndCornerTrap) {
  const TermCase cases[] = {
      {"castled g1", Castled, true, TermIndex("King Development Score"), 14},
      {"castled g1", Castled, true, TermIndex("Castled Shield Penalty"), 0},
      {"castled g1, h3", CastledH3, true, TermIndex("Castled Shield Penalty"), 10},
      // Black castled short with a bishop on g7 instead of the pawn.
      {"black castled g8",
       "rnbq1rk1/ppppppbp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1",
       false,
       TermIndex("King Development Score"),
       14},
      {"black castled g8",
       "rnbq1rk1/ppppppbp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1",
       false,
       TermIndex("Castled Shield Penalty"),
       10},
      // Middlegame: the king on c1 with a2 and b2 but no c2.
      {"castled c1, middlegame",
       "4k3/8/8/8/8/8/PP6/2KQQQ2 w - - 0 1",
       true,
       TermIndex("King Development Score"),
       8},
      {"castled c1, middlegame",
       "4k3/8/8/8/8/8/PP6/2KQQQ2 w - - 0 1",
       true,
       TermIndex("Castled Shield Penalty"),
       10},
      {"castled c8, middlegame",
       "2k5/pp6/8/8/8/8/8/QQQ1K3 w - - 0 1",
       false,
       TermIndex("King Development Score"),
       8},
      // The king on e1: only a castling right (either one) costs.
      {"e1, no rights",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w kq - 0 1",
       true,
       TermIndex("King Development Score"),
       0},
      {"e1, long right",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Qkq - 0 1",
       true,
       TermIndex("King Development Score"),
       -18},
      {"e1, short right",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kkq - 0 1",
       true,
       TermIndex("King Development Score"),
       -18},
      {"e1, right, middlegame",
       "4k3/8/8/8/8/8/8/QQQ1K3 w K - 0 1",
       true,
       TermIndex("King Development Score"),
       -24},
      {"e1, no right, middlegame",
       "4k3/8/8/8/8/8/8/QQQ1K3 w - - 0 1",
       true,
       TermIndex("King Development Score"),
       0},
      // Black's rights are its own: White's flags do not help the e8 king.
      {"e8, only white rights",
       "4k3/8/8/8/8/8/8/QQQ1K3 w KQ - 0 1",
       false,
       TermIndex("King Development Score"),
       0},
      {"e8, black right",
       "4k3/8/8/8/8/8/8/QQQ1K3 w q - 0 1",
       false,
       TermIndex("King Development Score"),
       -24},
      // A rook shut in by its king.
      {"h1 trap, middlegame",
       "4k3/8/8/8/8/8/7P/3QQ1KR w - - 0 1",
       true,
       TermIndex("Rook Corner Trap Penalty"),
       16},
      {"h1 trap, endgame",
       "4k3/8/8/8/8/8/7P/6KR w - - 0 1",
       true,
       TermIndex("Rook Corner Trap Penalty"),
       0},
      {"a1 trap",
       "4k3/8/8/8/8/8/P7/RK1QQ3 w - - 0 1",
       true,
       TermIndex("Rook Corner Trap Penalty"),
       16},
      {"a1 trap without the pawn",
       "4k3/8/8/8/8/8/1P6/RK1QQ3 w - - 0 1",
       true,
       TermIndex("Rook Corner Trap Penalty"),
       0},
      {"a8 trap",
       "rk6/p7/8/8/8/8/8/3QQ1K1 w - - 0 1",
       false,
       TermIndex("Rook Corner Trap Penalty"),
       16},
      {"h8 trap",
       "6kr/7p/8/8/8/8/8/QQQ1K3 w - - 0 1",
       false,
       TermIndex("Rook Corner Trap Penalty"),
       16},
      // In the endgame a castled king scores nothing either.
      {"g1, endgame",
       "4k3/8/8/8/8/8/5P2/6K1 w - - 0 1",
       true,
       TermIndex("King Development Score"),
       0},
      {"g1, endgame",
       "4k3/8/8/8/8/8/5P2/6K1 w - - 0 1",
       true,
       TermIndex("Castled Shield Penalty"),
       0},
  };
  ExpectTerms(cases);
}

TEST(KingSafety, Scores) {
  const ScoreCase cases[] = {
      {"kings facing", KingsFacing, 1, 0},
      {"queen on h4", QueenOnH4, 1, -616},
      {"queen on h5, mirrored", QueenOnH5, 0, -616},
      {"castled", Castled, 1, 182},
      {"castled, h3", CastledH3, 1, 169},
  };
  ExpectScores(cases);
}

}  // namespace
}  // namespace quendle::test
