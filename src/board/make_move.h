// Playing moves on a Board, in place or into a copy; there is no unmake anywhere.
#pragma once

#include "board/board.h"

namespace quendle {

void MakeMove(Board& board, Move move, PositionKey& key);
void MakeMoveNoKey(Board& board, Move move);
// The same on a copy: `child` becomes `board` with the move played. Faster
// than copying first and playing in place, as the move is played from the
// parent while the copy is still being written.
void MakeMove(const Board& board, Move move, Board& child, PositionKey& key);
void MakeMoveNoKey(const Board& board, Move move, Board& child);
void MakeNullMove(Board& board, PositionKey& key);

}  // namespace quendle
