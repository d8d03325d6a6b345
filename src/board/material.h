// The material value of each piece kind, the one table the evaluation, the
// search rules and the capture ordering all count with.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

#include "board/board.h"

namespace quendle {

// Indexed by PieceCode; a king, like no piece, counts nothing.
inline constexpr std::int32_t PieceValue[7] = {0, 100, 500, 300, 320, 0, 900};

// The value of a piece code from a move word, 0 for a code that names none.
constexpr std::int32_t ValueOfCode(std::uint32_t code) {
  return code <= Queen ? PieceValue[code] : 0;
}

// The material of one side's pieces.
constexpr std::int32_t Material(const Board& b, Colour colour) {
  std::int32_t total = 0;
  for (const PieceCode kind : {Pawn, Knight, Bishop, Rook, Queen}) {
    total += PieceValue[kind] * std::popcount(Pieces(b, colour, kind));
  }
  return total;
}

// The material of both sides together.
constexpr std::int32_t TotalMaterial(const Board& b) {
  return Material(b, White) + Material(b, Black);
}

}  // namespace quendle
