// The one sort the search uses on moves.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

// Stable insertion sort of moves by their scores, highest first: an entry
// passes its predecessor only on a strictly greater score, so ties keep the
// order they came in. Scores move with their moves.
inline void SortMovesByScore(Move* moves, std::int32_t* scores, int count) {
  for (int i = 1; i < count; ++i) {
    const Move move = moves[i];
    const std::int32_t score = scores[i];
    int j = i;
    for (; j > 0 && scores[j - 1] < score; --j) {
      scores[j] = scores[j - 1];
      moves[j] = moves[j - 1];
    }
    scores[j] = score;
    moves[j] = move;
  }
}

}  // namespace quendle
