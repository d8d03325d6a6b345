// Doubled pawns, the hold on the centre, and how the opening has been played:
// centre pawns, minor pieces, an early queen.
#pragma once

#include "eval/eval_context.h"
#include "eval/evaluate.h"

namespace quendle {

// pawnStructurePenalty in every phase, centerScore outside the endgame, and
// centralPawnOpeningScore, noCentralPawnPenalty and earlyQueenPenalty in the
// opening only.
// Both colours in one call.
void ScorePawnsAndCentre(const EvalContext& context, EvalTerms* white, EvalTerms* black);

// Control of d4, e4, d5 and e5 is shared between the colours, so the opening
// gives it to both records at once.
void ScoreCentreControl(const EvalContext& context, EvalTerms* white, EvalTerms* black);

}  // namespace quendle
