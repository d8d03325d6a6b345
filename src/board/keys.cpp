/*
 * Computes position keys by XOR of ZobristKeys entries and keeps a list of past keys to detect
 * repetition. ComputeKey starts from zero and adds the pieces, the side to move, the castling
 * rights and, if EnPassantInKey allows it, the en-passant file. As XOR gives the same result in
 * any order, the sequence of these steps does not affect the key.
 */
#include "board/keys.h"

#include <bit>
#include <initializer_list>

namespace quendle {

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
  // The edge tests matter: for file 7 a shift by 8 would mark a-file squares as neighbours, and
  // for file 0 the shift would be negative.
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

void HistoryClear(GameHistory& history) { history.count = 0; }

void HistoryPush(GameHistory& history, PositionKey key) {
  // When the list is full the key is dropped, which keeps the write inside the array.
  if (history.count < GameHistorySize) history.keys[history.count++] = key;
}

void HistoryPop(GameHistory& history) {
  if (history.count >= 1) --history.count;
}

bool IsRepetition(const GameHistory& history, PositionKey key) {
  int seen = 0;
  for (int i = 0; i < history.count; ++i) {
    // The third equal entry answers true; a current key that is already pushed counts as one of
    // them.
    if (history.keys[i] == key && ++seen > 2) return true;
  }
  return false;
}

}  // namespace quendle
