/*
 * Gathers what the evaluation terms read into one EvalContext. ContextWithoutAttacks fills the
 * parts that need no attack sets; CountMobility then stores each colour's counts and returns its
 * pieces' reach, which SetAttacks joins with the pawn and king attacks. The overloads differ in
 * whether material is passed in and whether mobility starts from counts kept for a nearby Board.
 * The context refers to the Board, which must outlive it.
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
  // The mask leaves one bit per file, so the eight copies made by the product fill separate bytes
  // and cannot carry. A pawn on e2 folds to 0x10 and becomes the whole e-file.
  return (pawns & Rank1Bits) * FileABits;
}

}  // namespace

int GamePhaseOf(std::int32_t totalMaterial) {
  // Each limit belongs to the phase above it: 1999 is the endgame, 2000 the middlegame and 6500
  // the opening.
  if (totalMaterial < Phases.middlegameFrom) return GamePhaseEndgame;
  if (totalMaterial < Phases.openingFrom) return GamePhaseMiddlegame;
  return GamePhaseOpening;
}

EvalContext BuildEvalContext(const Board& board) {
  return BuildEvalContext(board, Material(board, White), Material(board, Black));
}

namespace {

// Everything but the attack sets and the mobility counts.
EvalContext ContextWithoutAttacks(const Board& board, std::int32_t whiteMaterial,
                                  std::int32_t blackMaterial) {
  EvalContext context{board, Occupied(board), {}, 0, {}, {}, {}, {}};
  // For an empty set countr_zero returns 64, which is NoKingSquare, so check before using it as an
  // index. With several kings the lowest counts, as in KingStepAttacks.
  context.kingSquare[White] = std::countr_zero(Pieces(board, White, King));
  context.kingSquare[Black] = std::countr_zero(Pieces(board, Black, King));

  context.material[White] = whiteMaterial;
  context.material[Black] = blackMaterial;
  context.phase = GamePhaseOf(context.material[White] + context.material[Black]);

  context.pawnFiles[White] = FilesHolding(Pieces(board, White, Pawn));
  context.pawnFiles[Black] = FilesHolding(Pieces(board, Black, Pawn));
  return context;
}

// The pieces' reach with what the pawns and the king attack.
void SetAttacks(EvalContext& context, Bitboard whiteReach, Bitboard blackReach) {
  const Board& board = context.board;
  context.attacks[White] = whiteReach | WhitePawnAttacks(Pieces(board, White, Pawn)) |
                           KingStepAttacks(Pieces(board, White, King));
  context.attacks[Black] = blackReach | BlackPawnAttacks(Pieces(board, Black, Pawn)) |
                           KingStepAttacks(Pieces(board, Black, King));
}

}  // namespace

EvalContext BuildEvalContext(const Board& board, std::int32_t whiteMaterial,
                             std::int32_t blackMaterial) {
  EvalContext context = ContextWithoutAttacks(board, whiteMaterial, blackMaterial);
  const Bitboard whitePieces = AllPieces(board, White);
  const Bitboard blackPieces = AllPieces(board, Black);
  // The two counts may run in either order, but both finish before SetAttacks starts, and each
  // writes only its own colour's mobility.
  SetAttacks(context,
             CountMobility(board, White, blackPieces, context.occupancy, &context.mobility[White]),
             CountMobility(board, Black, whitePieces, context.occupancy, &context.mobility[Black]));
  return context;
}

EvalContext BuildEvalContext(const Board& board, std::int32_t whiteMaterial,
                             std::int32_t blackMaterial, const KeptMobility (&kept)[2],
                             Bitboard changed) {
  EvalContext context = ContextWithoutAttacks(board, whiteMaterial, blackMaterial);
  // `changed` must be measured against the Board that `kept` came from, and both colours get the
  // whole set, since either side's move can alter the other's lines.
  SetAttacks(context,
             CountMobility(kept[White], board, White, changed, &context.mobility[White]),
             CountMobility(kept[Black], board, Black, changed, &context.mobility[Black]));
  return context;
}

}  // namespace quendle
