// Quiescence search and ordering by the evaluation after each move.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/search_state.h"

namespace quendle {

std::int32_t Quiesce(SearchState& state, const Board& board, int budget, std::int32_t alpha,
                     std::int32_t beta);
void OrderByEvaluation(const Board& board, MoveList* list);

}  // namespace quendle
