// Static evaluation of a Board in centipawns.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

// White's total minus Black's when side is nonzero, the reverse when 0.
// Reads only the piece sets and castling flags. With report nonzero the
// 48-line term report is printed before returning.
//
// A Board without a king of one colour still gets a score: that colour's
// king attacks nothing, has no zone or shield and is never in check, so its
// kingSafetyPenalty is 0; every other term is scored as usual (no king stands
// on a castled or starting square).
std::int32_t Evaluate(const Board& board, int side, int report);

// The score for the side to move, report off: what the search asks for.
inline std::int32_t EvaluateForSideToMove(const Board& board) {
  return Evaluate(board, static_cast<int>(board.whiteToMove), 0);
}

}  // namespace quendle
