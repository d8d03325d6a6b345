// Move ordering of the main search and the scores "sortedmoves" shows.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

void OrderMoves(int ply, const Board& board, MoveList* list, PositionKey key);
// Reorders the list, highest score first, and writes one score per move.
void DisplayMoveScores(int ply, const Board& board, MoveList* list, std::int32_t* scores);

}  // namespace quendle
