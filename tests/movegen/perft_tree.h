// The tests' own count of a legal move tree's leaves, from the generator
// and the key-less move maker alone, to hold the published counts against.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/make_move.h"
#include "movegen/movegen.h"

namespace quendle::test {

inline std::uint64_t Perft(const Board& board, int depth) {
  if (depth <= 0) return 1;
  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  if (depth == 1) return static_cast<std::uint64_t>(list.count);
  std::uint64_t total = 0;
  for (int i = 0; i < list.count; ++i) {
    Board child;
    MakeMoveNoKey(board, list.moves[i], child);
    total += Perft(child, depth - 1);
  }
  return total;
}

}  // namespace quendle::test
