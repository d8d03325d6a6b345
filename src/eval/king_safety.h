// How exposed each king is, and whether it has castled or shut in a rook.
//
// The terms of this file and of the other term headers are defined here, not
// in a source file of their own, so that the evaluation inlines each of them
// for each colour, where every square they name is a constant.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/board.h"
#include "eval/eval_context.h"
#include "eval/eval_weights.h"
#include "movegen/attack_tables.h"

namespace quendle {

namespace detail {

// The pawns that shield a king: its own and the neighbouring files, on the
// next two ranks towards the enemy (one on the rank before the last, none on
// the last).
constexpr std::array<Bitboard, 64> ShieldMasks(Colour colour) {
  std::array<Bitboard, 64> masks{};
  const int forward = colour == White ? 1 : -1;
  for (int square = 0; square < 64; ++square) {
    Bitboard mask = 0;
    for (int step = 1; step <= 2; ++step) {
      const int rank = RankOf(square) + forward * step;
      if (rank < 0 || rank > 7) continue;
      for (int file = FileOf(square) - 1; file <= FileOf(square) + 1; ++file) {
        if (file >= 0 && file <= 7) mask |= SquareBit(MakeSquare(file, rank));
      }
    }
    masks[static_cast<std::size_t>(square)] = mask;
  }
  return masks;
}

inline constexpr std::array<Bitboard, 64> ShieldMask[2] = {ShieldMasks(White), ShieldMasks(Black)};

// The castled square the king stands on, or nullptr.
[[gnu::always_inline]] inline const CastledKing* CastledKingOf(const EvalContext& context,
                                                               Colour colour) {
  for (const CastledKing& castled : CastledKings) {
    if (context.kingSquare[colour] == RelativeSquare(colour, castled.king)) return &castled;
  }
  return nullptr;
}

inline bool HasCastlingRight(const Board& board, Colour colour) {
  return colour == White ? (board.whiteLongCastle | board.whiteShortCastle) != 0
                         : (board.blackLongCastle | board.blackShortCastle) != 0;
}

}  // namespace detail

// Enemy attacks on the king and the squares around it, less the pawns in
// front of it, more for a check; never below 0, then scaled by the phase.
// A colour without a king has no zone, no shield and is never in check.
[[gnu::always_inline]] inline std::int32_t KingSafetyPenalty(const EvalContext& context,
                                                             Colour colour) {
  const int king = context.kingSquare[colour];
  if (king == NoKingSquare) return 0;
  const Bitboard enemyAttacks = context.attacks[Opponent(colour)];
  const Bitboard zone = KingAttackTable[king] | SquareBit(king);
  std::int32_t value = KingSafety.attackedZoneSquare * std::popcount(zone & enemyAttacks);
  value -= KingSafety.shieldPawn *
           std::popcount(detail::ShieldMask[colour][static_cast<std::size_t>(king)] &
                         Pieces(context.board, colour, Pawn));
  if (enemyAttacks & SquareBit(king)) value += KingSafety.inCheck;
  if (value < 0) value = 0;
  return value * KingSafety.phaseScale[context.phase];
}

// A castled king scores; one still at home with a castling right costs.
[[gnu::always_inline]] inline std::int32_t KingDevelopmentScore(const EvalContext& context,
                                                                Colour colour) {
  if (detail::CastledKingOf(context, colour) != nullptr) {
    return KingDevelopment.castled[context.phase];
  }
  if (context.kingSquare[colour] == RelativeSquare(colour, KingDevelopment.start) &&
      detail::HasCastlingRight(context.board, colour)) {
    return KingDevelopment.uncastled[context.phase];
  }
  return 0;
}

[[gnu::always_inline]] inline std::int32_t CastledShieldPenalty(const EvalContext& context,
                                                                Colour colour) {
  const CastledKing* castled = detail::CastledKingOf(context, colour);
  if (castled == nullptr) return 0;
  const Bitboard shield = RelativeSet(colour, castled->shield);
  return KingDevelopment.shieldHole * std::popcount(shield & ~Pieces(context.board, colour, Pawn));
}

[[gnu::always_inline]] inline std::int32_t RookCornerTrapPenalty(const EvalContext& context,
                                                                 Colour colour) {
  const Board& board = context.board;
  std::int32_t penalty = 0;
  for (const CornerTrap& trap : RookCornerTraps) {
    if ((Pieces(board, colour, Rook) & RelativeBit(colour, trap.rook)) &&
        context.kingSquare[colour] == RelativeSquare(colour, trap.king) &&
        (Pieces(board, colour, Pawn) & RelativeBit(colour, trap.pawn))) {
      penalty += RookCornerTrapWeight;
    }
  }
  return penalty;
}

}  // namespace quendle
