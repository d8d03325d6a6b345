#include "board/keys.h"

#include <bit>
#include <initializer_list>

namespace quendle {

PositionKey CurrentKey = 0;
GameHistory History;

PositionKey XorPieceKeys(Bitboard pieces, PositionKey key, int row) {
  while (pieces) {
    const int square = std::countr_zero(pieces);
    key ^= ZobristKeys[64 * row + square];
    pieces &= pieces - 1;
  }
  return key;
}

bool EnPassantInKey(const Board& board) {
  const int file = board.enPassantFile;
  if (file < 0 || file > 7) return false;
  // The capturing pawns stand on rank 5 (White to move) or rank 4 (Black).
  const Bitboard rank = board.whiteToMove ? 0x000000FF00000000ULL : 0x00000000FF000000ULL;
  const Bitboard pawns = Pieces(board, SideToMove(board), Pawn) & rank;
  Bitboard beside = 0;
  if (file > 0) beside |= 0x0101010101010101ULL << (file - 1);
  if (file < 7) beside |= 0x0101010101010101ULL << (file + 1);
  return (pawns & beside) != 0;
}

PositionKey ComputeKey(const Board& board) {
  PositionKey key = 0;
  // Kinds in key-row order, Black before White within each.
  for (const PieceCode kind : {Pawn, Knight, Bishop, Rook, Queen, King}) {
    for (const Colour colour : {Black, White}) {
      key = XorPieceKeys(Pieces(board, colour, kind), key, KeyRowOf(colour, kind));
    }
  }
  if (board.whiteToMove == 1) key ^= ZobristKeys[WhiteToMoveKey];
  if (board.whiteShortCastle) key ^= ZobristKeys[WhiteShortCastleKey];
  if (board.whiteLongCastle) key ^= ZobristKeys[WhiteLongCastleKey];
  if (board.blackShortCastle) key ^= ZobristKeys[BlackShortCastleKey];
  if (board.blackLongCastle) key ^= ZobristKeys[BlackLongCastleKey];
  if (EnPassantInKey(board)) key ^= ZobristKeys[EnPassantKey + board.enPassantFile];
  return key;
}

void HistoryClear() { History.count = 0; }

void HistoryPush(PositionKey key) {
  if (History.count < GameHistorySize) History.keys[History.count++] = key;
}

void HistoryPop() {
  if (History.count >= 1) --History.count;
}

int IsRepetition(PositionKey key) {
  int seen = 0;
  for (int i = 0; i < History.count; ++i) {
    if (History.keys[i] == key && ++seen > 2) return 1;
  }
  return 0;
}

void ResetCurrentKeyAndHistory() {
  CurrentKey = ComputeKey(CurrentBoard);
  HistoryClear();
  HistoryPush(CurrentKey);
}

}  // namespace quendle
