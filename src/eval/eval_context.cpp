#include "eval/eval_context.h"

#include <bit>

#include "eval/attack_map.h"
#include "eval/mobility.h"

namespace quendle {

namespace {

constexpr std::int32_t PawnValue = 100;
constexpr std::int32_t KnightValue = 300;
constexpr std::int32_t BishopValue = 320;
constexpr std::int32_t RookValue = 500;
constexpr std::int32_t QueenValue = 900;

PieceSets WhiteSets(const Board& b) {
  return {b.whiteRooks,
          b.whiteKnights,
          b.whiteBishops,
          b.whiteQueens,
          b.whiteKing,
          b.whitePawns,
          WhitePieces(b)};
}

PieceSets BlackSets(const Board& b) {
  return {b.blackRooks,
          b.blackKnights,
          b.blackBishops,
          b.blackQueens,
          b.blackKing,
          b.blackPawns,
          BlackPieces(b)};
}

std::int32_t MaterialOf(const PieceSets& sets) {
  return PawnValue * std::popcount(sets.pawns) + KnightValue * std::popcount(sets.knights) +
         BishopValue * std::popcount(sets.bishops) + RookValue * std::popcount(sets.rooks) +
         QueenValue * std::popcount(sets.queens);
}

void CountPawnsOnFiles(Bitboard pawns, std::int32_t* counts) {
  for (int file = 0; file < 8; ++file) counts[file] = std::popcount(pawns & (FileABits << file));
}

}  // namespace

int GamePhaseOf(std::int32_t totalMaterial) {
  if (totalMaterial < 2000) return GamePhaseEndgame;
  if (totalMaterial < 6500) return GamePhaseMiddlegame;
  return GamePhaseOpening;
}

EvalContext BuildEvalContext(const Board& board, EvalTerms* white, EvalTerms* black) {
  EvalContext context;
  context.pieces[WhiteColour] = WhiteSets(board);
  context.pieces[BlackColour] = BlackSets(board);
  const PieceSets& w = context.pieces[WhiteColour];
  const PieceSets& b = context.pieces[BlackColour];
  context.occupancy = w.all | b.all;
  context.kingSquare[WhiteColour] = std::countr_zero(w.king);
  context.kingSquare[BlackColour] = std::countr_zero(b.king);

  white->material = MaterialOf(w);
  black->material = MaterialOf(b);
  context.phase = GamePhaseOf(white->material + black->material);

  CountPawnsOnFiles(w.pawns, context.pawnsOnFile[WhiteColour]);
  CountPawnsOnFiles(b.pawns, context.pawnsOnFile[BlackColour]);

  context.attacks[WhiteColour] = ScoreMobility(w, b.all, context.occupancy, white) |
                                 WhitePawnAttacks(w.pawns) | KingStepAttacks(w.king);
  context.attacks[BlackColour] = ScoreMobility(b, w.all, context.occupancy, black) |
                                 BlackPawnAttacks(b.pawns) | KingStepAttacks(b.king);
  return context;
}

}  // namespace quendle
