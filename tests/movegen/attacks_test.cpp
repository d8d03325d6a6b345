/*
 * Tests whether squares are attacked, kings are in check and moves are legal. Random boards are
 * put to a slow walk that applies the rules square by square, and its verdict must agree for both
 * colours on all 64 squares. Fixed positions then cover board edges, blockers, missing kings and
 * pins. The fixture fills the attack tables before the first test, and results are compared only
 * as zero or not zero.
 */
#include "movegen/attacks.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>

#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "movegen/test_boards.h"

namespace quendle::test {
namespace {

class Attacks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
};

// The square-by-square walk of the rules: the first piece met on a ray ends
// it, and only a slider of the right kind and colour attacks along it.
int WalkAttacked(const Board& board, int square, bool byWhite) {
  // Occupancy is gathered from the single piece sets, so the walk does not lean on Occupied().
  Bitboard occupied = 0;
  for (const Colour colour : {White, Black}) {
    for (const PieceCode kind : PieceKinds) occupied |= Pieces(board, colour, kind);
  }
  const Bitboard straight =
      byWhite ? board.whiteRooks | board.whiteQueens : board.blackRooks | board.blackQueens;
  const Bitboard diagonal =
      byWhite ? board.whiteBishops | board.whiteQueens : board.blackBishops | board.blackQueens;
  const Bitboard knights = byWhite ? board.whiteKnights : board.blackKnights;
  const Bitboard kings = byWhite ? board.whiteKing : board.blackKing;
  // Keeps the lowest set bit: 101000 in binary becomes 001000, and no king stays 0. Random boards
  // can hold several kings, so the choice matters here.
  const Bitboard king = kings & (0 - kings);  // only the lowest king steps
  const Bitboard pawns = byWhite ? board.whitePawns : board.blackPawns;
  const int f = FileOf(square);
  const int r = RankOf(square);
  for (int df = -2; df <= 2; ++df) {
    for (int dr = -2; dr <= 2; ++dr) {
      const int file = f + df, rank = r + dr;
      if (file < 0 || file > 7 || rank < 0 || rank > 7) continue;
      const Bitboard bit = SquareBit(MakeSquare(file, rank));
      const int distance = std::abs(df) + std::abs(dr);
      if (distance == 3 && df != 0 && dr != 0 && (knights & bit)) return 1;
      if (std::abs(df) <= 1 && std::abs(dr) <= 1 && distance > 0 && (king & bit)) return 1;
    }
  }
  // The four straight directions must come first, because the test d < 4 below picks the kind of
  // slider by position in this list.
  const int steps[8][2] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, 1}};
  for (int d = 0; d < 8; ++d) {
    int file = f + steps[d][0], rank = r + steps[d][1];
    while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
      const Bitboard bit = SquareBit(MakeSquare(file, rank));
      if (occupied & bit) {
        // The first piece on the ray settles it: a matching slider attacks, and anything else, of
        // either colour, hides what stands behind it.
        if ((d < 4 ? straight : diagonal) & bit) return 1;
        break;
      }
      file += steps[d][0];
      rank += steps[d][1];
    }
  }
  if (byWhite) {
    // Looks back from the target: a white pawn attacks 7 and 9 squares up, so it would stand on
    // square - 7 or square - 9. The file tests stop wrapping: for a4, 24 - 9 = 15 is h2, across
    // the edge. Targets below 16 are answered first, which leaves out pawns on the first rank and
    // keeps the shifts from going negative.
    if (square < 16) return 0;
    return ((pawns & SquareBit(square - 7)) && f != 7) ||
           ((pawns & SquareBit(square - 9)) && f != 0);
  }
  // The mirror image for black, where targets on the top two ranks are never attacked by pawns.
  if (square > 47) return 0;
  return ((pawns & SquareBit(square + 7)) && f != 0) || ((pawns & SquareBit(square + 9)) && f != 7);
}

