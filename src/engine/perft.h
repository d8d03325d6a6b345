// Counting the move tree, to prove the generator and the move makers.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

std::uint64_t Perft(const Board& board, int depth);
std::uint64_t PerftDivide(int depth, int top);
// The "perft" command; rest is the text after the command word.
void PerftCommand(const char* rest);

}  // namespace quendle
