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

// The lines of an empty board through a square, without the square.
constexpr Bitboard StraightLines(int square) {
  return Ray(square, 1) | Ray(square, 3) | Ray(square, 5) | Ray(square, 7);
}
constexpr Bitboard DiagonalLines(int square) {
  return Ray(square, 2) | Ray(square, 4) | Ray(square, 6) | Ray(square, 8);
}

namespace detail {

// The direction code from one square to another on a common line; 0 when
// they share none (or are the same square).
constexpr int DirectionBetween(int from, int to) {
  const int files = FileOf(to) - FileOf(from);
  const int ranks = RankOf(to) - RankOf(from);
  if (from == to || (files != 0 && ranks != 0 && files != ranks && files != -ranks)) return 0;
  const int fileStep = (files > 0) - (files < 0);
  const int rankStep = (ranks > 0) - (ranks < 0);
  for (int direction = 1; direction <= 8; ++direction) {
    if (DirectionFileStep[direction] == fileStep && DirectionRankStep[direction] == rankStep) {
      return direction;
    }
  }
  return 0;
}

struct BetweenTableData {
  Bitboard squares[64][64];
};

constexpr BetweenTableData BuildBetween() {
  BetweenTableData table{};
  for (int from = 0; from < 64; ++from) {
    for (int to = 0; to < 64; ++to) {
      const int direction = DirectionBetween(from, to);
      if (direction == 0) continue;
      table.squares[from][to] = Ray(from, direction) & ~Ray(to, direction) & ~SquareBit(to);
    }
  }
  return table;
}

inline constexpr BetweenTableData Betweens = BuildBetween();

}  // namespace detail

// The squares strictly between two squares on a common line; empty when
// they share none.
constexpr Bitboard Between(int from, int to) { return detail::Betweens.squares[from][to]; }

}  // namespace quendle
