// The developer's view of the evaluation: both colours' terms, one per line.
#include "eval/evaluate.h"
#include "io/output.h"

namespace quendle {

namespace {

struct ReportRow {
  const char* label;
  std::int32_t EvalTerms::*field;
};

constexpr ReportRow ReportRows[24] = {
    {"Rook Mobility", &EvalTerms::rookMobility},
    {"Rook Attack", &EvalTerms::rookAttack},
    {"Bishop Mobility", &EvalTerms::bishopMobility},
    {"Bishop Attack", &EvalTerms::bishopAttack},
    {"Knight Mobility", &EvalTerms::knightMobility},
    {"Knight Attack", &EvalTerms::knightAttack},
    {"Queen Mobility", &EvalTerms::queenMobility},
    {"Queen Attack", &EvalTerms::queenAttack},
    {"King Safety Penalty", &EvalTerms::kingSafetyPenalty},
    {"Center Score", &EvalTerms::centerScore},
    {"Coord Score", &EvalTerms::coordScore},
    {"Rook File Score", &EvalTerms::rookFileScore},
    {"Pawn Structure Penalty", &EvalTerms::pawnStructurePenalty},
    {"Bishop Block Penalty", &EvalTerms::bishopBlockPenalty},
    {"Bishop King Pawn Block Penalty", &EvalTerms::bishopKingPawnBlockPenalty},
    {"King-Side Bishop Trap Penalty", &EvalTerms::kingSideBishopTrapPenalty},
    {"Bishop Pair Bonus", &EvalTerms::bishopPairBonus},
    {"King Development Score", &EvalTerms::kingDevelopmentScore},
    {"Castled Shield Penalty", &EvalTerms::castledShieldPenalty},
    {"Central Pawn Opening Score", &EvalTerms::centralPawnOpeningScore},
    {"No Central Pawn Penalty", &EvalTerms::noCentralPawnPenalty},
    {"Early Queen Penalty", &EvalTerms::earlyQueenPenalty},
    {"Knight Edge Penalty", &EvalTerms::knightEdgePenalty},
    {"Rook Corner Trap Penalty", &EvalTerms::rookCornerTrapPenalty},
};

void PrintColourBlock(const char* colour, const EvalTerms& terms) {
  for (const ReportRow& row : ReportRows) {
    PrintFormatted("%s %s: %d\n", colour, row.label, terms.*row.field);
  }
}

}  // namespace

void PrintEvalReport(const EvalTerms& white, const EvalTerms& black) {
  PrintColourBlock("White", white);
  PrintColourBlock("Black", black);
}

}  // namespace quendle
