// Console views of the current Board for the engine's developers, and the
// line that says when the move generator cannot take the board.
#pragma once

#include "board/board.h"
#include "board/game.h"
#include "search/search_state.h"

namespace quendle {

// The line that says why the move generator cannot take a board.
void ReportUnsupportedBoard(const char* reason);
// True, after that line, for a board the move generator cannot take: the
// commands that generate moves say so instead of generating.
bool RefuseUnsupportedBoard(const Board& board);

void PrintBoard(const Board& board);
// Standard UCI's "d": the board as "printboard" draws it, then its FEN and
// its key.
void ShowPosition(const Game& game);
void ListMoves(const Board& board);
// The moves as the search state of the last search would order them.
void ShowSortedMoves(const Board& board, const SearchState& search);

}  // namespace quendle
