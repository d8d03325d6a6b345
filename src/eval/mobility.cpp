#include "eval/mobility.h"

#include <bit>

#include "movegen/attack_tables.h"

namespace quendle {

namespace {

// Mobility, attack and running score of one piece kind. The running score
// subtracts the kind's totals so far, not the counts of the set in hand, so
// the visiting order (pieces lowest square first, sets in a fixed order) is
// part of the result.
struct KindCounts {
  std::int32_t mobility = 0;
  std::int32_t attack = 0;
  std::int32_t running = 0;
};

void CountLineSet(Bitboard line, Bitboard ownSet, Bitboard enemySet, KindCounts& counts) {
  counts.mobility += std::popcount(line & ownSet);
  counts.attack += std::popcount(line & enemySet);
  counts.running += std::popcount(line) - counts.attack - counts.mobility;
}

}  // namespace

Bitboard ScoreMobility(const Board& board, Colour colour, Bitboard enemySet, Bitboard occupancy,
                       EvalTerms* terms) {
  const Bitboard ownSet = AllPieces(board, colour);
  Bitboard reach = 0;

  KindCounts rooks;
  for (Bitboard set = Pieces(board, colour, Rook); set != 0; set &= set - 1) {
    const int square = std::countr_zero(set);
    const Bitboard rank = RankAttacks(square, occupancy);
    const Bitboard file = FileAttacks(square, occupancy);
    CountLineSet(rank, ownSet, enemySet, rooks);
    CountLineSet(file, ownSet, enemySet, rooks);
    reach |= rank | file;
  }

  KindCounts bishops;
  for (Bitboard set = Pieces(board, colour, Bishop); set != 0; set &= set - 1) {
    const int square = std::countr_zero(set);
    const Bitboard diagonal = DiagonalAttacks(square, occupancy);
    const Bitboard antiDiagonal = AntiDiagonalAttacks(square, occupancy);
    CountLineSet(diagonal, ownSet, enemySet, bishops);
    CountLineSet(antiDiagonal, ownSet, enemySet, bishops);
    reach |= diagonal | antiDiagonal;
  }

  KindCounts knights;
  for (Bitboard set = Pieces(board, colour, Knight); set != 0; set &= set - 1) {
    const Bitboard jumps = KnightAttackTable[std::countr_zero(set)];
    CountLineSet(jumps, ownSet, enemySet, knights);
    reach |= jumps;
  }

  // Queens count what they see but keep no running score.
  std::int32_t queenMobility = 0;
  std::int32_t queenAttack = 0;
  for (Bitboard set = Pieces(board, colour, Queen); set != 0; set &= set - 1) {
    const int square = std::countr_zero(set);
    const Bitboard diagonal = DiagonalAttacks(square, occupancy);
    const Bitboard antiDiagonal = AntiDiagonalAttacks(square, occupancy);
    const Bitboard rank = RankAttacks(square, occupancy);
    const Bitboard file = FileAttacks(square, occupancy);
    // The four sets never share a square, so one count over their union
    // equals the sum of the four.
    const Bitboard lines = diagonal | antiDiagonal | rank | file;
    queenMobility += std::popcount(lines & ownSet);
    queenAttack += std::popcount(lines & enemySet);
    reach |= lines;
  }

  terms->rookMobility = rooks.mobility;
  terms->rookAttack = rooks.attack;
  terms->bishopMobility = bishops.mobility;
  terms->bishopAttack = bishops.attack;
  terms->knightMobility = knights.mobility;
  terms->knightAttack = knights.attack;
  terms->queenMobility = queenMobility;
  terms->queenAttack = queenAttack;
  terms->mobilityScore = rooks.running + bishops.running + knights.running;
  return reach;
}

}  // namespace quendle
