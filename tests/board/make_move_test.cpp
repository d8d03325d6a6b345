#include "board/make_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/keys.h"
#include "movegen/attack_tables.h"
#include "movegen/test_boards.h"

namespace quendle::test {
namespace {

Move TextMove(const char* text) { return TextToMove(text); }

// Plays the moves with the key-updating maker from a key computed from
// scratch, checking the key against a fresh one after every move.
struct Played {
  Board board;
  PositionKey key;
};

Played PlayAll(Board board, const std::vector<const char*>& moves) {
  PositionKey key = ComputeKey(board);
  for (const char* m : moves) {
    MakeMove(board, TextMove(m), key);
    EXPECT_EQ(key, ComputeKey(board)) << "after " << m;
  }
  return {board, key};
}

TEST(MakeMove, PublishedKeysAlongAGame) {
  const Played e4 = PlayAll(StartPosition, {"e2e4"});
  EXPECT_EQ(e4.key, 0x823C9B50FD114196ULL);
  EXPECT_EQ(e4.board.enPassantFile, -1);  // no black pawn beside e4
  const Played f5 = PlayAll(StartPosition, {"e2e4", "d7d5", "e4e5", "f7f5"});
  EXPECT_EQ(f5.key, 0x22A48B5A8E47FF78ULL);
  EXPECT_EQ(f5.board.enPassantFile, 5);
}

TEST(MakeMove, Castling) {
  struct Case {
    const char* fen;
    const char* move;
    const char* after;  // placement after the move
    std::uint32_t whiteLong, whiteShort, blackLong, blackShort;
  };
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5", "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1", 0, 0, 1, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5", "e1c1", "r3k2r/8/8/8/8/8/8/2KR3R", 0, 0, 1, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5", "e8g8", "r4rk1/8/8/8/8/8/8/R3K2R", 1, 1, 0, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5", "e8c8", "2kr3r/8/8/8/8/8/8/R3K2R", 1, 1, 0, 0},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5", "e1e2", "r3k2r/8/8/8/8/8/4K3/R6R", 0, 0, 1, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5", "h1h5", "r3k2r/8/8/7R/8/8/8/R3K3", 1, 0, 1, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5", "a8a5", "4k2r/8/8/r7/8/8/8/R3K2R", 1, 1, 0, 1},
      // A capture on a corner takes the right to castle with the rook there.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5", "a1a8", "R3k2r/8/8/8/8/8/8/4K2R", 0, 1, 0, 1},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5", "h8h1", "r3k3/8/8/8/8/8/8/R3K2r", 1, 0, 1, 0},
      {"r3k2r/8/8/8/8/8/6B1/R3K2R w KQkq - 5", "g2a8", "B3k2r/8/8/8/8/8/8/R3K2R", 1, 1, 0, 1},
      {"r3k2r/8/8/8/8/8/1b6/R3K2R b KQkq - 5", "b2a1", "r3k2r/8/8/8/8/8/8/b3K2R", 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    const Played played = PlayAll(BoardFromFen(c.fen), {c.move});
    const Board expected = BoardFromFen(c.after);
    const Board& b = played.board;
    EXPECT_EQ(Occupied(b), Occupied(expected)) << c.fen << " " << c.move;
    EXPECT_EQ(b.whiteRooks, expected.whiteRooks) << c.move;
    EXPECT_EQ(b.blackRooks, expected.blackRooks) << c.move;
    EXPECT_EQ(b.whiteKing, expected.whiteKing) << c.move;
    EXPECT_EQ(b.blackKing, expected.blackKing) << c.move;
    EXPECT_EQ(b.whiteLongCastle, c.whiteLong) << c.move;
    EXPECT_EQ(b.whiteShortCastle, c.whiteShort) << c.move;
    EXPECT_EQ(b.blackLongCastle, c.blackLong) << c.move;
    EXPECT_EQ(b.blackShortCastle, c.blackShort) << c.move;
  }
  const Played castled = PlayAll(BoardFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5"), {"e1g1"});
  EXPECT_EQ(castled.board.fiftyMoveCounter, 6);
  EXPECT_EQ(castled.board.whiteToMove, 0u);
}

TEST(MakeMove, PawnMoves) {
  struct Case {
    const char* what;
    const char* fen;
    const char* move;
    const char* after;  // placement after the move
    int enPassantFile;
    int fiftyMoveCounter;
  };
  const Case cases[] = {
      {"en passant takes the pawn behind the target",
       "4k3/8/8/3pP3/8/8/8/4K3 w - d6 7",
       "e5d6",
       "4k3/8/3P4/8/8/8/8/4K3",
       -1,
       0},
      {"black en passant",
       "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 7",
       "e4d3",
       "4k3/8/8/8/8/3p4/8/4K3",
       -1,
       0},
      {"double push beside an enemy pawn sets the file",
       "4k3/8/8/8/3p4/8/4P3/4K3 w - - 7",
       "e2e4",
       "4k3/8/8/8/3pP3/8/8/4K3",
       4,
       0},
      {"double push with nobody beside sets none",
       "4k3/8/8/8/8/8/4P3/4K3 w - - 7",
       "e2e4",
       "4k3/8/8/8/4P3/8/8/4K3",
       -1,
       0},
      {"a pawn on the far side of the board is not beside",
       "4k3/8/8/8/7p/8/P7/4K3 w - - 7",
       "a2a4",
       "4k3/8/8/8/P6p/8/8/4K3",
       -1,
       0},
      {"black double push beside a white pawn",
       "4k3/1p6/8/2P5/8/8/8/4K3 b - - 7",
       "b7b5",
       "4k3/8/8/1pP5/8/8/8/4K3",
       1,
       0},
      {"promotion to a knight",
       "4k3/1P6/8/8/8/8/8/4K3 w - - 7",
       "b7b8n",
       "1N2k3/8/8/8/8/8/8/4K3",
       -1,
       0},
      {"promotion capture to a queen",
       "r3k3/1P6/8/8/8/8/8/4K3 w - - 7",
       "b7a8q",
       "Q3k3/8/8/8/8/8/8/4K3",
       -1,
       0},
      {"black promotion to a rook",
       "4k3/8/8/8/8/8/6p1/4K3 b - - 7",
       "g2g1r",
       "4k3/8/8/8/8/8/8/4K1r1",
       -1,
       0},
      {"promotion code that names no piece leaves the square empty",
       "4k3/1P6/8/8/8/8/8/4K3 w - - 7",
       "b7b8k",
       "4k3/8/8/8/8/8/8/4K3",
       -1,
       0},
      {"a quiet piece move counts on",
       "4k3/8/8/8/8/8/8/4K1N1 w - - 7",
       "g1f3",
       "4k3/8/8/8/8/5N2/8/4K3",
       -1,
       8},
      {"the counter wraps modulo 256",
       "4k3/8/8/8/8/8/8/4K1N1 w - - 255",
       "g1f3",
       "4k3/8/8/8/8/5N2/8/4K3",
       -1,
       0},
      {"a capture resets it",
       "4k3/8/8/8/8/5n2/8/4K1N1 w - - 7",
       "g1f3",
       "4k3/8/8/8/8/5N2/8/4K3",
       -1,
       0},
      {"no piece on the from square: the capture still happens",
       "4k3/8/8/8/8/5n2/8/4K3 w - - 7",
       "g1f3",
       "4k3/8/8/8/8/8/8/4K3",
       -1,
       0},
  };
  for (const Case& c : cases) {
    const Played played = PlayAll(BoardFromFen(c.fen), {c.move});
    const Board expected = BoardFromFen(c.after);
    const Board& b = played.board;
    EXPECT_EQ(WhitePieces(b), WhitePieces(expected)) << c.what;
    EXPECT_EQ(BlackPieces(b), BlackPieces(expected)) << c.what;
    EXPECT_EQ(b.whiteQueens, expected.whiteQueens) << c.what;
    EXPECT_EQ(b.whiteKnights, expected.whiteKnights) << c.what;
    EXPECT_EQ(b.blackRooks, expected.blackRooks) << c.what;
    EXPECT_EQ(b.whitePawns, expected.whitePawns) << c.what;
    EXPECT_EQ(b.blackPawns, expected.blackPawns) << c.what;
    EXPECT_EQ(b.enPassantFile, c.enPassantFile) << c.what;
    EXPECT_EQ(b.fiftyMoveCounter, c.fiftyMoveCounter) << c.what;
  }
}

TEST(MakeMove, EnPassantKeys) {
  // An en-passant square that no pawn can use, then any move.
  PlayAll(BoardFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3"), {"g8f6"});
  // Black's b7b5 beside c5 while White's e2e4 beside d4 left file e usable:
  // afterwards only the file-b key is part of the key.
  const Board before = BoardFromFen("4k3/1p6/8/2P5/3pP3/8/8/4K3 b - e3");
  ASSERT_TRUE(EnPassantInKey(before));
  const Played played = PlayAll(before, {"b7b5"});
  EXPECT_EQ(played.board.enPassantFile, 1);
  EXPECT_TRUE(EnPassantInKey(played.board));
  // Pawns on both sides of the pushed pawn: its file enters the key once.
  PlayAll(BoardFromFen("4k3/3p4/8/2P1P3/8/8/8/4K3 b"), {"d7d5"});
}

TEST(MakeMove, KeylessMakerSetsTheFileAfterEveryDoublePush) {
  Board board = StartPosition;
  MakeMoveNoKey(board, TextMove("a2a4"));
  EXPECT_EQ(board.enPassantFile, 0);
  Board keyed = StartPosition;
  PositionKey key = ComputeKey(keyed);
  MakeMove(keyed, TextMove("a2a4"), key);
  EXPECT_EQ(keyed.enPassantFile, -1);
  MakeMoveNoKey(board, TextMove("g8f6"));
  EXPECT_EQ(board.enPassantFile, -1);
}

TEST(MakeMove, NullMove) {
  struct Case {
    const char* fen;
  };
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 9"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 9"},  // usable en-passant file leaves the key
      {"4k3/8/8/3p4/8/8/8/4K3 w - d6 9"},   // unusable file was never in it
  };
  for (const Case& c : cases) {
    Board board = BoardFromFen(c.fen);
    const Board before = board;
    PositionKey key = ComputeKey(board);
    MakeNullMove(board, key);
    EXPECT_EQ(key, ComputeKey(board)) << c.fen;
    EXPECT_EQ(board.enPassantFile, -1);
    EXPECT_EQ(board.whiteToMove, 1 - before.whiteToMove);
    EXPECT_EQ(board.fiftyMoveCounter, before.fiftyMoveCounter);
    EXPECT_EQ(board.whiteLongCastle, before.whiteLongCastle);
    EXPECT_EQ(board.blackShortCastle, before.blackShortCastle);
    EXPECT_EQ(Occupied(board), Occupied(before));
  }
}

}  // namespace
}  // namespace quendle::test
