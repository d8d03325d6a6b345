// Fixed patterns of single piece kinds: rooks on open files, rooks and
// queens that see each other, the bishop pair, hemmed-in bishops, knights on
// the rim.
#pragma once

#include "eval/eval_context.h"
#include "eval/evaluate.h"

namespace quendle {

// rookFileScore, coordScore and bishopPairBonus in every phase;
// bishopKingPawnBlockPenalty, kingSideBishopTrapPenalty and knightEdgePenalty
// outside the endgame; bishopBlockPenalty in the opening only.
// Both colours in one call.
void ScorePiecePatterns(const EvalContext& context, EvalTerms* white, EvalTerms* black);

// Rooks, and queens, that take part in coordination: at most the ten of each
// kind on the lowest squares.
inline constexpr int MaxCoordinatedPieces = 10;

}  // namespace quendle
