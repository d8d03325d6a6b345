// The squares by name, a1 = 0 ... h8 = 63, for every file that names one.
#pragma once

#include <initializer_list>

#include "board/board.h"

namespace quendle {

// clang-format off
enum Square : int {
  A1, B1, C1, D1, E1, F1, G1, H1,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A8, B8, C8, D8, E8, F8, G8, H8,
};
// clang-format on

static_assert(E4 == MakeSquare(4, 3) && H8 == 63, "squares run a1, b1, ..., h1, a2, ...");

// The set of the squares named.
constexpr Bitboard SquareSet(std::initializer_list<Square> squares) {
  Bitboard set = 0;
  for (const Square square : squares) set |= SquareBit(square);
  return set;
}

// The same square seen from the other side of the board: same file, the
// rank counted from the other end (e1 and e8, d4 and d5).
constexpr int MirrorRank(int square) { return square ^ 56; }

// A set with every square moved to MirrorRank of it.
constexpr Bitboard MirrorRanks(Bitboard set) {
  Bitboard mirrored = 0;
  for (int rank = 0; rank < 8; ++rank) {
    mirrored |= ((set >> (8 * rank)) & Rank1Bits) << (8 * (7 - rank));
  }
  return mirrored;
}

// A square or set of squares named from White's side, for the colour: the
// evaluation and the search rules write their patterns for White and read
// them for Black this way.
constexpr int RelativeSquare(Colour colour, int whiteSquare) {
  return colour == White ? whiteSquare : MirrorRank(whiteSquare);
}
constexpr Bitboard RelativeBit(Colour colour, int whiteSquare) {
  return SquareBit(RelativeSquare(colour, whiteSquare));
}
constexpr Bitboard RelativeSet(Colour colour, Bitboard whiteSet) {
  return colour == White ? whiteSet : MirrorRanks(whiteSet);
}

}  // namespace quendle
