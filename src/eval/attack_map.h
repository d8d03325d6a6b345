// The squares a colour's pawns and king attack, by the same rules as the
// square-by-square attack tests, so the evaluation can answer its many
// "is this square attacked?" questions from one set per colour.
#pragma once

#include <bit>

#include "board/board.h"
#include "movegen/attack_tables.h"

namespace quendle {

// The attack tests never report a white pawn attack on the first two ranks
// nor a black one on the last two.
inline constexpr Bitboard WhitePawnAttackRanks = 0xFFFFFFFFFFFF0000ULL;
inline constexpr Bitboard BlackPawnAttackRanks = 0x0000FFFFFFFFFFFFULL;
inline constexpr Bitboard FileA = 0x0101010101010101ULL;
inline constexpr Bitboard FileH = 0x8080808080808080ULL;

constexpr Bitboard WhitePawnAttacks(Bitboard pawns) {
  return (((pawns & ~FileA) << 7) | ((pawns & ~FileH) << 9)) & WhitePawnAttackRanks;
}

constexpr Bitboard BlackPawnAttacks(Bitboard pawns) {
  return (((pawns & ~FileH) >> 7) | ((pawns & ~FileA) >> 9)) & BlackPawnAttackRanks;
}

// Only the lowest king of a set attacks (the tests look at that one); a
// colour without a king attacks nothing with it.
inline Bitboard KingStepAttacks(Bitboard king) {
  return king == 0 ? 0 : KingAttackTable[std::countr_zero(king)];
}

}  // namespace quendle
