// Static evaluation of a Board in centipawns.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/weight_set.h"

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

// The evaluation --strict searches with, for the side to move: the same
// terms weighed by StrictWeights with its tempo, then the endgame knowledge
// of endgame_scale.h (a dead draw is exactly 0, a drawish ending shrinks
// toward 0, and so does a long fifty-move count). "boardscore" and every
// other diagnostic keep Evaluate.
std::int32_t EvaluateStrict(const Board& board);

// Either evaluation for the side to move.
inline std::int32_t EvaluateForSideToMove(const Board& board, EvalSet set) {
  return set == EvalSet::Strict ? EvaluateStrict(board) : EvaluateForSideToMove(board);
}

// White's strict score from the weighted sum of the rows (in
// StrictWeights.unit) for a Board of the phase: the tempo, the unit and the
// endgame knowledge applied.
std::int32_t StrictWhiteScore(const Board& board, int phase, std::int32_t weightedSum);

}  // namespace quendle
