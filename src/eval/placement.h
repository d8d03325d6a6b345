// Placement: one piece-square table entry for each piece.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "board/board.h"
#include "eval/eval_context.h"
#include "eval/piece_square_tables.h"

namespace quendle {

// The opening and the middlegame read one set of tables, the endgame the
// other.
inline constexpr int MiddlegameTables = 0;
inline constexpr int EndgameTables = 1;
constexpr int PlacementTablesOf(int phase) {
  return phase == GamePhaseEndgame ? EndgameTables : MiddlegameTables;
}

// Entries by colour, piece code and the square the piece stands on, Black's
// already turned round.
using PlacementBySquare = std::array<std::array<SquareTable, 7>, 2>;

namespace detail {

// The table a piece kind reads; all zero for the pieces the endgame does
// not place. (Returned by value: a pointer compared with null is not a
// constant expression under the sanitizers.)
constexpr SquareTable SourceTable(int tables, PieceCode kind) {
  if (tables == EndgameTables) {
    return kind == King ? KingEndgameTable : kind == Pawn ? PawnEndgameTable : SquareTable{};
  }
  switch (kind) {
    case Pawn: return PawnTable;
    case Rook: return RookTable;
    case Knight: return quendle::KnightTable;  // not the attack tables' record
    case Bishop: return BishopTable;
    case King: return KingTable;
    case Queen: return QueenTable;
    case NoPiece: break;
  }
  return SquareTable{};
}

constexpr PlacementBySquare BuildPlacements(int tables) {
  PlacementBySquare placements{};
  for (const PieceCode kind : PieceKinds) {
    const SquareTable source = SourceTable(tables, kind);
    for (int square = 0; square < 64; ++square) {
      const int black = kind == King ? BlackKingIndex(square) : BlackPieceIndex(square);
      placements[White][kind][static_cast<std::size_t>(square)] =
          source[static_cast<std::size_t>(square)];
      placements[Black][kind][static_cast<std::size_t>(square)] =
          source[static_cast<std::size_t>(black)];
    }
  }
  return placements;
}

}  // namespace detail

inline constexpr PlacementBySquare Placements[2] = {detail::BuildPlacements(MiddlegameTables),
                                                    detail::BuildPlacements(EndgameTables)};

inline std::int32_t SumOverSquares(const SquareTable& table, Bitboard set) {
  std::int32_t sum = 0;
  for (; set != 0; set &= set - 1) sum += table[static_cast<std::size_t>(std::countr_zero(set))];
  return sum;
}

// One colour's placement from one set of tables.
[[gnu::always_inline]] inline std::int32_t PlacementFrom(int tables, const Board& board,
                                                         Colour colour) {
  const auto& own = Placements[tables][static_cast<std::size_t>(colour)];
  const auto sum = [&](PieceCode kind) {
    return SumOverSquares(own[kind], Pieces(board, colour, kind));
  };
  if (tables == EndgameTables) return sum(King) + sum(Pawn);
  return sum(Rook) + sum(Knight) + sum(Bishop) + sum(Queen) + sum(King) + sum(Pawn);
}

[[gnu::always_inline]] inline std::int32_t PlacementTerm(const EvalContext& context,
                                                         Colour colour) {
  return PlacementFrom(PlacementTablesOf(context.phase), context.board, colour);
}

}  // namespace quendle
