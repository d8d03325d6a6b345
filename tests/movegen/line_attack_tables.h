// The engine's former slider lookups, kept as a second opinion for the
// tests: occupancy-indexed line tables, where the occupied inner squares of
// the rank, file or diagonal through the slider are gathered into a 6-bit
// index (one multiplication, or a shift for ranks) and one table read gives
// the attack set along that line.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle::test {

class LineAttackTables {
 public:
  LineAttackTables() {
    FillRankTable();
    FillFileTable();
    FillDiagonalTables();
  }

  Bitboard Rank(int square, Bitboard occupancy) const {
    const int shift = 8 * RankOf(square);
    const auto index = static_cast<unsigned>((occupancy >> (shift + 1)) & 63);
    return Bitboard{rank_[FileOf(square)][index]} << shift;
  }

  Bitboard File(int square, Bitboard occupancy) const {
    const int file = FileOf(square);
    const Bitboard index = ((occupancy & FileInnerMask[file]) * FileMultiplier[file]) >> 57;
    return file_[7 - RankOf(square)][index] << file;
  }

  Bitboard Diagonal(int square, Bitboard occupancy) const {
    const int line = FileOf(square) - RankOf(square) + 7;
    const Bitboard index = ((occupancy & DiagonalInnerMask[line]) * DiagonalMultiplier[line]) >> 57;
    return diagonal_[square][index];
  }

  Bitboard AntiDiagonal(int square, Bitboard occupancy) const {
    const int line = FileOf(square) + RankOf(square);
    const Bitboard index =
        ((occupancy & AntiDiagonalInnerMask[line]) * AntiDiagonalMultiplier[line]) >> 57;
    return antiDiagonal_[square][index];
  }

 private:
  // clang-format off
  // Masks and multipliers that gather a line's inner occupancy into bits 57-62.
  static constexpr Bitboard FileInnerMask[8] = {
      0x0001010101010100ULL, 0x0002020202020200ULL, 0x0004040404040400ULL, 0x0008080808080800ULL,
      0x0010101010101000ULL, 0x0020202020202000ULL, 0x0040404040404000ULL, 0x0080808080808000ULL,
  };
  static constexpr Bitboard FileMultiplier[8] = {
      0x8040201008040200ULL, 0x4020100804020100ULL, 0x2010080402010080ULL, 0x1008040201008040ULL,
      0x0804020100804020ULL, 0x0402010080402010ULL, 0x0201008040201008ULL, 0x0100804020100804ULL,
  };
  // Indexed by file - rank + 7.
  static constexpr Bitboard DiagonalInnerMask[15] = {
      0, 0, 0x0002000000000000ULL, 0x0004020000000000ULL, 0x0008040200000000ULL,
      0x0010080402000000ULL, 0x0020100804020000ULL, 0x0040201008040200ULL,
      0x0000402010080400ULL, 0x0000004020100800ULL, 0x0000000040201000ULL,
      0x0000000000402000ULL, 0x0000000000004000ULL, 0, 0,
  };
  static constexpr Bitboard DiagonalMultiplier[15] = {
      0, 0, 0x0101010101010100ULL, 0x0101010101010100ULL, 0x0101010101010100ULL,
      0x0101010101010100ULL, 0x0101010101010100ULL, 0x0101010101010100ULL,
      0x8080808080808000ULL, 0x4040404040400000ULL, 0x2020202020000000ULL,
      0x1010101000000000ULL, 0x0808080000000000ULL, 0, 0,
  };
  // Indexed by file + rank.
  static constexpr Bitboard AntiDiagonalInnerMask[15] = {
      0, 0, 0x0000000000000200ULL, 0x0000000000020400ULL, 0x0000000002040800ULL,
      0x0000000204081000ULL, 0x0000020408102000ULL, 0x0002040810204000ULL,
      0x0004081020400000ULL, 0x0008102040000000ULL, 0x0010204000000000ULL,
      0x0020400000000000ULL, 0x0040000000000000ULL, 0, 0,
  };
  static constexpr Bitboard AntiDiagonalMultiplier[15] = {
      0, 0, 0x0101010101010100ULL, 0x0101010101010100ULL, 0x0101010101010100ULL,
      0x0101010101010100ULL, 0x0101010101010100ULL, 0x0101010101010100ULL,
      0x0080808080808080ULL, 0x0040404040404040ULL, 0x0020202020202020ULL,
      0x0010101010101010ULL, 0x0008080808080808ULL, 0, 0,
  };
  // clang-format on

  // The occupancy byte of a line for inner index i: the end positions read
  // as empty, so a slider always reaches them when nothing stands before them.
  static constexpr unsigned OccupancyByte(int index) { return 2u * static_cast<unsigned>(index); }
  static constexpr bool Occupied(unsigned byte, int position) {
    return ((byte >> position) & 1u) != 0;
  }

  // Positions along a line that a slider at `position` attacks: up to and
  // including the first occupied one in each direction.
  static constexpr unsigned LinePositionsAttacked(int position, unsigned byte) {
    unsigned set = 0;
    for (int k = position - 1; k >= 0; --k) {
      set |= 1u << k;
      if (Occupied(byte, k)) break;
    }
    for (int k = position + 1; k <= 7; ++k) {
      set |= 1u << k;
      if (Occupied(byte, k)) break;
    }
    return set;
  }

  void FillRankTable() {
    for (int file = 0; file < 8; ++file) {
      for (int index = 0; index < 64; ++index) {
        rank_[file][index] =
            static_cast<std::uint8_t>(LinePositionsAttacked(file, OccupancyByte(index)));
      }
    }
  }

  void FillFileTable() {
    for (int x = 0; x < 8; ++x) {
      for (int index = 0; index < 64; ++index) {
        const unsigned positions = LinePositionsAttacked(x, OccupancyByte(index));
        Bitboard set = 0;
        for (int y = 0; y < 8; ++y) {
          if ((positions >> y) & 1u) set |= SquareBit((7 - y) * 8);
        }
        file_[x][index] = set;
      }
    }
  }

  struct DiagonalWalk {
    int step;
    int forbiddenFile;
  };

  static Bitboard WalkDiagonal(int square, DiagonalWalk walk, unsigned byte, int positionOffset) {
    Bitboard set = 0;
    for (int s = square + walk.step; s >= 0 && s < 64 && FileOf(s) != walk.forbiddenFile;
         s += walk.step) {
      set |= SquareBit(s);
      if (Occupied(byte, FileOf(s) - positionOffset)) break;
    }
    return set;
  }

  void FillDiagonalTables() {
    for (int square = 0; square < 64; ++square) {
      const int d = FileOf(square) - RankOf(square);
      const int t = FileOf(square) + RankOf(square);
      const int diagonalOffset = d > 0 ? d : 0;
      const int antiOffset = t > 7 ? t - 7 : 0;
      for (int index = 0; index < 64; ++index) {
        const unsigned byte = OccupancyByte(index);
        diagonal_[square][index] = WalkDiagonal(square, {-9, 7}, byte, diagonalOffset) |
                                   WalkDiagonal(square, {+9, 0}, byte, diagonalOffset);
        antiDiagonal_[square][index] = WalkDiagonal(square, {-7, 0}, byte, antiOffset) |
                                       WalkDiagonal(square, {+7, 7}, byte, antiOffset);
      }
    }
  }

  std::uint8_t rank_[8][64];       // [file][index], bit k = file k
  Bitboard file_[8][64];           // [7 - rank][index], drawn on file a
  Bitboard diagonal_[64][64];      // [square][index]
  Bitboard antiDiagonal_[64][64];  // [square][index]
};

}  // namespace quendle::test
