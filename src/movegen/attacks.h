// Square-attack and check tests.
#pragma once

#include <bit>

#include "board/board.h"

namespace quendle {

// Index of the lowest set bit; 64 for the empty set.
constexpr int LowestSquare(Bitboard set) { return std::countr_zero(set); }
constexpr int PopCount(Bitboard set) { return std::popcount(set); }

bool SquareAttackedByWhite(const Board& board, int square);
bool SquareAttackedByBlack(const Board& board, int square);
bool WhiteKingInCheck(const Board& board);
bool BlackKingInCheck(const Board& board);
// Is the side to move in check?
bool SideToMoveInCheck(const Board& board);

}  // namespace quendle
