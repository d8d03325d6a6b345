// What every evaluation term reads about a Board, gathered once per call.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/evaluate.h"

namespace quendle {

// Square with the same file on the other colour's side of the board: the
// evaluation writes its patterns for White and reads them for Black this way.
constexpr int RelativeSquare(Colour colour, int whiteSquare) {
  return colour == White ? whiteSquare : whiteSquare ^ 56;
}
constexpr Bitboard RelativeBit(Colour colour, int whiteSquare) {
  return SquareBit(RelativeSquare(colour, whiteSquare));
}

inline constexpr int GamePhaseOpening = 0;
inline constexpr int GamePhaseMiddlegame = 1;
inline constexpr int GamePhaseEndgame = 2;

// A colour without a king has king square NoKingSquare.
inline constexpr int NoKingSquare = 64;

// Arrays are indexed by Colour.
struct EvalContext {
  const Board& board;
  Bitboard occupancy;
  int kingSquare[2];
  int phase;
  // Every square of each file that holds a pawn of the colour.
  Bitboard pawnFiles[2];
  // Every square the colour attacks, exactly as SquareAttackedByWhite and
  // SquareAttackedByBlack answer square by square.
  Bitboard attacks[2];
};

// Fills material and the mobility terms of both records (they are the
// by-product of the attack sets) and returns the context for the other terms.
EvalContext BuildEvalContext(const Board& board, EvalTerms* white, EvalTerms* black);

// The game phase that a total material of both colours gives.
int GamePhaseOf(std::int32_t totalMaterial);

}  // namespace quendle
