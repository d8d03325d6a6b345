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

// One colour's counts and reach on a parent, kept for its children: they
// depend only on the colour's rooks, bishops, knights and queens and on the
// squares those see, so a child whose move changes none of these squares
// has the same.
struct KeptMobility {
  bool kept;  // false: nothing was kept, every Board is counted afresh
  MobilityCounts counts;
  Bitboard reach;
  Bitboard pieces;  // the rooks, bishops, knights and queens
};

KeptMobility KeepMobility(const Board& board, Colour colour);

// CountMobility for `board`, taken from `kept` when that serves: `changed`
// holds every square whose contents (any piece set or occupancy of either
// colour) differ between `board` and the Board kept.
inline Bitboard CountMobility(const KeptMobility& kept, const Board& board, Colour colour,
                              Bitboard changed, MobilityCounts* counts) {
  const Bitboard pieces = Pieces(board, colour, Rook) | Pieces(board, colour, Bishop) |
                          Pieces(board, colour, Knight) | Pieces(board, colour, Queen);
  if (kept.kept && ((kept.reach | kept.pieces | pieces) & changed) == 0) {
    *counts = kept.counts;
    return kept.reach;
  }
  return CountMobility(board, colour, AllPieces(board, Opponent(colour)), Occupied(board), counts);
}

}  // namespace quendle
