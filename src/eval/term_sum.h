// The weighted sum of the term rows for one Board, without a record: every
// row is inlined for each phase and colour, and the rows a phase does not
// score are left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "eval/eval_context.h"
#include "eval/eval_terms.h"
#include "eval/weight_set.h"

namespace quendle {

inline constexpr std::size_t MaterialRow = TermIndex("Material");
inline constexpr std::size_t PlacementRow = TermIndex("Placement");

// Which rows the sum takes: all, or all but material and placement (which a
// child's evaluation takes from its parent's).
enum class SummedRows { All, WithoutMaterialAndPlacement };

namespace detail {

template <const WeightSet& Weights, SummedRows Summed, int Phase, std::size_t Row>
[[gnu::always_inline]] inline std::int32_t WeightedTerm(const EvalContext& context, Colour colour) {
  constexpr TermRow term = TermTable[Row];
  constexpr std::int32_t weight = Weights.rows[Phase][Row];
  constexpr bool fromParent = Summed == SummedRows::WithoutMaterialAndPlacement &&
                              (Row == MaterialRow || Row == PlacementRow);
  if constexpr (ScoredIn(term.phases, Phase) && !fromParent && weight != 0) {
    return weight * term.score(context, colour);
  } else {
    return 0;
  }
}

template <const WeightSet& Weights, SummedRows Summed, int Phase, std::size_t... Rows>
[[gnu::always_inline]] inline std::int32_t WhiteLessBlack(const EvalContext& context,
                                                          std::index_sequence<Rows...>) {
  return (0 + ... + WeightedTerm<Weights, Summed, Phase, Rows>(context, White)) -
         (0 + ... + WeightedTerm<Weights, Summed, Phase, Rows>(context, Black));
}

}  // namespace detail

// White's weighted total less Black's, in 1/Weights.unit of a centipawn.
template <const WeightSet& Weights, SummedRows Summed>
[[gnu::always_inline]] inline std::int32_t WhiteLessBlack(const EvalContext& context) {
  constexpr auto rows = std::make_index_sequence<TermCount>();
  switch (context.phase) {
    case GamePhaseOpening:
      return detail::WhiteLessBlack<Weights, Summed, GamePhaseOpening>(context, rows);
    case GamePhaseMiddlegame:
      return detail::WhiteLessBlack<Weights, Summed, GamePhaseMiddlegame>(context, rows);
    default: return detail::WhiteLessBlack<Weights, Summed, GamePhaseEndgame>(context, rows);
  }
}

// The weight of a row in the phase, for a sum taken outside the rows.
template <const WeightSet& Weights>
constexpr std::int32_t RowWeight(int phase, std::size_t row) {
  return Weights.rows[phase < GamePhaseCount ? phase : GamePhaseEndgame][row];
}

}  // namespace quendle
