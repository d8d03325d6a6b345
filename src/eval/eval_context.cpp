#include "eval/eval_context.h"

#include <bit>

#include "board/material.h"
#include "eval/attack_map.h"
#include "eval/mobility.h"

namespace quendle {

namespace {

// Folds the ranks onto the first one, then spreads each file's bit up its file.
Bitboard FilesHolding(Bitboard pawns) {
  pawns |= pawns >> 32;
  pawns |= pawns >> 16;
  pawns |= pawns >> 8;
  return (pawns & Rank1Bits) * FileABits;
}

}  // namespace

int GamePhaseOf(std::int32_t totalMaterial) {
  if (totalMaterial < 2000) return GamePhaseEndgame;
  if (totalMaterial < 6500) return GamePhaseMiddlegame;
  return GamePhaseOpening;
}

EvalContext BuildEvalContext(const Board& board, EvalTerms* white, EvalTerms* black) {
  const Bitboard whitePieces = AllPieces(board, White);
  const Bitboard blackPieces = AllPieces(board, Black);
  EvalContext context{board, whitePieces | blackPieces, {}, 0, {}, {}};
  context.kingSquare[White] = std::countr_zero(Pieces(board, White, King));
  context.kingSquare[Black] = std::countr_zero(Pieces(board, Black, King));

  white->material = Material(board, White);
  black->material = Material(board, Black);
  context.phase = GamePhaseOf(white->material + black->material);

  context.pawnFiles[White] = FilesHolding(Pieces(board, White, Pawn));
  context.pawnFiles[Black] = FilesHolding(Pieces(board, Black, Pawn));

  context.attacks[White] = ScoreMobility(board, White, blackPieces, context.occupancy, white) |
                           WhitePawnAttacks(Pieces(board, White, Pawn)) |
                           KingStepAttacks(Pieces(board, White, King));
  context.attacks[Black] = ScoreMobility(board, Black, whitePieces, context.occupancy, black) |
                           BlackPawnAttacks(Pieces(board, Black, Pawn)) |
                           KingStepAttacks(Pieces(board, Black, King));
  return context;
}

}  // namespace quendle
