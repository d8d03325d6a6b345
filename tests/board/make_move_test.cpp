#include "board/make_move.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board_matchers.h"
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

// Each row: a position, one move, and the whole position it leaves.
struct MoveCase {
  const char* what;
  const char* fen;
  const char* move;
  const char* after;
};

void ExpectPlays(const MoveCase& c) {
  const Played played = PlayAll(BoardFromFen(c.fen), {c.move});
  EXPECT_TRUE(SameBoard(played.board, BoardFromFen(c.after))) << c.what << ": " << c.move;
  EXPECT_TRUE(CopyMakersAgree(BoardFromFen(c.fen), TextMove(c.move))) << c.move;
}

TEST(MakeMove, Castling) {
  const char* const start = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5";
  const char* const startBlack = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5";
  const MoveCase cases[] = {
      {"white short", start, "e1g1", "r3k2r/8/8/8/8/8/8/R4RK1 b kq - 6"},
      {"white long", start, "e1c1", "r3k2r/8/8/8/8/8/8/2KR3R b kq - 6"},
      {"black short", startBlack, "e8g8", "r4rk1/8/8/8/8/8/8/R3K2R w KQ - 6"},
      {"black long", startBlack, "e8c8", "2kr3r/8/8/8/8/8/8/R3K2R w KQ - 6"},
      {"a king step loses both rights", start, "e1e2", "r3k2r/8/8/8/8/8/4K3/R6R b kq - 6"},
      {"a rook move loses its side's right", start, "h1h5", "r3k2r/8/8/7R/8/8/8/R3K3 b Qkq - 6"},
      {"black rook move", startBlack, "a8a5", "4k2r/8/8/r7/8/8/8/R3K2R w KQk - 6"},
      // A capture on a corner takes the right to castle with the rook there.
      {"rook takes rook", start, "a1a8", "R3k2r/8/8/8/8/8/8/4K2R b Kk - 0"},
      {"black rook takes rook", startBlack, "h8h1", "r3k3/8/8/8/8/8/8/R3K2r w Qq - 0"},
      {"bishop takes a corner rook",
       "r3k2r/8/8/8/8/8/6B1/R3K2R w KQkq - 5",
       "g2a8",
       "B3k2r/8/8/8/8/8/8/R3K2R b KQk - 0"},
      {"black bishop takes a corner rook",
       "r3k2r/8/8/8/8/8/1b6/R3K2R b KQkq - 5",
       "b2a1",
       "r3k2r/8/8/8/8/8/8/b3K2R w Kkq - 0"},
  };
  for (const MoveCase& c : cases) ExpectPlays(c);
}

TEST(MakeMove, PawnAndCounterMoves) {
  const MoveCase cases[] = {
      {"en passant takes the pawn behind the target",
       "4k3/8/8/3pP3/8/8/8/4K3 w - d6 7",
       "e5d6",
       "4k3/8/3P4/8/8/8/8/4K3 b - - 0"},
      {"black en passant",
       "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 7",
       "e4d3",
       "4k3/8/8/8/8/3p4/8/4K3 w - - 0"},
      {"double push beside an enemy pawn sets the file",
       "4k3/8/8/8/3p4/8/4P3/4K3 w - - 7",
       "e2e4",
       "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0"},
      {"double push with nobody beside sets none",
       "4k3/8/8/8/8/8/4P3/4K3 w - - 7",
       "e2e4",
       "4k3/8/8/8/4P3/8/8/4K3 b - - 0"},
      {"a pawn on the far side of the board is not beside",
       "4k3/8/8/8/7p/8/P7/4K3 w - - 7",
       "a2a4",
       "4k3/8/8/8/P6p/8/8/4K3 b - - 0"},
      {"black double push beside a white pawn",
       "4k3/1p6/8/2P5/8/8/8/4K3 b - - 7",
       "b7b5",
       "4k3/8/8/1pP5/8/8/8/4K3 w - b6 0"},
      {"promotion to a knight",
       "4k3/1P6/8/8/8/8/8/4K3 w - - 7",
       "b7b8n",
       "1N2k3/8/8/8/8/8/8/4K3 b - - 0"},
      {"promotion capture to a queen",
       "r3k3/1P6/8/8/8/8/8/4K3 w - - 7",
       "b7a8q",
       "Q3k3/8/8/8/8/8/8/4K3 b - - 0"},
      {"black promotion to a rook",
       "4k3/8/8/8/8/8/6p1/4K3 b - - 7",
       "g2g1r",
       "4k3/8/8/8/8/8/8/4K1r1 w - - 0"},
      {"promotion code that names no piece leaves the square empty",
       "4k3/1P6/8/8/8/8/8/4K3 w - - 7",
       "b7b8k",
       "4k3/8/8/8/8/8/8/4K3 b - - 0"},
      {"a quiet piece move counts on",
       "4k3/8/8/8/8/8/8/4K1N1 w - - 7",
       "g1f3",
       "4k3/8/8/8/8/5N2/8/4K3 b - - 8"},
      {"the counter wraps modulo 256",
       "4k3/8/8/8/8/8/8/4K1N1 w - - 255",
       "g1f3",
       "4k3/8/8/8/8/5N2/8/4K3 b - - 0"},
      {"a capture resets it",
       "4k3/8/8/8/8/5n2/8/4K1N1 w - - 7",
       "g1f3",
       "4k3/8/8/8/8/5N2/8/4K3 b - - 0"},
      {"no piece on the from square: the capture still happens",
       "4k3/8/8/8/8/5n2/8/4K3 w - - 7",
       "g1f3",
       "4k3/8/8/8/8/8/8/4K3 b - - 0"},
  };
  for (const MoveCase& c : cases) ExpectPlays(c);
}

