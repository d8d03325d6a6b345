/*
 * Sets up and advances a game so that board, key and history change together, pushing each new key
 * right after it is computed.
 */
#include "board/game.h"

#include "board/make_move.h"

namespace quendle {

void StartGame(Game& game, const Board& board) {
  game.board = board;
  RestartHistory(game);
}

void RestartHistory(Game& game) {
  game.key = ComputeKey(game.board);
  HistoryClear(game.history);
  HistoryPush(game.history, game.key);
}

void PlayMove(Game& game, Move move) {
  MakeMove(game.board, move, game.key);
  HistoryPush(game.history, game.key);
}

}  // namespace quendle
