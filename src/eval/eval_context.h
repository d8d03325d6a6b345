// What every evaluation term reads about a Board, gathered once per call.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/squares.h"
#include "eval/mobility.h"

namespace quendle {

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
  std::int32_t material[2];
  // Every square of each file that holds a pawn of the colour.
  Bitboard pawnFiles[2];
  // Every square the colour attacks, exactly as SquareAttackedByWhite and
  // SquareAttackedByBlack answer square by square.
  Bitboard attacks[2];
  MobilityCounts mobility[2];
};

EvalContext BuildEvalContext(const Board& board);
// The same, with each colour's material already known.
EvalContext BuildEvalContext(const Board& board, std::int32_t whiteMaterial,
                             std::int32_t blackMaterial);

// The same for a Board near another whose mobility was kept; `changed`
// holds every square whose contents differ between the two.
EvalContext BuildEvalContext(const Board& board, std::int32_t whiteMaterial,
                             std::int32_t blackMaterial, const KeptMobility (&kept)[2],
                             Bitboard changed);

// The game phase that a total material of both colours gives.
int GamePhaseOf(std::int32_t totalMaterial);

inline std::int32_t MaterialTerm(const EvalContext& context, Colour colour) {
  return context.material[colour];
}

}  // namespace quendle
