// The static exchange evaluation: each case is a capture (or a move onto
// an attacked square) whose exchange is worth exactly `value`, so that
// SeeAtLeast holds at that threshold and fails one centipawn above it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/fen.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "search/see.h"

namespace quendle {
namespace {

class StaticExchange : public ::testing::Test {
 protected:
  // Runs once before the cases, since finding the move by name already generates moves.
  static void SetUpTestSuite() { InitAttackTables(); }
};

// The legal move of the board that reads as `text`, or 0.
Move LegalMoveNamed(const Board& board, const std::string& text) {
  // Looking the move up among the legal ones yields the full move word, with its capture, en
  // passant or promotion bits, which the squares in the text do not spell out. The promotion
  // letter is part of the comparison, so b7a8q and b7a8n find different moves.
  const MoveList list = LegalMoves(board);
  for (int i = 0; i < list.count; ++i) {
    char buffer[8];
    MoveToText(list.moves[i], buffer);
    if (text == buffer) return list.moves[i];
  }
  // Relies on 0 never being a legal move's word; the test asserts on it.
  return 0;
}

struct ExchangeCase {
  const char* name;
  const char* fen;
  const char* move;
  // Net gain in centipawns for the side making the move, negative when it loses material.
  std::int32_t value;
};

// The rows fit pawn 100, knight and bishop 325, rook 500 and queen 950; the knight is 300 in
// TotalMaterial, so the two scales differ. For a5d5 the exchange runs +100 for the pawn, -950 for
// the queen, +950 for the queen that retook, -325 for the knight: -225. A promotion adds 950 - 100
// = 850, and taking the rook with it makes 1350.
constexpr ExchangeCase Exchanges[] = {
    {"pawn takes an undefended knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 325},
    {"pawn takes a knight defended by a pawn", "4k3/8/4p3/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 225},
    {"rook takes a queen defended by a pawn", "4k3/8/2p5/3q4/8/8/8/3RK3 w - - 0 1", "d1d5", 450},
    {"rook takes a pawn defended by a pawn", "4k3/8/2p5/3p4/8/8/8/3RK3 w - - 0 1", "d1d5", -400},
    {"rook takes a rook-defended pawn, a second rook behind it",
     "3r2k1/8/8/3p4/8/8/3R4/3R2K1 w - - 0 1",
     "d2d5",
     100},
    {"the same with a queen behind the defending rook",
     "3q2k1/3r4/8/3p4/8/8/3R4/3R2K1 w - - 0 1",
     "d2d5",
     -400},
    {"a pawn's capture uncovers the queen behind it",
     "6k1/8/4p3/3p4/2P5/1Q6/8/6K1 w - - 0 1",
     "c4d5",
     100},
    {"a pawn's recapture uncovers the bishop behind it",
     "6k1/5b2/4p3/3p4/2P5/2N5/8/6K1 w - - 0 1",
     "c4d5",
     0},
    {"a queen's recapture uncovers the rook behind it",
     "3r2k1/3q4/8/Q2p4/8/4N3/8/6K1 w - - 0 1",
     "a5d5",
     -225},
    {"knight to a square a pawn attacks", "4k3/8/8/2p5/8/8/2N5/4K3 w - - 0 1", "c2d4", -325},
    {"en passant, retaken", "6k1/2p5/8/3pP3/8/8/8/6K1 w - d6 0 1", "e5d6", 0},
    {"en passant opens the file for the rook behind the taken pawn",
     "3r2k1/8/8/3pP3/8/8/8/3R2K1 w - d6 0 1",
     "e5d6",
     100},
    {"promotion on a free square", "6k1/1P6/8/8/8/8/8/6K1 w - - 0 1", "b7b8q", 850},
    {"promotion on a square a rook holds", "r5k1/1P6/8/8/8/8/8/6K1 w - - 0 1", "b7b8q", -100},
    {"promotion taking the rook", "r5k1/1P6/8/8/8/8/8/6K1 w - - 0 1", "b7a8q", 1350},
    {"knight promotion taking the rook", "r5k1/1P6/8/8/8/8/8/6K1 w - - 0 1", "b7a8n", 725},
    {"queen takes a pawn the king cannot retake",
     "6k1/5p2/8/8/8/1B3Q2/8/6K1 w - - 0 1",
     "f3f7",
     100},
    {"queen takes a pawn the king retakes", "6k1/5p2/8/8/8/5Q2/8/6K1 w - - 0 1", "f3f7", -850},
    {"king takes the undefended pawn that checks it",
     "7k/8/8/8/8/8/3p4/4K3 w - - 0 1",
     "e1d2",
     100},
    {"castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 0},
    {"black: bishop takes a pawn two white pawns defend",
     "4k3/8/8/2b5/3P4/2P1P3/8/4K3 b - - 0 1",
     "c5d4",
     -225},
};

// SeeAtLeast only answers yes or no, so two neighbouring thresholds pin the value: an exchange
// worth 225 must hold at 225 and fail at 226.
TEST_F(StaticExchange, HoldsAtTheExchangesValueAndFailsOneAbove) {
  for (const ExchangeCase& c : Exchanges) {
    SCOPED_TRACE(c.name);
    const Board board = ParseFen(c.fen);
    const Move move = LegalMoveNamed(board, c.move);
    // Ends the whole test at a mistyped move, before a zero word reaches SeeAtLeast.
    ASSERT_NE(move, 0u) << c.move << " is not legal in " << c.fen;
    EXPECT_TRUE(SeeAtLeast(board, move, c.value)) << "at " << c.value;
    EXPECT_FALSE(SeeAtLeast(board, move, c.value + 1)) << "at " << c.value + 1;
    // Thresholds may be negative: for a value of 325 this asks at -675.
    EXPECT_TRUE(SeeAtLeast(board, move, c.value - 1000)) << "far below";
    EXPECT_FALSE(SeeAtLeast(board, move, c.value + 1000)) << "far above";
  }
}

}  // namespace
}  // namespace quendle