// Boards need not be legal: pawns can stand on the end ranks, and a side can have no king or
// several. A square already taken is skipped, so the count is an upper limit.
Board RandomBoard(std::mt19937_64& random, int pieces) {
  static constexpr char Letters[] = "PPPPNNBBRRQKpppppnnbbrrqk";
  Board board{};
  // Zeroing alone would leave 0 here, which is also the index of the a-file.
  board.enPassantFile = -1;
  for (int i = 0; i < pieces; ++i) {
    const int square = static_cast<int>(random() % 64);
    if (Occupied(board) & SquareBit(square)) continue;
    // Repeated letters make pawns the most frequent; the - 1 leaves out the closing zero byte.
    PlaceLetter(board, Letters[random() % (sizeof Letters - 1)], square);
  }
  return board;
}

TEST_F(Attacks, SquareAttackTestsMatchTheSquareBySquareWalk) {
  std::mt19937_64 random(77);
  for (int trial = 0; trial < 4000; ++trial) {
    // From 4 to 31 placements, so open and crowded boards both occur.
    const Board board = RandomBoard(random, 4 + trial % 28);
    for (int square = 0; square < 64; ++square) {
      ASSERT_EQ(SquareAttackedByWhite(board, square) != 0, WalkAttacked(board, square, true) != 0)
          << trial << " " << square;
      ASSERT_EQ(SquareAttackedByBlack(board, square) != 0, WalkAttacked(board, square, false) != 0)
          << trial << " " << square;
    }
  }
}

TEST_F(Attacks, SquareAttackEdgeCases) {
  struct Case {
    const char* fen;
    const char* square;
    bool byWhite;
    bool attacked;
  };
  // The a2 pawn shows both sides of the edge: 8 + 9 = 17 is b3 and attacked, while 8 + 7 = 15 is
  // h2 and not. In the queen rows black's queen on e8 does see e6, but the question is only about
  // white.
  const Case cases[] = {
      {"8/8/8/8/8/8/7P/8", "g3", true, true},
      {"8/8/8/8/8/8/7P/8", "a4", true, false},  // h2 + 9 wraps to the a-file
      {"8/8/8/8/8/P7/8/8", "b4", true, true},
      {"8/8/8/8/8/P7/8/8", "h3", true, false},  // a3 + 7 wraps to the h-file
      {"8/8/8/8/8/8/P7/8", "b3", true, true},
      {"8/8/8/8/8/8/P7/8", "h2", true, false},
      {"8/8/8/8/8/8/8/PPPPPPPP", "b2", true, false},  // no pawn attacks its own first ranks
      {"pppppppp/8/8/8/8/8/8/8", "b7", false, false},
      {"8/8/8/8/8/8/p7/8", "b1", false, true},
      {"R3k3/8/8/8/8/8/8/8", "f8", true, false},  // the king blocks the rook
      {"R3k3/8/8/8/8/8/8/8", "e8", true, true},
      {"4q3/8/8/8/4N3/8/8/4Q3", "e6", true, false},  // queen behind its own knight
      {"4q3/8/8/8/4N3/8/8/4Q3", "e3", true, true},
      {"8/8/8/8/3R4/8/1B6/8", "e5", true, false},  // bishop behind its own rook
      {"8/8/8/8/3R4/8/1B6/8", "c3", true, true},
      {"8/8/8/8/8/8/8/8", "e4", true, false},
  };
  for (const Case& c : cases) {
    const Board board = BoardFromFen(c.fen);
    const int attacked = c.byWhite ? SquareAttackedByWhite(board, Sq(c.square))
                                   : SquareAttackedByBlack(board, Sq(c.square));
    EXPECT_EQ(attacked != 0, c.attacked) << c.fen << " " << c.square;
  }
}

TEST_F(Attacks, LowestSquare) {
  // An empty set gives 64, one past the last square, so it cannot be mistaken for a real one.
  EXPECT_EQ(LowestSquare(0), 64);
  EXPECT_EQ(LowestSquare(SquareBit(63)), 63);
  EXPECT_EQ(LowestSquare(SquareBit(5) | SquareBit(40)), 5);
}

