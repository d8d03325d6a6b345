/*
 * Checks the attack tables against answers worked out in other ways. Slider lookups are compared
 * with ray walks on random boards and then with separate line tables on every blocker subset.
 * Knight, king and direction tables are checked against plain file and rank arithmetic. Squares
 * count from a1 = 0 along the rank, so h1 is 7 and a2 is 8. The fixture fills the tables once, and
 * the tests only read them.
 */
#include "movegen/attack_tables.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <random>

#include "movegen/attacks.h"
#include "movegen/line_attack_tables.h"
#include "movegen/test_boards.h"

namespace quendle::test {
namespace {

// The tables are filled once, before the first test of the suite. A test written with TEST instead
// of TEST_F would not get this call.
class AttackTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
};

// Walks the board square by square from `square`, stopping after the first
// occupied square: what every slider lookup must reproduce.
Bitboard WalkRay(int square, int fileStep, int rankStep, Bitboard occupied) {
  Bitboard set = 0;
  // Starts one step away, so the slider's own square is neither tested nor part of the set. Bounds
  // are kept on file and rank separately, because a square number alone would run from h1 on to
  // a2.
  int file = FileOf(square) + fileStep;
  int rank = RankOf(square) + rankStep;
  while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
    const int s = MakeSquare(file, rank);
    // The square is added before the blocker test, so the blocker itself counts as attacked,
    // whatever its colour.
    set |= SquareBit(s);
    if (occupied & SquareBit(s)) break;
    file += fileStep;
    rank += rankStep;
  }
  return set;
}

// Covers a whole line from one direction: (1, 1) gives the a1-h8 direction and (-1, 1) the h1-a8
// direction.
Bitboard WalkBoth(int square, int fileStep, int rankStep, Bitboard occupied) {
  return WalkRay(square, fileStep, rankStep, occupied) |
         WalkRay(square, -fileStep, -rankStep, occupied);
}

TEST_F(AttackTables, SliderLookupsMatchRayWalksForEverySquareAndManyOccupancies) {
  // A fixed seed makes a failure repeatable.
  std::mt19937_64 random(20240611);
  for (int trial = 0; trial < 3000; ++trial) {
    // Sparse and dense occupancies alike.
    Bitboard occupied = random();
    // Each AND halves the chance of a bit, so the three kinds of trial hold about 32, 16 and 8
    // occupied squares.
    if (trial % 3 == 1) occupied &= random();
    if (trial % 3 == 2) occupied &= random() & random();
    for (int square = 0; square < 64; ++square) {
      const Bitboard rank = WalkBoth(square, 1, 0, occupied);
      const Bitboard file = WalkBoth(square, 0, 1, occupied);
      const Bitboard diagonal = WalkBoth(square, 1, 1, occupied);
      const Bitboard anti = WalkBoth(square, -1, 1, occupied);
      ASSERT_EQ(RankAttacks(square, occupied), rank) << square;
      ASSERT_EQ(FileAttacks(square, occupied), file) << square;
      ASSERT_EQ(DiagonalAttacks(square, occupied), diagonal) << square;
      ASSERT_EQ(AntiDiagonalAttacks(square, occupied), anti) << square;
      ASSERT_EQ(RookAttacks(square, occupied), rank | file) << square;
      ASSERT_EQ(BishopAttacks(square, occupied), diagonal | anti) << square;
      ASSERT_EQ(QueenAttacks(square, occupied), rank | file | diagonal | anti) << square;
      // The slider's own square never matters.
      const Bitboard withSelf = occupied | SquareBit(square);
      const Bitboard withoutSelf = occupied & ~SquareBit(square);
      ASSERT_EQ(QueenAttacks(square, withSelf), QueenAttacks(square, withoutSelf)) << square;
    }
  }
}

// The indexed tables against the former line tables: every blocker occupancy
// of every square (which covers every entry of every table), each time with
// random squares outside the blockers set as well, which must not matter.
TEST_F(AttackTables, SliderLookupsMatchTheLineTablesOnEveryBlockerOccupancy) {
  // Static storage keeps about 70 kB of tables off the stack.
  static const LineAttackTables lines;
  std::mt19937_64 random(20261218);
  for (int square = 0; square < 64; ++square) {
    for (const Bitboard mask :
         {detail::RookEntries.entries[square].mask, detail::BishopEntries.entries[square].mask}) {
      Bitboard subset = 0;
      do {
        // Only bits inside the mask are stepped through; the rest are noise that both lookups have
        // to ignore.
        const Bitboard occupied = subset | (random() & ~mask);
        const Bitboard rank = lines.Rank(square, occupied);
        const Bitboard file = lines.File(square, occupied);
        const Bitboard diagonal = lines.Diagonal(square, occupied);
        const Bitboard anti = lines.AntiDiagonal(square, occupied);
        ASSERT_EQ(RankAttacks(square, occupied), rank) << square << " " << occupied;
        ASSERT_EQ(FileAttacks(square, occupied), file) << square << " " << occupied;
        ASSERT_EQ(DiagonalAttacks(square, occupied), diagonal) << square << " " << occupied;
        ASSERT_EQ(AntiDiagonalAttacks(square, occupied), anti) << square << " " << occupied;
        ASSERT_EQ(RookAttacks(square, occupied), rank | file) << square << " " << occupied;
        ASSERT_EQ(BishopAttacks(square, occupied), diagonal | anti) << square << " " << occupied;
        // Steps to the next subset of the mask, since the subtraction carries across the gaps
        // between its bits. With mask 1010 in binary the values run 0000, 0010, 1000, 1010 and
        // back to 0000. Zero is both the first subset and the end mark, hence the do-while; an
        // empty mask gets one round.
        subset = (subset - mask) & mask;
      } while (subset != 0);
    }
  }
}

