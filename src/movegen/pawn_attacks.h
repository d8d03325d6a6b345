// Which squares pawns attack, by colour, as the attack tests count them.
#pragma once

#include "board/board.h"

namespace quendle {

namespace detail {

// Squares from which a pawn of the colour would attack `square`. No pawn
// attacks its own side's first two ranks, whatever stands on the first rank.
constexpr Bitboard WhitePawnsAttackingSquare(int square) {
  if (square < 16) return 0;
  const Bitboard bit = SquareBit(square);
  return ((bit >> 7) & ~FileABits) | ((bit >> 9) & ~FileHBits);
}

constexpr Bitboard BlackPawnsAttackingSquare(int square) {
  if (square > 47) return 0;
  const Bitboard bit = SquareBit(square);
  return ((bit << 7) & ~FileHBits) | ((bit << 9) & ~FileABits);
}

struct PawnAttackerTable {
  Bitboard white[64];
  Bitboard black[64];
};

constexpr PawnAttackerTable BuildPawnAttackers() {
  PawnAttackerTable table{};
  for (int square = 0; square < 64; ++square) {
    table.white[square] = WhitePawnsAttackingSquare(square);
    table.black[square] = BlackPawnsAttackingSquare(square);
  }
  return table;
}

inline constexpr PawnAttackerTable PawnAttackers = BuildPawnAttackers();

}  // namespace detail

// The same, looked up: the attack tests ask at every node. `square` is 0-63.
constexpr Bitboard WhitePawnsAttacking(int square) { return detail::PawnAttackers.white[square]; }
constexpr Bitboard BlackPawnsAttacking(int square) { return detail::PawnAttackers.black[square]; }

// Every square the pawns of a set attack, by the same rules: never a white
// pawn attack on the first two ranks nor a black one on the last two.
inline constexpr Bitboard WhitePawnAttackRanks = 0xFFFFFFFFFFFF0000ULL;
inline constexpr Bitboard BlackPawnAttackRanks = 0x0000FFFFFFFFFFFFULL;

constexpr Bitboard WhitePawnAttacks(Bitboard pawns) {
  return (((pawns & ~FileABits) << 7) | ((pawns & ~FileHBits) << 9)) & WhitePawnAttackRanks;
}

constexpr Bitboard BlackPawnAttacks(Bitboard pawns) {
  return (((pawns & ~FileHBits) >> 7) | ((pawns & ~FileABits) >> 9)) & BlackPawnAttackRanks;
}

}  // namespace quendle