// Only move text can name a king's square as a target: the king stays, in
// its set and in its side's occupancy, whatever else is taken there.
TEST(MakeMove, ACaptureNeverRemovesAKing) {
  const Board board = BoardFromFen("7k/8/8/8/8/8/8/4K2R w - - 7");
  for (const Move move : {TextMove("h1h8"), TextMove("h1h8") | MoveCapture | Rook << 26}) {
    EXPECT_TRUE(CopyMakersAgree(board, move));
    Board child;
    MakeMoveNoKey(board, move, child);
    EXPECT_EQ(child.blackKing, SquareBit(63));
    EXPECT_EQ(child.blackPieces, SquareBit(63));
    EXPECT_EQ(child.whitePieces, SquareBit(4) | SquareBit(63));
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

// The move makers go by the piece a move word names only where that piece
// stands on the from square: a word that names no piece, or any other one,
// plays exactly as the word read from text.
TEST(MakeMove, ANamedPieceIsOnlyAHint) {
  struct Case {
    const char* fen;
    const char* move;
  };
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5", "e1g1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 5", "a8a1"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 3", "e5d6"},
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 7", "b7b8n"},
      {"4k3/8/8/8/8/2n5/8/1Q2K3 w - - 7", "b1c1"},
      {"4k3/8/8/8/8/2n5/8/1B2K3 b - - 7", "c3b1"},
      {"4k3/8/8/8/8/8/8/4K3 w - - 7", "a1a2"},  // nothing on the from square
  };
  for (const Case& c : cases) {
    const Board board = BoardFromFen(c.fen);
    const Move plain = TextMove(c.move);
    Board expected = board;
    PositionKey expectedKey = ComputeKey(board);
    MakeMove(expected, plain, expectedKey);
    for (Move code = 0; code < 8; ++code) {
      const Move named = plain | code << 26;
      Board child;
      PositionKey key = ComputeKey(board);
      MakeMove(board, named, child, key);
      EXPECT_TRUE(SameBoard(child, expected)) << c.move << " naming piece " << code;
      EXPECT_EQ(key, expectedKey) << c.move << " naming piece " << code;
      EXPECT_TRUE(CopyMakersAgree(board, named)) << c.move << " naming piece " << code;
    }
  }
}

// A pawn's move along its file has a path of its own in the move makers; it
// must play as the same word naming no piece, which takes the general one:
// pushes with and without an enemy pawn beside the double step, for both
// colours, onto an enemy piece (a word from text) and onto the last rank
// without a promotion code.
TEST(MakeMove, APawnPushPlaysAsTheGeneralMove) {
  struct Case {
    const char* fen;
    const char* move;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 7", "e2e3"},
      {"4k3/8/8/8/8/8/4P3/4K3 w - - 7", "e2e4"},
      {"4k3/8/8/8/3p4/8/4P3/4K3 w - - 7", "e2e4"},
      {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 7", "d7d5"},
      {"4k3/3p4/8/8/8/8/8/4K3 b - e3 7", "d7d6"},
      {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 7", "e2e3"},
      {"4k3/4P3/8/8/8/8/8/4K3 w - - 7", "e7e8"},
  };
  for (const Case& c : cases) {
    const Board board = BoardFromFen(c.fen);
    const Move plain = TextMove(c.move);
    const Move named = plain | Pawn << 26;
    Board general;
    Board pushed;
    MakeMoveNoKey(board, plain, general);
    MakeMoveNoKey(board, named, pushed);
    EXPECT_TRUE(SameBoard(pushed, general)) << c.fen << " " << c.move << " (key-less)";
    PositionKey generalKey = ComputeKey(board);
    PositionKey pushedKey = generalKey;
    MakeMove(board, plain, general, generalKey);
    MakeMove(board, named, pushed, pushedKey);
    EXPECT_TRUE(SameBoard(pushed, general)) << c.fen << " " << c.move << " (keyed)";
    EXPECT_EQ(pushedKey, ComputeKey(pushed)) << c.fen << " " << c.move;
    EXPECT_TRUE(CopyMakersAgree(board, named)) << c.fen << " " << c.move;
  }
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
    // Only the side to move and the en-passant file change.
    Board expected = before;
    expected.enPassantFile = -1;
    expected.whiteToMove = 1 - before.whiteToMove;
    EXPECT_TRUE(SameBoard(board, expected)) << c.fen;
  }
}

}  // namespace
}  // namespace quendle::test
