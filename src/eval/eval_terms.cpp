/*
 * Fills both colours' records from one shared context and sums a record into its weighted total.
 */
#include "eval/eval_terms.h"

namespace quendle {

void EvaluateTerms(const Board& board, EvalTerms* white, EvalTerms* black) {
  const EvalContext context = BuildEvalContext(board);
  for (std::size_t row = 0; row < TermCount; ++row) {
    const TermRow& term = TermTable[row];
    const bool scored = ScoredIn(term.phases, context.phase);
    (*white)[row] = scored ? term.score(context, White) : 0;
    (*black)[row] = scored ? term.score(context, Black) : 0;
  }
}

// Penalty rows carry negative weights, so a Pawn Structure Penalty of 10 adds -10 to the total.
std::int32_t TotalScore(const EvalTerms& terms) {
  std::int32_t total = 0;
  for (std::size_t row = 0; row < TermCount; ++row) total += TermTable[row].weight * terms[row];
  return total;
}

}  // namespace quendle
