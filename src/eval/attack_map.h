// The squares a colour's pawns and king attack, by the same rules as the
// square-by-square attack tests, so the evaluation can answer its many
// "is this square attacked?" questions from one set per colour.
#pragma once

#include <bit>

#include "board/board.h"
#include "movegen/attack_tables.h"
#include "movegen/pawn_attacks.h"

namespace quendle {

// Only the lowest king of a set attacks (the tests look at that one); a
// colour without a king attacks nothing with it.
inline Bitboard KingStepAttacks(Bitboard king) {
  return king == 0 ? 0 : KingAttackTable[std::countr_zero(king)];
}

}  // namespace quendle
