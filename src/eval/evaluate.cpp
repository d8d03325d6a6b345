/*
 * Scores a board by one of two routes: a direct White-less-Black sum, or, when a report is wanted,
 * both colours' terms filled, totalled and printed.
 */
#include "eval/evaluate.h"

#include "eval/eval_context.h"
#include "eval/eval_report.h"
#include "eval/eval_terms.h"
#include "eval/term_sum.h"

namespace quendle {

namespace {

std::int32_t EvaluateWithReport(const Board& board, int side) {
  EvalTerms white;
  EvalTerms black;
  EvaluateTerms(board, &white, &black);
  const std::int32_t whiteTotal = TotalScore(white);
  const std::int32_t blackTotal = TotalScore(black);
  PrintEvalReport(white, black);
  return side ? whiteTotal - blackTotal : blackTotal - whiteTotal;
}

}  // namespace

std::int32_t Evaluate(const Board& board, int side, int report) {
  if (report) return EvaluateWithReport(board, side);
  const std::int32_t score = WhiteLessBlack<SummedRows::All>(BuildEvalContext(board));
  // The sum is White's view, so 30 becomes -30 when side is 0.
  return side ? score : -score;
}

}  // namespace quendle
