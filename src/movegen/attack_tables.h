// Attack sets of every piece kind from every square, built at start-up.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

void InitAttackTables();

extern Bitboard KingAttackTable[64];
extern const Bitboard KnightAttackTable[64];
// Compass code from a to b on a common line: 1 north, 2 north-east, ... 8
// north-west, clockwise; 0 when they share no line or are the same square.
extern std::uint8_t DirectionTable[64][64];

// The four line halves of the slider attacks; each includes the first
// occupied square in both directions and never the square itself.
Bitboard RankAttacks(int square, Bitboard occupancy);
Bitboard FileAttacks(int square, Bitboard occupancy);
Bitboard DiagonalAttacks(int square, Bitboard occupancy);      // a1-h8 direction
Bitboard AntiDiagonalAttacks(int square, Bitboard occupancy);  // h1-a8 direction

Bitboard RookAttacks(int square, Bitboard occupancy);
Bitboard BishopAttacks(int square, Bitboard occupancy);
Bitboard QueenAttacks(int square, Bitboard occupancy);

}  // namespace quendle
