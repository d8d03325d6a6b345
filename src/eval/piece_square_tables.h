// Placement bonuses by square, written from White's side. Black reads them
// through a turned-round index (see BlackPieceIndex and BlackKingIndex).
#pragma once

#include <array>
#include <cstdint>

namespace quendle {

using SquareTable = std::array<std::int32_t, 64>;

namespace detail {

// The tables below are typed the way a board is drawn, rank 8 on the first
// row; this turns such a drawing into a table indexed a1 = 0 ... h8 = 63.
constexpr SquareTable FromDrawing(const SquareTable& drawing) {
  SquareTable table{};
  for (int square = 0; square < 64; ++square) {
    const int row = 7 - square / 8;
    table[static_cast<std::size_t>(square)] =
        drawing[static_cast<std::size_t>(row * 8 + square % 8)];
  }
  return table;
}

}  // namespace detail

// The drawings keep their board shape.
// clang-format off
inline constexpr SquareTable PawnTable = detail::FromDrawing({
     0,  0,  0,  0,  0,  0,  0,  0,
     3,  3,  3,  3,  3,  3,  3,  3,
     2,  2,  2,  4,  4,  2,  2,  2,
     1,  1,  1,  3,  3,  1,  3,  1,
     0,  0,  0,  3,  3,  0,  0,  0,
     0,  0, -1,  0,  0, -1,  0,  0,
     0,  1,  1, -1, -1,  1,  1,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
});

inline constexpr SquareTable PawnEndgameTable = detail::FromDrawing({
     0,  0,  0,  0,  0,  0,  0,  0,
     6,  6,  6,  6,  6,  6,  6,  6,
     5,  5,  5,  5,  5,  5,  5,  5,
     4,  4,  4,  4,  4,  4,  4,  4,
     3,  3,  3,  3,  3,  3,  3,  3,
     2,  2,  2,  2,  2,  2,  2,  2,
     1,  1,  1,  1,  1,  1,  1,  1,
     0,  0,  0,  0,  0,  0,  0,  0,
});

inline constexpr SquareTable KnightTable = detail::FromDrawing({
    -5, -2, -4, -4, -4, -4, -2, -5,
    -4, -4, -3, -3, -3, -3, -4, -4,
    -4, -3,  0, -1, -1,  0, -3, -4,
    -4, -3,  0,  1,  1,  0, -3, -4,
    -4, -3,  0,  1,  1,  0, -3, -4,
    -4, -3,  0, -1, -1,  0, -3, -4,
    -4, -4, -3, -3, -3,  0, -4, -4,
    -5, -2, -4, -4, -4, -4, -2, -5,
});

inline constexpr SquareTable BishopTable = detail::FromDrawing({
    -2, -1, -2, -1, -1, -2, -1, -2,
    -1,  2,  0,  1,  1,  0,  2, -1,
    -1,  0,  1,  1,  1,  1,  0, -1,
    -1,  1,  2,  2,  2,  2,  1, -1,
    -1,  1,  2,  2,  2,  2,  1, -1,
    -1,  0,  1,  1,  1,  1,  0, -1,
    -1,  2,  0,  1,  1,  0,  2, -1,
    -2, -1, -2, -1, -1, -2, -1, -2,
});

inline constexpr SquareTable RookTable = detail::FromDrawing({
     0,  0,  1,  1,  1,  1,  0,  0,
    -1,  0,  0,  0,  0,  0,  0, -1,
    -1,  0,  0,  0,  0,  0,  0, -1,
    -1,  0,  0,  0,  0,  0,  0, -1,
    -1,  0,  0,  0,  0,  0,  0, -1,
    -1,  0,  0,  0,  0,  0,  0, -1,
    -1,  0,  0,  0,  0,  0,  0, -1,
     0,  0,  0,  0,  0,  0,  0,  0,
});

inline constexpr SquareTable QueenTable = detail::FromDrawing({
    -2, -1, -1,  2,  2, -1, -1, -2,
    -1,  1,  1,  1,  1,  1,  1, -1,
    -1,  1,  1,  1,  1,  1,  1, -1,
    -2,  1,  1,  1,  1,  1,  1, -2,
    -2,  1,  1,  1,  1,  1,  1, -2,
    -1,  1,  1,  1,  1,  1,  1, -1,
    -1,  1,  1,  1,  1,  1,  1, -1,
    -2, -1, -1,  2,  2, -1, -1, -2,
});

inline constexpr SquareTable KingTable = detail::FromDrawing({
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  5,  5,  5,  5,  5,  5,  0,
     5, 10, 10, 10, 10, 10, 10,  5,
    10, 15, 18, 15, 17, 15, 18, 10,
});

inline constexpr SquareTable KingEndgameTable = detail::FromDrawing({
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  1,  1,  1,  1,  0,  0,
     0,  0,  1,  2,  2,  1,  0,  0,
     0,  0,  1,  2,  2,  1,  0,  0,
     0,  0,  1,  1,  1,  1,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
     0,  0,  0,  0,  0,  0,  0,  0,
});

// clang-format on

// A Black pawn, knight, bishop, rook or queen reads the board turned through
// half a circle: a knight on c7 reads the entry of f2.
constexpr int BlackPieceIndex(int square) { return 63 - square; }

// A Black king on its back rank keeps its file (e8 reads e1, g8 reads g1);
// elsewhere it reads the half-turned board like the other pieces. The king
// rows of ranks 2 to 7 are symmetric, so this is the rank mirror throughout.
constexpr int BlackKingIndex(int square) { return square < 56 ? 63 - square : square - 56; }

}  // namespace quendle
