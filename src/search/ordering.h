// Move ordering of the main search and the scores "sortedmoves" shows.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/search_state.h"

namespace quendle {

// The principal variation, the table's move and the quiet-move counts of
// the search state order the moves.
void OrderMoves(const SearchState& state, int ply, const Board& board, MoveList* list,
                PositionKey key);
// Reorders the list, highest score first, and writes one score per move.
void DisplayMoveScores(const SearchState& state, int ply, const Board& board, MoveList* list,
                       std::int32_t* scores);

}  // namespace quendle
