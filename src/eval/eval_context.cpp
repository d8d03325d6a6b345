/*
 * Gathers into one EvalContext what the evaluation terms share: occupancy, king squares, material,
 * phase, pawn files, attack sets and mobility counts. The short overload counts material and
 * passes it to the long one, which does the rest. The context refers to the board, which must
 * outlive it.
 */
#include "eval/eval_context.h"

#include <bit>

#include "board/material.h"
#include "eval/attack_map.h"
#include "eval/eval_weights.h"

namespace quendle {

namespace {

// Folds the ranks onto the first one, then spreads each file's bit up its file.
Bitboard FilesHolding(Bitboard pawns) {
  pawns |= pawns >> 32;
  pawns |= pawns >> 16;
  pawns |= pawns >> 8;
  // A pawn on bit 28 folds to bit 4, and the product sets bits 4, 12, up to 60. Doubled pawns fold
  // to the same bit.
  return (pawns & Rank1Bits) * FileABits;
}

}  // namespace

// Each threshold belongs to the higher phase: 1999 is endgame, 2000 middlegame, 6500 opening.
int GamePhaseOf(std::int32_t totalMaterial) {
  if (totalMaterial < Phases.middlegameFrom) return GamePhaseEndgame;
  if (totalMaterial < Phases.openingFrom) return GamePhaseMiddlegame;
  return GamePhaseOpening;
}

EvalContext BuildEvalContext(const Board& board) {
  return BuildEvalContext(board, Material(board, White), Material(board, Black));
}

EvalContext BuildEvalContext(const Board& board, std::int32_t whiteMaterial,
                             std::int32_t blackMaterial) {
  const Bitboard whitePieces = AllPieces(board, White);
  const Bitboard blackPieces = AllPieces(board, Black);
  EvalContext context{board, whitePieces | blackPieces, {}, 0, {}, {}, {}, {}};
  // An empty king set gives 64, which is NoKingSquare.
  context.kingSquare[White] = std::countr_zero(Pieces(board, White, King));
  context.kingSquare[Black] = std::countr_zero(Pieces(board, Black, King));

  context.material[White] = whiteMaterial;
  context.material[Black] = blackMaterial;
  context.phase = GamePhaseOf(context.material[White] + context.material[Black]);

  context.pawnFiles[White] = FilesHolding(Pieces(board, White, Pawn));
  context.pawnFiles[Black] = FilesHolding(Pieces(board, Black, Pawn));

  // One CountMobility call both fills the mobility counts and returns attacks; pawn and king
  // attacks are joined to them here.
  context.attacks[White] =
      CountMobility(board, White, blackPieces, context.occupancy, &context.mobility[White]) |
      WhitePawnAttacks(Pieces(board, White, Pawn)) | KingStepAttacks(Pieces(board, White, King));
  context.attacks[Black] =
      CountMobility(board, Black, whitePieces, context.occupancy, &context.mobility[Black]) |
      BlackPawnAttacks(Pieces(board, Black, Pawn)) | KingStepAttacks(Pieces(board, Black, King));
  return context;
}

}  // namespace quendle
