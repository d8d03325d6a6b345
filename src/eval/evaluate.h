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
// With report nonzero the 48-line term report is printed first.
std::int32_t Evaluate(const Board& board, int side, int report);

// Both colours' records and totals, for the report and for tests.
void EvaluateTerms(const Board& board, EvalTerms* white, EvalTerms* black);

void PrintEvalReport(const EvalTerms& white, const EvalTerms& black);

}  // namespace quendle
