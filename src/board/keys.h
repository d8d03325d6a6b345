// Polyglot position keys and the game history used for repetitions.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/zobrist_keys.h"

namespace quendle {

// Rows of ZobristKeys for the piece keys: 64 * row + square.
enum KeyRow : int {
  BlackPawnRow = 0,
  WhitePawnRow,
  BlackKnightRow,
  WhiteKnightRow,
  BlackBishopRow,
  WhiteBishopRow,
  BlackRookRow,
  WhiteRookRow,
  BlackQueenRow,
  WhiteQueenRow,
  BlackKingRow,
  WhiteKingRow,
};
// The key row of one side's pieces of one kind (kind Pawn to Queen).
constexpr int KeyRowOf(Colour colour, PieceCode kind) {
  constexpr int BlackRowOfKind[7] = {
      0, BlackPawnRow, BlackRookRow, BlackKnightRow, BlackBishopRow, BlackKingRow, BlackQueenRow};
  return BlackRowOfKind[kind] + (colour == White ? 1 : 0);
}

inline constexpr int WhiteShortCastleKey = 768;
inline constexpr int WhiteLongCastleKey = 769;
inline constexpr int BlackShortCastleKey = 770;
inline constexpr int BlackLongCastleKey = 771;
inline constexpr int EnPassantKey = 772;  // + file
inline constexpr int WhiteToMoveKey = 780;

PositionKey ComputeKey(const Board& board);
PositionKey XorPieceKeys(Bitboard pieces, PositionKey key, int row);

// True when the en-passant file of the board enters its key: a pawn of the
// side to move stands beside the pawn that has just advanced two squares.
bool EnPassantInKey(const Board& board);

// The keys of the positions of a game, oldest first; full, it takes no more.
inline constexpr int GameHistorySize = 16384;
struct GameHistory {
  std::uint64_t keys[GameHistorySize];
  std::int32_t count;
};

void HistoryClear(GameHistory& history);
void HistoryPush(GameHistory& history, PositionKey key);
void HistoryPop(GameHistory& history);
// True when the key stands in the history three times or more.
bool IsRepetition(const GameHistory& history, PositionKey key);

}  // namespace quendle
