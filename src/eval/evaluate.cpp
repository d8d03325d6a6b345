/*
 * Turns a Board into one score, with the specified weights in Evaluate and the strict ones in
 * EvaluateStrict. Both sum White's terms less Black's over an EvalContext and set the sign last; a
 * report goes through full term records instead. StrictWhiteScore finishes a strict sum and also
 * serves EvaluateChild.
 */
#include "eval/evaluate.h"

#include "eval/endgame_scale.h"
#include "eval/eval_context.h"
#include "eval/eval_report.h"
#include "eval/eval_terms.h"
#include "eval/strict_weights.h"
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
  const std::int32_t score =
      WhiteLessBlack<SpecifiedWeights, SummedRows::All>(BuildEvalContext(board));
  return side ? score : -score;
}

std::int32_t StrictWhiteScore(const Board& board, int phase, std::int32_t weightedSum) {
  const std::int32_t tempo = StrictWeights.tempo[phase < GamePhaseCount ? phase : GamePhaseEndgame];
  // The tempo is in the same fine unit as the sum, so it is added before the division.
  const std::int32_t sum = weightedSum + (board.whiteToMove ? tempo : -tempo);
  // Scaling comes last, so a dead draw is exactly 0 despite the tempo.
  return ScaledForEndgame(board, sum / StrictWeights.unit);
}

std::int32_t EvaluateStrict(const Board& board) {
  const EvalContext context = BuildEvalContext(board);
  const std::int32_t score = StrictWhiteScore(
      board, context.phase, WhiteLessBlack<StrictWeights, SummedRows::All>(context));
  return board.whiteToMove ? score : -score;
}

}  // namespace quendle
