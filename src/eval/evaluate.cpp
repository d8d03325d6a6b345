#include "eval/evaluate.h"

#include <utility>

#include "eval/eval_context.h"
#include "eval/eval_report.h"
#include "eval/eval_terms.h"

namespace quendle {

namespace {

// One row's weighted value for one colour; every row is inlined for each
// phase and colour, so the sum keeps no record and skips whatever the phase
// does not score.
template <int Phase, std::size_t Row>
[[gnu::always_inline]] inline std::int32_t WeightedTerm(const EvalContext& context, Colour colour) {
  constexpr TermRow term = TermTable[Row];
  if constexpr (ScoredIn(term.phases, Phase)) {
    return term.weight * term.score(context, colour);
  } else {
    return 0;
  }
}

template <int Phase, std::size_t... Rows>
std::int32_t WhiteLessBlack(const EvalContext& context, std::index_sequence<Rows...>) {
  return (0 + ... + WeightedTerm<Phase, Rows>(context, White)) -
         (0 + ... + WeightedTerm<Phase, Rows>(context, Black));
}

std::int32_t WhiteLessBlack(const EvalContext& context) {
  constexpr auto rows = std::make_index_sequence<TermCount>();
  switch (context.phase) {
    case GamePhaseOpening: return WhiteLessBlack<GamePhaseOpening>(context, rows);
    case GamePhaseMiddlegame: return WhiteLessBlack<GamePhaseMiddlegame>(context, rows);
    default: return WhiteLessBlack<GamePhaseEndgame>(context, rows);
  }
}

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
  const std::int32_t score = WhiteLessBlack(BuildEvalContext(board));
  return side ? score : -score;
}

}  // namespace quendle
