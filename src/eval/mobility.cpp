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

// The same as counting a slider's two lines one after the other, first, then
// the rest of `attacks`: the lines share no square, so the second line's
// counts are the whole set's less the first line's, and the running score
// takes the totals after each line. With no square in both colours' sets (as
// on every Board play reaches), the pieces on the first line are one count.
template <bool Disjoint>
void CountTwoLines(Bitboard attacks, Bitboard first, Bitboard ownSet, Bitboard enemySet,
                   KindCounts& counts) {
  const std::int32_t seenBefore = counts.mobility + counts.attack;
  const std::int32_t seenOnFirst =
      Disjoint ? std::popcount(first & (ownSet | enemySet))
               : std::popcount(first & ownSet) + std::popcount(first & enemySet);
  counts.mobility += std::popcount(attacks & ownSet);
  counts.attack += std::popcount(attacks & enemySet);
  counts.running +=
      std::popcount(attacks) - (seenBefore + seenOnFirst) - (counts.mobility + counts.attack);
}

template <Colour C, bool Disjoint>
Bitboard CountColourMobility(const Board& board, Bitboard ownSet, Bitboard enemySet,
                             Bitboard occupancy, MobilityCounts* counts) {
  Bitboard reach = 0;

  KindCounts rooks;
  for (Bitboard set = Pieces(board, C, Rook); set != 0; set &= set - 1) {
    const int square = std::countr_zero(set);
    const Bitboard lines = RookAttacks(square, occupancy);
    CountTwoLines<Disjoint>(lines, RankOfRookAttacks(square, lines), ownSet, enemySet, rooks);
    reach |= lines;
  }

  KindCounts bishops;
  for (Bitboard set = Pieces(board, C, Bishop); set != 0; set &= set - 1) {
    const int square = std::countr_zero(set);
    const Bitboard lines = BishopAttacks(square, occupancy);
    CountTwoLines<Disjoint>(
        lines, DiagonalOfBishopAttacks(square, lines), ownSet, enemySet, bishops);
    reach |= lines;
  }

  KindCounts knights;
  for (Bitboard set = Pieces(board, C, Knight); set != 0; set &= set - 1) {
    const Bitboard jumps = KnightAttackTable[std::countr_zero(set)];
    CountLineSet(jumps, ownSet, enemySet, knights);
    reach |= jumps;
  }

  // Queens count what they see but keep no running score.
  std::int32_t queenMobility = 0;
  std::int32_t queenAttack = 0;
  for (Bitboard set = Pieces(board, C, Queen); set != 0; set &= set - 1) {
    // The four lines never share a square, so one count over their union
    // equals the sum of the four.
    const Bitboard lines = QueenAttacks(std::countr_zero(set), occupancy);
    queenMobility += std::popcount(lines & ownSet);
    queenAttack += std::popcount(lines & enemySet);
    reach |= lines;
  }

  counts->rookMobility = rooks.mobility;
  counts->rookAttack = rooks.attack;
  counts->bishopMobility = bishops.mobility;
  counts->bishopAttack = bishops.attack;
  counts->knightMobility = knights.mobility;
  counts->knightAttack = knights.attack;
  counts->queenMobility = queenMobility;
  counts->queenAttack = queenAttack;
  counts->mobilityScore = rooks.running + bishops.running + knights.running;
  return reach;
}

}  // namespace

KeptMobility KeepMobility(const Board& board, Colour colour) {
  KeptMobility kept;
  kept.kept = true;
  kept.reach = CountMobility(
      board, colour, AllPieces(board, Opponent(colour)), Occupied(board), &kept.counts);
  kept.pieces = Pieces(board, colour, Rook) | Pieces(board, colour, Bishop) |
                Pieces(board, colour, Knight) | Pieces(board, colour, Queen);
  return kept;
}

Bitboard CountMobility(const Board& board, Colour colour, Bitboard enemySet, Bitboard occupancy,
                       MobilityCounts* counts) {
  const Bitboard ownSet = AllPieces(board, colour);
  const bool disjoint = (ownSet & enemySet) == 0;
  if (colour == White) {
    return disjoint ? CountColourMobility<White, true>(board, ownSet, enemySet, occupancy, counts)
                    : CountColourMobility<White, false>(board, ownSet, enemySet, occupancy, counts);
  }
  return disjoint ? CountColourMobility<Black, true>(board, ownSet, enemySet, occupancy, counts)
                  : CountColourMobility<Black, false>(board, ownSet, enemySet, occupancy, counts);
}

}  // namespace quendle
