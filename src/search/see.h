// Static exchange evaluation: what a capture sequence on one square wins
// when both sides take with their least valuable piece first and may stop
// whenever going on would lose.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

// The values the exchanges count with: a king is worth more than anything
// it could win, so it takes last and only where nothing takes it back.
inline constexpr std::int32_t SeeValue[7] = {0, 100, 500, 325, 325, 30000, 950};

// True when the move, a legal move of the board's side to move, wins at
// least `threshold` centipawns of material once the exchanges it starts on
// its square are played out.
bool SeeAtLeast(const Board& board, Move move, std::int32_t threshold);

}  // namespace quendle