TEST_F(Attacks, KingInCheck) {
  struct Case {
    const char* fen;
    int whiteInCheck;
    int blackInCheck;
    int sideToMoveInCheck;
  };
  // The second and third rows differ only in the side to move: white is in check in both, but the
  // side to move only in the first of them.
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", 0, 0, 0},
      {"4k3/8/8/8/8/8/8/r3K3 w", 1, 0, 1},
      {"4k3/8/8/8/8/8/8/r3K3 b", 1, 0, 0},
      {"4k3/3P4/8/8/8/8/8/4K3 b", 0, 1, 1},
      {"4k3/8/5N2/8/8/8/8/4K3 b", 0, 1, 1},
      // Kingless boards: nobody is in check and nothing is read for the
      // missing king.
      {"8/8/8/8/8/8/8/r7 w", 0, 0, 0},
      {"q7/8/8/8/8/8/8/8 b", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const Board board = BoardFromFen(c.fen);
    EXPECT_EQ(WhiteKingInCheck(board) != 0, c.whiteInCheck != 0) << c.fen;
    EXPECT_EQ(BlackKingInCheck(board) != 0, c.blackInCheck != 0) << c.fen;
    EXPECT_EQ(SideToMoveInCheck(board) != 0, c.sideToMoveInCheck != 0) << c.fen;
  }
  const Board board = BoardFromFen("4k3/8/8/8/8/8/8/4K3 w");
  // Numbers off the board must come back as not attacked. 64 is also what LowestSquare gives for
  // an empty king set.
  EXPECT_FALSE(SquareAttackedByWhite(board, 64));
  EXPECT_FALSE(SquareAttackedByBlack(board, -1));
}

// The origin fills the low six bits and the target the next six: e2 to e5 is 12 + 36 * 64 = 2316.
Move MoveOf(const char* from, const char* to) {
  return static_cast<Move>(Sq(from) | (Sq(to) << 6));
}

// A move is legal exactly when it leaves the own king unattacked.
TEST_F(Attacks, LegalMovesLeaveTheOwnKingSafe) {
  struct Case {
    const char* fen;
    Move move;
    bool legal;
  };
  // In the e1-f1 and e1-d1 rows the king itself stands between the rook and the target. The target
  // counts as attacked only once e1 is empty, so a test on the board before the move would wrongly
  // allow both.
  const Case cases[] = {
      {"4k3/8/8/8/8/8/4R3/4K3 w", MoveOf("e2", "e5"), true},
      {"4r1k1/8/8/8/8/8/4R3/4K3 w", MoveOf("e2", "d2"), false},  // pinned rook leaves the file
      {"4r1k1/8/8/8/8/8/4R3/4K3 w", MoveOf("e2", "e8"), true},   // takes the pinner
      {"4k3/8/8/8/8/8/8/r3K3 w", MoveOf("e1", "e2"), true},
      {"4k3/8/8/8/8/8/8/r3K3 w", MoveOf("e1", "f1"), false},        // along the rook's rank
      {"8/8/8/KPp4r/8/8/8/4k3 w - c6", MoveOf("b5", "c6"), false},  // both pawns leave the rank
      {"8/8/8/KPp4r/8/8/8/4k3 w - c6", MoveOf("b5", "b6"), true},
      {"4k3/8/8/8/8/8/8/R3K2R w KQ", MoveOf("e1", "g1"), true},
      {"4k3/8/8/8/8/8/8/R3K2r w Q", MoveOf("e1", "d1"), false},
      {"3rk3/8/8/8/8/8/8/4K3 b", MoveOf("d8", "d1"), true},
      {"8/8/8/8/8/8/8/R7 w", MoveOf("a1", "a2"), true},  // no king to attack
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindLegalMove(BoardFromFen(c.fen), c.move) != 0, c.legal) << c.fen;
  }
}

}  // namespace
}  // namespace quendle::test
