// Which squares pawns attack, by colour, as the attack tests count them.
#pragma once

#include "board/board.h"

namespace quendle {

inline constexpr Bitboard FileABits = 0x0101010101010101ULL;
inline constexpr Bitboard FileHBits = 0x8080808080808080ULL;
inline constexpr Bitboard Rank1Bits = 0x00000000000000FFULL;
inline constexpr Bitboard Rank8Bits = 0xFF00000000000000ULL;

// Squares from which a pawn of the colour would attack `square`. No pawn
// attacks its own side's first two ranks, whatever stands on the first rank.
constexpr Bitboard WhitePawnsAttacking(int square) {
  if (square < 16) return 0;
  const Bitboard bit = SquareBit(square);
  return ((bit >> 7) & ~FileABits) | ((bit >> 9) & ~FileHBits);
}

constexpr Bitboard BlackPawnsAttacking(int square) {
  if (square > 47) return 0;
  const Bitboard bit = SquareBit(square);
  return ((bit << 7) & ~FileHBits) | ((bit << 9) & ~FileABits);
}

}  // namespace quendle
