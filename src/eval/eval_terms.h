// The evaluation's terms, one row each: the name the report prints, the
// weight in a colour's total, the phases that score it and its function. The
// evaluation, the term records and the report all work from this table, so
// a new term is one row here and its function in the header of its kind.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "board/board.h"
#include "eval/eval_context.h"
#include "eval/eval_weights.h"
#include "eval/king_safety.h"
#include "eval/mobility.h"
#include "eval/pawns_centre.h"
#include "eval/piece_patterns.h"
#include "eval/placement.h"

namespace quendle {

// The game phases in which a term is scored, one bit per phase; the term is
// 0 in the others.
inline constexpr unsigned EveryPhase = 0b111;
inline constexpr unsigned BeforeEndgame = 0b011;
inline constexpr unsigned OpeningOnly = 0b001;
constexpr bool ScoredIn(unsigned phases, int phase) { return ((phases >> phase) & 1u) != 0; }

// One colour's value of a term.
using TermFunction = std::int32_t (*)(const EvalContext& context, Colour colour);

// The mobility counts are gathered with the attack sets (BuildEvalContext).
template <std::int32_t MobilityCounts::*Count>
[[gnu::always_inline]] inline std::int32_t MobilityTerm(const EvalContext& context, Colour colour) {
  return context.mobility[colour].*Count;
}

struct TermRow {
  const char* name;  // after the colour in the report line
  bool reported;     // the report prints these rows, in table order
  std::int32_t weight;
  unsigned phases;
  TermFunction score;
};

// clang-format off
inline constexpr TermRow TermTable[] = {
  {"Rook Mobility",                  true,  Totals.ownPieceSeen,    EveryPhase,    MobilityTerm<&MobilityCounts::rookMobility>},
  {"Rook Attack",                    true,  Totals.enemyPieceSeen,  EveryPhase,    MobilityTerm<&MobilityCounts::rookAttack>},
  {"Bishop Mobility",                true,  Totals.ownPieceSeen,    EveryPhase,    MobilityTerm<&MobilityCounts::bishopMobility>},
  {"Bishop Attack",                  true,  Totals.enemyPieceSeen,  EveryPhase,    MobilityTerm<&MobilityCounts::bishopAttack>},
  {"Knight Mobility",                true,  Totals.ownPieceSeen,    EveryPhase,    MobilityTerm<&MobilityCounts::knightMobility>},
  {"Knight Attack",                  true,  Totals.enemyPieceSeen,  EveryPhase,    MobilityTerm<&MobilityCounts::knightAttack>},
  {"Queen Mobility",                 true,  Totals.ownPieceSeen,    EveryPhase,    MobilityTerm<&MobilityCounts::queenMobility>},
  {"Queen Attack",                   true,  Totals.enemyPieceSeen,  EveryPhase,    MobilityTerm<&MobilityCounts::queenAttack>},
  {"King Safety Penalty",            true,  Totals.kingSafetyPoint, EveryPhase,    KingSafetyPenalty},
  {"Center Score",                   true,  Totals.bonus,           BeforeEndgame, CenterScore},
  {"Coord Score",                    true,  Totals.bonus,           EveryPhase,    CoordScore},
  {"Rook File Score",                true,  Totals.bonus,           EveryPhase,    RookFileScore},
  {"Pawn Structure Penalty",         true,  Totals.penalty,         EveryPhase,    PawnStructurePenalty},
  {"Bishop Block Penalty",           true,  Totals.penalty,         OpeningOnly,   BishopBlockPenalty},
  {"Bishop King Pawn Block Penalty", true,  Totals.penalty,         BeforeEndgame, BishopKingPawnBlockPenalty},
  {"King-Side Bishop Trap Penalty",  true,  Totals.penalty,         BeforeEndgame, KingSideBishopTrapPenalty},
  {"Bishop Pair Bonus",              true,  Totals.bonus,           EveryPhase,    BishopPairBonus},
  {"King Development Score",         true,  Totals.bonus,           BeforeEndgame, KingDevelopmentScore},
  {"Castled Shield Penalty",         true,  Totals.penalty,         BeforeEndgame, CastledShieldPenalty},
  {"Central Pawn Opening Score",     true,  Totals.bonus,           OpeningOnly,   CentralPawnOpeningScore},
  {"No Central Pawn Penalty",        true,  Totals.penalty,         OpeningOnly,   NoCentralPawnPenalty},
  {"Early Queen Penalty",            true,  Totals.penalty,         OpeningOnly,   EarlyQueenPenalty},
  {"Knight Edge Penalty",            true,  Totals.penalty,         BeforeEndgame, KnightEdgePenalty},
  {"Rook Corner Trap Penalty",       true,  Totals.penalty,         BeforeEndgame, RookCornerTrapPenalty},
  {"Material",                       false, Totals.bonus,           EveryPhase,    MaterialTerm},
  {"Placement",                      false, Totals.bonus,           EveryPhase,    PlacementTerm},
  {"Mobility Score",                 false, Totals.bonus,           EveryPhase,    MobilityTerm<&MobilityCounts::mobilityScore>},
};
// clang-format on

inline constexpr std::size_t TermCount = std::size(TermTable);

// The row of the term with this name; a name that no row has does not compile.
consteval std::size_t TermIndex(std::string_view name) {
  for (std::size_t row = 0; row < TermCount; ++row) {
    if (name == TermTable[row].name) return row;
  }
  throw "no term of this name";
}

// One colour's terms, by row of TermTable.
using EvalTerms = std::array<std::int32_t, TermCount>;

// Both colours' records, complete for the Board's game phase (a term the
// phase does not score is 0).
void EvaluateTerms(const Board& board, EvalTerms* white, EvalTerms* black);

// One colour's total: every term times its weight.
std::int32_t TotalScore(const EvalTerms& terms);

}  // namespace quendle
