// Square-attack, check and pin tests.
#pragma once

#include <bit>

#include "board/board.h"

namespace quendle {

// Index of the lowest set bit; 64 for the empty set.
constexpr int LowestSquare(Bitboard set) { return std::countr_zero(set); }
constexpr int PopCount(Bitboard set) { return std::popcount(set); }

int SquareAttackedByWhite(const Board& board, int square);
int SquareAttackedByBlack(const Board& board, int square);
int WhiteKingInCheck(const Board& board);
int BlackKingInCheck(const Board& board);
// Is the side to move in check?
int SideToMoveInCheck(const Board& board);
int RayAttackedByWhite(const Board& board, int square, int direction);
int RayAttackedByBlack(const Board& board, int square, int direction);
int WhiteKingSafeAfter(const Board& board, Move move);
int BlackKingSafeAfter(const Board& board, Move move);

}  // namespace quendle
