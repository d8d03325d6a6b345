// How exposed each king is, and whether it has castled or shut in a rook.
#pragma once

#include "board/board.h"
#include "eval/eval_context.h"
#include "eval/evaluate.h"

namespace quendle {

// kingSafetyPenalty in every phase; kingDevelopmentScore, castledShieldPenalty
// and rookCornerTrapPenalty outside the endgame. A colour without a king has
// no zone, no shield and is never in check, so its kingSafetyPenalty is 0, and
// no king stands on a square that the other three terms look for.
// Both colours in one call.
void ScoreKingSafety(const Board& board, const EvalContext& context, EvalTerms* white,
                     EvalTerms* black);

}  // namespace quendle
