// The game: the position the last "position" command set up, its key and
// the keys of every position before it. The engine owns the one game of the
// command loop; the bench sets up games of its own.
#pragma once

#include "board/board.h"
#include "board/keys.h"

namespace quendle {

struct Game {
  Board board;
  PositionKey key;
  GameHistory history;
};

// The board with its key from scratch and a history of that key alone.
void StartGame(Game& game, const Board& board);
// The same board, its key from scratch, the history forgotten.
void RestartHistory(Game& game);
// Plays a legal move (a generated word) and records the new key.
void PlayMove(Game& game, Move move);

}  // namespace quendle
