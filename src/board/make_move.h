// Playing moves on a Board in place; there is no unmake anywhere.
#pragma once

#include "board/board.h"

namespace quendle {

void MakeMove(Board& board, Move move, PositionKey& key);
void MakeMoveNoKey(Board& board, Move move);
void MakeNullMove(Board& board, PositionKey& key);

}  // namespace quendle
