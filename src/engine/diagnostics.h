// Console views of the current Board for the engine's developers.
#pragma once

#include "board/board.h"
#include "search/search_state.h"

namespace quendle {

void PrintBoard(const Board& board);
void ListMoves(const Board& board);
// The moves as the search state of the last search would order them.
void ShowSortedMoves(const Board& board, const SearchState& search);

}  // namespace quendle
