// What the selective search learns of quiet moves and captures as it goes:
// killers, counter moves and history scores, all one worker's own. Scores
// move by a bonus for a move that cut a node off and a malus for the moves
// tried before it, and stay within +-HistoryMax.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/engine_limits.h"

namespace quendle {

inline constexpr std::int32_t HistoryMax = 16384;

// A piece of a colour on a square, the index of a move's destination that
// the continuation histories use: (colour * 7 + kind) * 64 + square.
inline constexpr int PieceSquares = 2 * 7 * 64;

using HistoryScore = std::int16_t;
using ContinuationRow = HistoryScore[PieceSquares];

struct History {
  HistoryScore butterfly[2][64][64];   // side, from, to
  HistoryScore captures[2][7][64][7];  // side, moving kind, to, captured kind
  // The reply to the move that landed on a piece-square.
  ContinuationRow continuation[PieceSquares];
  Move counterMoves[PieceSquares];
};

constexpr int PieceSquareOf(Colour side, Move move) {
  return (static_cast<int>(side) * 7 + static_cast<int>(MovingPiece(move) & 7u)) * 64 +
         ToSquare(move);
}

// The kind a capture takes: a pawn for en passant.
constexpr int CapturedKind(Move move) {
  return IsEnPassant(move) ? static_cast<int>(Pawn) : static_cast<int>(CapturedPiece(move) & 7u);
}

// Captures and queen promotions: the moves the picker scores by material
// (the quiescence search, which generates captures alone, plays the
// captures among them).
constexpr bool IsNoisy(Move move) {
  return IsCapture(move) || (IsPromotion(move) && PromotionPiece(move) == Queen);
}

// How much a cut-off at this depth moves a history score.
constexpr std::int32_t HistoryBonus(int depth) {
  const std::int32_t bonus = 16 * depth * depth + 32 * depth;
  return bonus < 1600 ? bonus : 1600;
}

// Moves a score toward +-HistoryMax by `delta`, less the nearer it is.
inline void AddHistory(HistoryScore& score, std::int32_t delta) {
  const std::int32_t magnitude = delta < 0 ? -delta : delta;
  const std::int32_t updated = score + delta - score * magnitude / HistoryMax;
  score = static_cast<HistoryScore>(updated);
}

void ClearHistory(History& history);

}  // namespace quendle
