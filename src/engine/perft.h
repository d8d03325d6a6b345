// Counting the move tree, to prove the generator and the move makers.
#pragma once

#include <cstdint>
#include <string_view>

#include "board/board.h"

namespace quendle {

std::uint64_t Perft(const Board& board, int depth);

// Whether "perft" looks at the input as it counts. Standard UCI's does:
// "stop" and "quit" end it (the latter then ends the engine), and "isready"
// is answered at once.
enum class PerftInput { Ignored, Watched };

// The "perft" command on the board; rest is the text after the command word.
// Prints each root move's count, then the total; a stopped count says so
// instead of a total.
void PerftCommand(const Board& board, std::string_view rest,
                  PerftInput input = PerftInput::Ignored);

}  // namespace quendle
