// A set of weights for the rows of TermTable, by game phase, with a tempo
// for the side to move. The default protocol scores with the table's own
// weights (SpecifiedWeights); --strict with a set fitted to game results
// (StrictWeights, in strict_weights.h). The rows, their terms and the
// report are the same for both: only the multipliers differ.
#pragma once

#include <cstddef>
#include <cstdint>

#include "eval/eval_context.h"
#include "eval/eval_terms.h"

namespace quendle {

inline constexpr int GamePhaseCount = 3;

// Which evaluation a caller asks for: the one "boardscore" reports, or the
// one --strict searches with (its own weights, a tempo and the endgame
// knowledge of endgame_scale.h).
enum class EvalSet : std::uint8_t { Specified, Strict };

struct WeightSet {
  // Every weight and the tempo are in 1/unit of a centipawn per point of
  // the term: a finer step than whole multiples for the fitted set.
  std::int32_t unit;
  std::int32_t rows[GamePhaseCount][TermCount];  // by game phase, then row of TermTable
  std::int32_t tempo[GamePhaseCount];            // for the side to move, by game phase
};

// The weights of TermTable in every phase, no tempo: the default protocol.
inline constexpr WeightSet SpecifiedWeights = [] {
  WeightSet set{1, {}, {}};
  for (int phase = 0; phase < GamePhaseCount; ++phase) {
    for (std::size_t row = 0; row < TermCount; ++row) set.rows[phase][row] = TermTable[row].weight;
  }
  return set;
}();

}  // namespace quendle
