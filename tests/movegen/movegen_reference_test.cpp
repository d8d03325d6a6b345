// The generator against the plain step-by-step generator of
// reference_movegen.h, word for word and in order, on every node of the
// depth-3 trees of the published perft positions.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/board_matchers.h"
#include "board/fen.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "movegen/perft_positions.h"
#include "movegen/reference_movegen.h"
#include "movegen/test_boards.h"

namespace quendle::test {
namespace {

class GeneratorAgainstReference : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
};

std::string Describe(const std::vector<Move>& moves) {
  std::string text;
  char buffer[8];
  for (Move m : moves) {
    MoveToText(m, buffer);
    text += buffer;
    char flags[16];
    std::snprintf(flags, sizeof flags, "/%08x ", m);
    text += flags;
  }
  return text;
}

// The copy makers are checked for generated moves and for the same moves
// without the generator's flags and piece codes, as a move read from text
// has none.
struct Walk {
  ReferenceGenerator reference;
  long nodes = 0;
  int faults = 0;

  void Visit(const Board& board, int depth, const std::string& fen) {
    if (faults > 3) return;
    ++nodes;
    MoveList list;
    list.count = 0;
    GenerateMoves(board, &list);
    const std::vector<Move> fast(list.moves, list.moves + list.count);
    const std::vector<Move> expected = reference.Generate(board);
    if (fast != expected) {
      ++faults;
      ADD_FAILURE() << "below " << fen << "\n generated: " << Describe(fast)
                    << "\n expected:  " << Describe(expected);
      return;
    }
    // The quiescence search's two selections, each in the full list's order.
    struct Selection {
      const char* what;
      void (*generate)(const Board&, MoveList*);
      bool (*keep)(Move);
    };
    const Selection selections[] = {
        {"captures", GenerateCaptures, [](Move m) { return IsCapture(m); }},
        {"quiet checks",
         GenerateQuietChecks,
         [](Move m) { return !IsCapture(m) && GivesCheck(m); }},
    };
    for (const Selection& selection : selections) {
      MoveList selected;
      selected.count = 0;
      selection.generate(board, &selected);
      std::vector<Move> kept;
      for (Move m : expected) {
        if (selection.keep(m)) kept.push_back(m);
      }
      if (std::vector<Move>(selected.moves, selected.moves + selected.count) != kept) {
        ++faults;
        ADD_FAILURE() << selection.what << " differ below " << fen << "\n generated: "
                      << Describe({selected.moves, selected.moves + selected.count})
                      << "\n expected:  " << Describe(kept);
      }
    }
    if (depth == 0) return;
    for (Move m : fast) {
      if (!CopyMakersAgree(board, m) || !CopyMakersAgree(board, m & MoveIdentityMask)) {
        ++faults;
        ADD_FAILURE() << "playing into a copy differs below " << fen << ": " << Describe({m});
      }
    }
    for (Move m : fast) {
      Board child = board;
      MakeMoveNoKey(child, m);
      Visit(child, depth - 1, fen);
    }
  }
};

TEST_F(GeneratorAgainstReference, EveryNodeOfTheDepthThreeTreesOfThePerftPositions) {
  Walk walk;
  for (const PerftPosition& position : LoadPerftPositions()) {
    walk.Visit(ParseFen(position.fen.c_str()), 3, position.fen);
  }
  EXPECT_GT(walk.nodes, 500000);
}

// Long random games from every position reach what shallow trees do not:
// promoted pieces, lost castling rights, bare kings.
TEST_F(GeneratorAgainstReference, RandomGamesFromThePerftPositions) {
  std::mt19937 random(5);
  Walk walk;
  for (const PerftPosition& position : LoadPerftPositions()) {
    for (int game = 0; game < 10; ++game) {
      Board board = ParseFen(position.fen.c_str());
      for (int ply = 0; ply < 80; ++ply) {
        walk.Visit(board, 0, position.fen);
        MoveList list;
        list.count = 0;
        GenerateMoves(board, &list);
        if (list.count == 0) break;
        MakeMoveNoKey(board, list.moves[random() % static_cast<unsigned>(list.count)]);
      }
    }
  }
  EXPECT_GT(walk.nodes, 50000);
}

// Any board the generator accepts, however unlikely in a game: several
// checkers, castling rights without the rook, en-passant files nobody can
// use, many promoted pieces.
TEST_F(GeneratorAgainstReference, RandomSupportedBoards) {
  std::mt19937_64 random(11);
  static constexpr char Letters[] = "PPPPPPNNBBRRQpppppnnbbrrq";
  Walk walk;
  int accepted = 0;
  for (int trial = 0; trial < 40000; ++trial) {
    Board board{};
    board.whiteKing = SquareBit(static_cast<int>(random() % 64));
    board.blackKing = SquareBit(static_cast<int>(random() % 64));
    RefreshOccupancy(board);
    const int pieces = static_cast<int>(random() % 24);
    for (int i = 0; i < pieces; ++i) {
      const int square = static_cast<int>(random() % 64);
      if (Occupied(board) & SquareBit(square)) continue;
      PlaceLetter(board, Letters[random() % (sizeof Letters - 1)], square);
    }
    // Kings and rooks on their squares more often than chance would put them.
    if (random() % 2) {
      board.whiteKing = SquareBit(4);
      board.whiteRooks |= SquareBit(0) | SquareBit(7);
      board.blackRooks &= ~board.whiteKing & ~board.whiteRooks;
    }
    if (random() % 2) board.blackKing = SquareBit(60);
    RefreshOccupancy(board);
    board.whiteLongCastle = static_cast<std::uint8_t>(random() % 2);
    board.whiteShortCastle = static_cast<std::uint8_t>(random() % 2);
    board.blackLongCastle = static_cast<std::uint8_t>(random() % 2);
    board.blackShortCastle = static_cast<std::uint8_t>(random() % 2);
    board.enPassantFile = static_cast<std::int8_t>(static_cast<int>(random() % 9) - 1);
    board.whiteToMove = static_cast<std::uint8_t>(random() % 2);
    if (UnsupportedBoardReason(board) != nullptr) continue;
    ++accepted;
    walk.Visit(board, 1, "a random board");
  }
  EXPECT_GT(accepted, 5000);
}

}  // namespace
}  // namespace quendle::test
