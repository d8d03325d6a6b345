// Fixed patterns of single piece kinds: rooks on open files, rooks and
// queens that see each other, the bishop pair, hemmed-in bishops, knights on
// the rim.
#pragma once

#include <bit>
#include <cstdint>

#include "board/board.h"
#include "eval/eval_context.h"
#include "eval/eval_weights.h"
#include "movegen/attack_tables.h"

namespace quendle {

namespace detail {

// The count lowest squares of a set.
inline Bitboard LowestSquares(Bitboard set, int count) {
  if (std::popcount(set) <= count) return set;
  Bitboard kept = 0;
  for (int i = 0; i < count && set != 0; ++i, set &= set - 1) kept |= set & (~set + 1);
  return kept;
}

// The two squares diagonally in front of a piece, towards the enemy (one on
// an edge file, none on the enemy's back rank).
inline Bitboard ForwardDiagonals(Colour colour, Bitboard piece) {
  if (colour == White) return ((piece & ~FileABits) << 7) | ((piece & ~FileHBits) << 9);
  return ((piece & ~FileHBits) >> 7) | ((piece & ~FileABits) >> 9);
}

}  // namespace detail

[[gnu::always_inline]] inline std::int32_t RookFileScore(const EvalContext& context,
                                                         Colour colour) {
  const Bitboard halfOpen = Pieces(context.board, colour, Rook) & ~context.pawnFiles[colour];
  const Bitboard open = halfOpen & ~context.pawnFiles[Opponent(colour)];
  return RookFiles.halfOpen * std::popcount(halfOpen) +
         (RookFiles.open - RookFiles.halfOpen) * std::popcount(open);
}

// A rook sees another piece along a free file or rank exactly when that
// piece's square is in its rook attack set, which stops at the first piece
// met. A queen on the rook's own square (only a hand-made Board holds one)
// shares its file with no square in between, so it counts too.
[[gnu::always_inline]] inline std::int32_t CoordScore(const EvalContext& context, Colour colour) {
  const Board& board = context.board;
  Bitboard rooks = detail::LowestSquares(Pieces(board, colour, Rook), Coordination.piecesCounted);
  const Bitboard queens =
      detail::LowestSquares(Pieces(board, colour, Queen), Coordination.piecesCounted);
  std::int32_t score = 0;
  while (rooks != 0) {
    const int square = std::countr_zero(rooks);
    rooks &= rooks - 1;
    const Bitboard sees = RookAttacks(square, context.occupancy);
    score += Coordination.rookAndRook * std::popcount(sees & rooks);
    score += Coordination.rookAndQueen * std::popcount((sees | SquareBit(square)) & queens);
  }
  return score;
}

[[gnu::always_inline]] inline std::int32_t BishopPairBonus(const EvalContext& context,
                                                           Colour colour) {
  return std::popcount(Pieces(context.board, colour, Bishop)) >= 2 ? BishopPairWeight : 0;
}

// Own pawns on the forward diagonal neighbours of each bishop.
[[gnu::always_inline]] inline std::int32_t BishopBlockPenalty(const EvalContext& context,
                                                              Colour colour) {
  const Board& board = context.board;
  std::int32_t penalty = 0;
  for (Bitboard set = Pieces(board, colour, Bishop); set != 0; set &= set - 1) {
    const Bitboard forward = detail::ForwardDiagonals(colour, set & (~set + 1));
    penalty += BishopBlockWeights[std::popcount(forward & Pieces(board, colour, Pawn))];
  }
  return penalty;
}

[[gnu::always_inline]] inline std::int32_t BishopKingPawnBlockPenalty(const EvalContext& context,
                                                                      Colour colour) {
  const Board& board = context.board;
  const BishopKingPawnBlockWeights& w = BishopKingPawnBlock;
  if (!(Pieces(board, colour, Bishop) & RelativeBit(colour, w.bishop)) ||
      !(Pieces(board, colour, Pawn) & RelativeBit(colour, w.pawn)))
    return 0;
  const bool otherToo = (Pieces(board, colour, Bishop) & RelativeBit(colour, w.otherBishop)) &&
                        (Pieces(board, colour, Pawn) & RelativeBit(colour, w.otherPawn));
  return otherToo ? w.bothBlocked : w.blocked;
}

[[gnu::always_inline]] inline std::int32_t KingSideBishopTrapPenalty(const EvalContext& context,
                                                                     Colour colour) {
  const Board& board = context.board;
  const Bitboard pawns = RelativeSet(colour, KingSideBishopTrap.pawns);
  const bool trapped =
      (Pieces(board, colour, Bishop) & RelativeBit(colour, KingSideBishopTrap.bishop)) &&
      (Pieces(board, colour, Pawn) & pawns) == pawns;
  return trapped ? KingSideBishopTrap.trapped : 0;
}

[[gnu::always_inline]] inline std::int32_t KnightEdgePenalty(const EvalContext& context,
                                                             Colour colour) {
  const Bitboard knights = Pieces(context.board, colour, Knight);
  return KnightEdge.corner * std::popcount(knights & KnightEdge.corners) +
         KnightEdge.edge * std::popcount(knights & KnightEdge.rim & ~KnightEdge.corners);
}

}  // namespace quendle
