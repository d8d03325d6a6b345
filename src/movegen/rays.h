// Rays from every square in the eight compass directions, as constants.
#pragma once

#include "board/board.h"

namespace quendle {

// Direction codes as in DirectionTable: 1 north, then clockwise to 8
// north-west; index 0 is no direction and has empty rays.
inline constexpr int DirectionFileStep[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int DirectionRankStep[9] = {0, 1, 1, 0, -1, -1, -1, 0, 1};

namespace detail {

struct RayTableData {
  Bitboard rays[64][9];
};

constexpr RayTableData BuildRays() {
  RayTableData table{};
  for (int square = 0; square < 64; ++square) {
    for (int direction = 1; direction <= 8; ++direction) {
      Bitboard set = 0;
      int file = FileOf(square) + DirectionFileStep[direction];
      int rank = RankOf(square) + DirectionRankStep[direction];
      while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
        set |= SquareBit(MakeSquare(file, rank));
        file += DirectionFileStep[direction];
        rank += DirectionRankStep[direction];
      }
      table.rays[square][direction] = set;
    }
  }
  return table;
}

inline constexpr RayTableData Rays = BuildRays();

}  // namespace detail

// The squares beyond `square` in `direction`, to the board's edge.
constexpr Bitboard Ray(int square, int direction) { return detail::Rays.rays[square][direction]; }

}  // namespace quendle
