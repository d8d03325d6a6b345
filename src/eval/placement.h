// Placement: one piece-square table entry for each piece.
#pragma once

#include <bit>
#include <cstdint>

#include "board/board.h"
#include "eval/eval_context.h"
#include "eval/piece_square_tables.h"

namespace quendle {

namespace detail {

template <typename IndexOf>
[[gnu::always_inline]] inline std::int32_t SumTable(Bitboard set, const SquareTable& table,
                                                    IndexOf indexOf) {
  std::int32_t sum = 0;
  for (; set != 0; set &= set - 1) {
    sum += table[static_cast<std::size_t>(indexOf(std::countr_zero(set)))];
  }
  return sum;
}

}  // namespace detail

// In the endgame only the king and the pawns have a placement, from their
// endgame tables.
[[gnu::always_inline]] inline std::int32_t PlacementTerm(const EvalContext& context,
                                                         Colour colour) {
  const auto own = [&](PieceCode kind) { return Pieces(context.board, colour, kind); };
  const auto piece = [colour](int square) {
    return colour == White ? square : BlackPieceIndex(square);
  };
  const auto king = [colour](int square) {
    return colour == White ? square : BlackKingIndex(square);
  };
  using detail::SumTable;
  if (context.phase == GamePhaseEndgame) {
    return SumTable(own(King), KingEndgameTable, king) +
           SumTable(own(Pawn), PawnEndgameTable, piece);
  }
  return SumTable(own(Rook), RookTable, piece) + SumTable(own(Knight), KnightTable, piece) +
         SumTable(own(Bishop), BishopTable, piece) + SumTable(own(Queen), QueenTable, piece) +
         SumTable(own(King), KingTable, king) + SumTable(own(Pawn), PawnTable, piece);
}

}  // namespace quendle
