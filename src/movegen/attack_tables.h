// Attack sets of every piece kind from every square, built at start-up.
//
// Sliders use occupancy-indexed line tables: the occupied inner squares of the
// rank, file or diagonal through the slider are gathered into a 6-bit index
// (one multiplication, or a shift for ranks) and one table read gives the
// attack set. The lookups are inline because the generator, the attack tests
// and the evaluation call them for every slider of every position.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

void InitAttackTables();

namespace detail {

constexpr Bitboard BuildKnightAttacks(int square) {
  constexpr int Steps[8][2] = {
      {1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  Bitboard set = 0;
  for (const auto& step : Steps) {
    const int file = FileOf(square) + step[0];
    const int rank = RankOf(square) + step[1];
    if (file >= 0 && file < 8 && rank >= 0 && rank < 8) set |= SquareBit(MakeSquare(file, rank));
  }
  return set;
}

struct KnightTable {
  Bitboard entries[64];
};

constexpr KnightTable BuildKnightTable() {
  KnightTable table{};
  for (int square = 0; square < 64; ++square) table.entries[square] = BuildKnightAttacks(square);
  return table;
}

inline constexpr KnightTable Knights = BuildKnightTable();

// clang-format off
// Masks and multipliers that gather a line's inner occupancy into bits 57-62.
inline constexpr Bitboard FileInnerMask[8] = {
    0x0001010101010100ULL, 0x0002020202020200ULL, 0x0004040404040400ULL, 0x0008080808080800ULL,
    0x0010101010101000ULL, 0x0020202020202000ULL, 0x0040404040404000ULL, 0x0080808080808000ULL,
};
inline constexpr Bitboard FileMultiplier[8] = {
    0x8040201008040200ULL, 0x4020100804020100ULL, 0x2010080402010080ULL, 0x1008040201008040ULL,
    0x0804020100804020ULL, 0x0402010080402010ULL, 0x0201008040201008ULL, 0x0100804020100804ULL,
};
// Indexed by file - rank + 7.
inline constexpr Bitboard DiagonalInnerMask[15] = {
    0, 0, 0x0002000000000000ULL, 0x0004020000000000ULL, 0x0008040200000000ULL,
    0x0010080402000000ULL, 0x0020100804020000ULL, 0x0040201008040200ULL,
    0x0000402010080400ULL, 0x0000004020100800ULL, 0x0000000040201000ULL,
    0x0000000000402000ULL, 0x0000000000004000ULL, 0, 0,
};
inline constexpr Bitboard DiagonalMultiplier[15] = {
    0, 0, 0x0101010101010100ULL, 0x0101010101010100ULL, 0x0101010101010100ULL,
    0x0101010101010100ULL, 0x0101010101010100ULL, 0x0101010101010100ULL,
    0x8080808080808000ULL, 0x4040404040400000ULL, 0x2020202020000000ULL,
    0x1010101000000000ULL, 0x0808080000000000ULL, 0, 0,
};
// Indexed by file + rank.
inline constexpr Bitboard AntiDiagonalInnerMask[15] = {
    0, 0, 0x0000000000000200ULL, 0x0000000000020400ULL, 0x0000000002040800ULL,
    0x0000000204081000ULL, 0x0000020408102000ULL, 0x0002040810204000ULL,
    0x0004081020400000ULL, 0x0008102040000000ULL, 0x0010204000000000ULL,
    0x0020400000000000ULL, 0x0040000000000000ULL, 0, 0,
};
inline constexpr Bitboard AntiDiagonalMultiplier[15] = {
    0, 0, 0x0101010101010100ULL, 0x0101010101010100ULL, 0x0101010101010100ULL,
    0x0101010101010100ULL, 0x0101010101010100ULL, 0x0101010101010100ULL,
    0x0080808080808080ULL, 0x0040404040404040ULL, 0x0020202020202020ULL,
    0x0010101010101010ULL, 0x0008080808080808ULL, 0, 0,
};

// clang-format on

// Filled by InitAttackTables. Entries: the attacked set along the line for a
// slider at the given place and inner occupancy index.
extern std::uint8_t RankAttackTable[8][64];       // [file][index], bit k = file k
extern Bitboard FileAttackTable[8][64];           // [7 - rank][index], drawn on file a
extern Bitboard DiagonalAttackTable[64][64];      // [square][index]
extern Bitboard AntiDiagonalAttackTable[64][64];  // [square][index]

}  // namespace detail

extern Bitboard KingAttackTable[64];
inline constexpr const Bitboard (&KnightAttackTable)[64] = detail::Knights.entries;
// Compass code from a to b on a common line: 1 north, 2 north-east, ... 8
// north-west, clockwise; 0 when they share no line or are the same square.
extern std::uint8_t DirectionTable[64][64];

// The four line halves of the slider attacks; each includes the first
// occupied square in both directions and never the square itself.
inline Bitboard RankAttacks(int square, Bitboard occupancy) {
  const int shift = 8 * RankOf(square);
  const auto index = static_cast<unsigned>((occupancy >> (shift + 1)) & 63);
  return Bitboard{detail::RankAttackTable[FileOf(square)][index]} << shift;
}

inline Bitboard FileAttacks(int square, Bitboard occupancy) {
  const int file = FileOf(square);
  const Bitboard index =
      ((occupancy & detail::FileInnerMask[file]) * detail::FileMultiplier[file]) >> 57;
  return detail::FileAttackTable[7 - RankOf(square)][index] << file;
}

// a1-h8 direction
inline Bitboard DiagonalAttacks(int square, Bitboard occupancy) {
  const int line = FileOf(square) - RankOf(square) + 7;
  const Bitboard index =
      ((occupancy & detail::DiagonalInnerMask[line]) * detail::DiagonalMultiplier[line]) >> 57;
  return detail::DiagonalAttackTable[square][index];
}

// h1-a8 direction
inline Bitboard AntiDiagonalAttacks(int square, Bitboard occupancy) {
  const int line = FileOf(square) + RankOf(square);
  const Bitboard index =
      ((occupancy & detail::AntiDiagonalInnerMask[line]) * detail::AntiDiagonalMultiplier[line]) >>
      57;
  return detail::AntiDiagonalAttackTable[square][index];
}

inline Bitboard RookAttacks(int square, Bitboard occupancy) {
  return RankAttacks(square, occupancy) | FileAttacks(square, occupancy);
}

inline Bitboard BishopAttacks(int square, Bitboard occupancy) {
  return DiagonalAttacks(square, occupancy) | AntiDiagonalAttacks(square, occupancy);
}

inline Bitboard QueenAttacks(int square, Bitboard occupancy) {
  return RookAttacks(square, occupancy) | BishopAttacks(square, occupancy);
}

}  // namespace quendle
