// Static evaluation of a Board in centipawns.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

// One colour's terms, in the order the report prints them, followed by the
// three that it does not print.
struct EvalTerms {
  std::int32_t rookMobility;
  std::int32_t rookAttack;
  std::int32_t bishopMobility;
  std::int32_t bishopAttack;
  std::int32_t knightMobility;
  std::int32_t knightAttack;
  std::int32_t queenMobility;
  std::int32_t queenAttack;
  std::int32_t kingSafetyPenalty;
  std::int32_t centerScore;
  std::int32_t coordScore;
  std::int32_t rookFileScore;
  std::int32_t pawnStructurePenalty;
  std::int32_t bishopBlockPenalty;
  std::int32_t bishopKingPawnBlockPenalty;
  std::int32_t kingSideBishopTrapPenalty;
  std::int32_t bishopPairBonus;
  std::int32_t kingDevelopmentScore;
  std::int32_t castledShieldPenalty;
  std::int32_t centralPawnOpeningScore;
  std::int32_t noCentralPawnPenalty;
  std::int32_t earlyQueenPenalty;
  std::int32_t knightEdgePenalty;
  std::int32_t rookCornerTrapPenalty;
  std::int32_t material;
  std::int32_t placement;
  std::int32_t mobilityScore;
};

// White's total minus Black's when side is nonzero, the reverse when 0.
// Reads only the piece sets and castling flags. With report nonzero the
// 48-line term report is printed before returning.
//
// A Board without a king of one colour still gets a score: that colour's
// king attacks nothing, has no zone or shield and is never in check, so its
// kingSafetyPenalty is 0; every other term is scored as usual (no king stands
// on a castled or starting square).
std::int32_t Evaluate(const Board& board, int side, int report);

// The score for the side to move, report off: what the search asks for.
inline std::int32_t EvaluateForSideToMove(const Board& board) {
  return Evaluate(board, static_cast<int>(board.whiteToMove), 0);
}

// Both colours' records, complete for the Board's game phase (a term the
// phase does not score is 0).
void EvaluateTerms(const Board& board, EvalTerms* white, EvalTerms* black);

// One colour's total: material, placement and every term with its weight.
std::int32_t TotalScore(const EvalTerms& terms);

// The 48 report lines: White's 24 terms, then Black's, each ending in "\n".
void PrintEvalReport(const EvalTerms& white, const EvalTerms& black);

}  // namespace quendle
