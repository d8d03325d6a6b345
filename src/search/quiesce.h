// Quiescence search and ordering by the evaluation after each move.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/search_state.h"

namespace quendle {

// Indexed by PieceCode - 1: pawn, rook, knight, bishop, king, queen.
inline constexpr std::int32_t PieceValue[6] = {100, 500, 300, 320, 0, 900};

std::int32_t Quiesce(SearchState& state, const Board& board, int budget, std::int32_t alpha,
                     std::int32_t beta);
void OrderByEvaluation(const Board& board, MoveList* list);

}  // namespace quendle