TEST_F(AttackTables, SliderEdgeCases) {
  struct Case {
    const char* what;
    Bitboard result;
    Bitboard expected;
  };
  const Bitboard a1 = SquareBit(Sq("a1"));
  // In 0x01010101010101FE the low byte holds b1 to h1 and the seven bytes above it hold a2 to a8.
  // In the h1 row the piece on a1 is off the diagonal and must not count; the set runs from g2,
  // bit 14, to a8, bit 56.
  const Case cases[] = {
      {"rook a1, empty board: a2..a8 and b1..h1", RookAttacks(Sq("a1"), 0), 0x01010101010101FEULL},
      {"occupied edge squares are attacked",
       RookAttacks(Sq("a1"), SquareBit(Sq("h1")) | SquareBit(Sq("a8"))),
       0x01010101010101FEULL},
      {"blocker next door stops the ray there",
       RookAttacks(Sq("a1"), SquareBit(Sq("a2")) | SquareBit(Sq("b1"))),
       SquareBit(Sq("a2")) | SquareBit(Sq("b1"))},
      {"two-square diagonal a7-b8 has an empty mask",
       DiagonalAttacks(Sq("a7"), ~Bitboard{0}),
       SquareBit(Sq("b8"))},
      {"a8 alone on its a1-h8 diagonal", DiagonalAttacks(Sq("a8"), 0), 0},
      {"h1 sees a8 along the long h1-a8 diagonal",
       AntiDiagonalAttacks(Sq("h1"), a1),
       0x0102040810204000ULL},
      {"a1 alone on its h1-a8 diagonal", AntiDiagonalAttacks(Sq("a1"), 0), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  // From d4 the diagonals reach 4 squares towards h8 and 3 in each other direction, 13 in all; a
  // queen adds the 14 of a rook.
  EXPECT_EQ(std::popcount(BishopAttacks(Sq("d4"), 0)), 13);
  EXPECT_EQ(std::popcount(QueenAttacks(Sq("d4"), 0)), 27);
}

TEST_F(AttackTables, KnightAndKingTablesMatchTheirSteps) {
  // Bits 10 and 17 are c2 and b3, the two jumps out of the corner.
  EXPECT_EQ(KnightAttackTable[Sq("a1")], 0x0000000000020400ULL);
  for (int square = 0; square < 64; ++square) {
    Bitboard knight = 0;
    Bitboard king = 0;
    for (int df = -2; df <= 2; ++df) {
      for (int dr = -2; dr <= 2; ++dr) {
        const int file = FileOf(square) + df;
        const int rank = RankOf(square) + dr;
        if (file < 0 || file > 7 || rank < 0 || rank > 7) continue;
        const int distance = std::abs(df) + std::abs(dr);
        // With steps of at most 2 each way, a sum of 3 can only be 2 + 1, the knight's jump.
        if (distance == 3 && df != 0 && dr != 0) knight |= SquareBit(MakeSquare(file, rank));
        // The distance test leaves out the king's own square.
        if (std::abs(df) <= 1 && std::abs(dr) <= 1 && distance > 0) {
          king |= SquareBit(MakeSquare(file, rank));
        }
      }
    }
    EXPECT_EQ(KnightAttackTable[square], knight) << square;
    EXPECT_EQ(KingAttackTable[square], king) << square;
  }
  EXPECT_EQ(std::popcount(KingAttackTable[Sq("a1")]), 3);
  EXPECT_EQ(std::popcount(KingAttackTable[Sq("a4")]), 5);
  EXPECT_EQ(std::popcount(KingAttackTable[Sq("e4")]), 8);
}

// Codes run clockwise from 1, up the board, to 8, towards a8. Zero means no common line, or the
// same square twice.
TEST_F(AttackTables, DirectionTable) {
  struct Case {
    const char* from;
    const char* to;
    int direction;
  };
  const Case cases[] = {
      {"e1", "h4", 2},
      {"e1", "e8", 1},
      {"e1", "f3", 0},
      {"e4", "e4", 0},
      {"e4", "h7", 2},
      {"e4", "h4", 3},
      {"e4", "h1", 4},
      {"e4", "e1", 5},
      {"e4", "b1", 6},
      {"e4", "a4", 7},
      {"e4", "a8", 8},
      {"a1", "h8", 2},
      {"h1", "a8", 8},
      {"a8", "h1", 4},
      {"h8", "a1", 6},
      {"a1", "b3", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DirectionTable[Sq(c.from)][Sq(c.to)], c.direction) << c.from << c.to;
  }
  // Every pair on a line points both ways, opposite codes four apart.
  for (int a = 0; a < 64; ++a) {
    for (int b = 0; b < 64; ++b) {
      const int there = DirectionTable[a][b];
      const int back = DirectionTable[b][a];
      const bool onLine =
          a != b && (FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b) ||
                     std::abs(FileOf(a) - FileOf(b)) == std::abs(RankOf(a) - RankOf(b)));
      ASSERT_EQ(there != 0, onLine) << a << " " << b;
      if (onLine) {
        // Turns a code by half a circle within 1 to 8: 2 gives 5 % 8 + 1 = 6, and 6 gives 9 % 8 +
        // 1 = 2.
        ASSERT_EQ(back, (there + 3) % 8 + 1) << a << " " << b;
      }
    }
  }
}

}  // namespace
}  // namespace quendle::test
