// Doubled pawns, the hold on the centre, and how the opening has been played:
// centre pawns, minor pieces, an early queen.
#pragma once

#include <bit>
#include <cstdint>

#include "board/board.h"
#include "eval/eval_context.h"
#include "eval/eval_weights.h"

namespace quendle {

namespace detail {

// Every square above some square of the set, on the same file.
inline Bitboard SquaresAbove(Bitboard set) {
  set <<= 8;
  set |= set << 8;
  set |= set << 16;
  set |= set << 32;
  return set;
}

[[gnu::always_inline]] inline int UndevelopedKnights(const Board& board, Colour colour) {
  return std::popcount(Pieces(board, colour, Knight) & RelativeSet(colour, Undeveloped.knights));
}

[[gnu::always_inline]] inline int UndevelopedMinors(const Board& board, Colour colour) {
  return UndevelopedKnights(board, colour) +
         std::popcount(Pieces(board, colour, Bishop) & RelativeSet(colour, Undeveloped.bishops));
}

}  // namespace detail

// A file's pawns beyond the first each cost `doubled`, beyond the second
// `tripled` more: the pawns with one, then two, own pawns below them.
[[gnu::always_inline]] inline std::int32_t PawnStructurePenalty(const EvalContext& context,
                                                                Colour colour) {
  const Bitboard pawns = Pieces(context.board, colour, Pawn);
  // All but the lowest pawn of each file have one below: as many as the
  // pawns less the files that hold one. Most Boards have none.
  const int files = std::popcount(context.pawnFiles[colour] & Rank1Bits);
  if (std::popcount(pawns) == files) return 0;
  const Bitboard second = pawns & detail::SquaresAbove(pawns);
  const Bitboard third = second & detail::SquaresAbove(second);
  return PawnStructure.doubled * std::popcount(second) +
         PawnStructure.tripled * std::popcount(third);
}

// Occupation of the centre (a pawn there is worth more than any other
// piece), and in the opening its control, shared when both colours attack.
[[gnu::always_inline]] inline std::int32_t CenterScore(const EvalContext& context, Colour colour) {
  const Board& board = context.board;
  const Bitboard pawns = Pieces(board, colour, Pawn) & CentreSquares;
  const Bitboard others = AllPieces(board, colour) & CentreSquares & ~pawns;
  std::int32_t score = Centre.pawn[context.phase] * std::popcount(pawns) +
                       Centre.piece[context.phase] * std::popcount(others);
  if (context.phase != GamePhaseOpening) return score;
  const Bitboard ours = context.attacks[colour] & CentreSquares;
  const Bitboard theirs = context.attacks[Opponent(colour)] & CentreSquares;
  return score + Centre.shared * std::popcount(ours & theirs) +
         Centre.alone * std::popcount(ours & ~theirs);
}

[[gnu::always_inline]] inline std::int32_t CentralPawnOpeningScore(const EvalContext& context,
                                                                   Colour colour) {
  const Bitboard pawns = Pieces(context.board, colour, Pawn);
  return CentralPawns.advancedWeight *
             std::popcount(pawns & RelativeSet(colour, CentralPawns.advanced)) +
         CentralPawns.centralWeight *
             std::popcount(pawns & RelativeSet(colour, CentralPawns.central));
}

// Only while both centre pawns are at home: minors at home, and knights gone
// (a captured knight counts as gone).
[[gnu::always_inline]] inline std::int32_t NoCentralPawnPenalty(const EvalContext& context,
                                                                Colour colour) {
  const Board& board = context.board;
  const Bitboard centrePawns = RelativeSet(colour, Undeveloped.centrePawns);
  if ((Pieces(board, colour, Pawn) & centrePawns) != centrePawns) return 0;
  const std::int32_t minors =
      detail::UndevelopedMinors(board, colour) >= OpeningDevelopment.manyUndevelopedMinors
          ? OpeningDevelopment.centrePawnsAndMinors
          : 0;
  return minors +
         OpeningDevelopment.centrePawnsPerKnight * (2 - detail::UndevelopedKnights(board, colour));
}

// A colour without a queen counts as having moved it.
[[gnu::always_inline]] inline std::int32_t EarlyQueenPenalty(const EvalContext& context,
                                                             Colour colour) {
  const Board& board = context.board;
  if (Pieces(board, colour, Queen) & RelativeSet(colour, Undeveloped.queen)) return 0;
  const int undeveloped = detail::UndevelopedMinors(board, colour);
  return undeveloped >= OpeningDevelopment.queenOutFromUndevelopedMinors
             ? OpeningDevelopment.queenOutPerMinor * (undeveloped - 1)
             : 0;
}

}  // namespace quendle
