// What each rook, bishop, knight and queen sees from its square.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

// One colour's counts. "Mobility" counts own pieces seen, "Attack" enemy
// pieces seen; mobilityScore is the running score of the rooks, bishops and
// knights (queens keep none).
struct MobilityCounts {
  std::int32_t rookMobility;
  std::int32_t rookAttack;
  std::int32_t bishopMobility;
  std::int32_t bishopAttack;
  std::int32_t knightMobility;
  std::int32_t knightAttack;
  std::int32_t queenMobility;
  std::int32_t queenAttack;
  std::int32_t mobilityScore;
};

// Fills one colour's counts and returns the union of all the line and jump
// sets it looked at: every square that colour's rooks, bishops, knights and
// queens attack.
Bitboard CountMobility(const Board& board, Colour colour, Bitboard enemySet, Bitboard occupancy,
                       MobilityCounts* counts);

}  // namespace quendle
