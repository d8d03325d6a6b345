// Counting the move tree, to prove the generator and the move makers.
#pragma once

#include <cstdint>
#include <string_view>

#include "board/board.h"

namespace quendle {

std::uint64_t Perft(const Board& board, int depth);
// The count of the board's tree, printing each root move's count at the
// depth top.
std::uint64_t PerftDivide(const Board& board, int depth, int top);
// The "perft" command on the board; rest is the text after the command word.
void PerftCommand(const Board& board, std::string_view rest);

}  // namespace quendle
