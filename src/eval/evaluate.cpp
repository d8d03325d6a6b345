#include "eval/evaluate.h"

#include <bit>

#include "eval/eval_context.h"
#include "eval/king_safety.h"
#include "eval/pawns_centre.h"
#include "eval/piece_patterns.h"
#include "eval/piece_square_tables.h"

namespace quendle {

namespace {

template <typename IndexOf>
std::int32_t SumTable(Bitboard set, const SquareTable& table, IndexOf indexOf) {
  std::int32_t sum = 0;
  for (; set != 0; set &= set - 1) {
    sum += table[static_cast<std::size_t>(indexOf(std::countr_zero(set)))];
  }
  return sum;
}

// In the endgame only the king and the pawns have a placement, from their
// endgame tables.
template <typename PieceIndex, typename KingIndex>
std::int32_t Placement(const Board& board, Colour colour, int phase, PieceIndex pieceIndex,
                       KingIndex kingIndex) {
  const auto own = [&](PieceCode kind) { return Pieces(board, colour, kind); };
  if (phase == GamePhaseEndgame) {
    return SumTable(own(King), KingEndgameTable, kingIndex) +
           SumTable(own(Pawn), PawnEndgameTable, pieceIndex);
  }
  return SumTable(own(Rook), RookTable, pieceIndex) +
         SumTable(own(Knight), KnightTable, pieceIndex) +
         SumTable(own(Bishop), BishopTable, pieceIndex) +
         SumTable(own(Queen), QueenTable, pieceIndex) + SumTable(own(King), KingTable, kingIndex) +
         SumTable(own(Pawn), PawnTable, pieceIndex);
}

void ScorePlacement(const EvalContext& context, EvalTerms* white, EvalTerms* black) {
  const auto same = [](int square) { return square; };
  white->placement = Placement(context.board, White, context.phase, same, same);
  black->placement =
      Placement(context.board, Black, context.phase, BlackPieceIndex, BlackKingIndex);
}

// Every field, one at a time: the compiler writes these as a few vector
// stores, where clearing the whole record at once becomes a string
// instruction that takes longer to start than the record takes to write.
static_assert(sizeof(EvalTerms) == 27 * sizeof(std::int32_t),
              "ClearTerms names every field of EvalTerms");
void ClearTerms(EvalTerms& t) {
  t.rookMobility = 0;
  t.rookAttack = 0;
  t.bishopMobility = 0;
  t.bishopAttack = 0;
  t.knightMobility = 0;
  t.knightAttack = 0;
  t.queenMobility = 0;
  t.queenAttack = 0;
  t.kingSafetyPenalty = 0;
  t.centerScore = 0;
  t.coordScore = 0;
  t.rookFileScore = 0;
  t.pawnStructurePenalty = 0;
  t.bishopBlockPenalty = 0;
  t.bishopKingPawnBlockPenalty = 0;
  t.kingSideBishopTrapPenalty = 0;
  t.bishopPairBonus = 0;
  t.kingDevelopmentScore = 0;
  t.castledShieldPenalty = 0;
  t.centralPawnOpeningScore = 0;
  t.noCentralPawnPenalty = 0;
  t.earlyQueenPenalty = 0;
  t.knightEdgePenalty = 0;
  t.rookCornerTrapPenalty = 0;
  t.material = 0;
  t.placement = 0;
  t.mobilityScore = 0;
}

}  // namespace

void EvaluateTerms(const Board& board, EvalTerms* white, EvalTerms* black) {
  ClearTerms(*white);
  ClearTerms(*black);
  const EvalContext context = BuildEvalContext(board, white, black);
  ScoreKingSafety(board, context, white, black);
  ScorePawnsAndCentre(context, white, black);
  ScorePiecePatterns(context, white, black);
  ScoreCentreControl(context, white, black);
  ScorePlacement(context, white, black);
}

std::int32_t TotalScore(const EvalTerms& t) {
  const std::int32_t bonuses = t.material + t.placement + t.centerScore + t.coordScore +
                               t.rookFileScore + t.bishopPairBonus + t.kingDevelopmentScore +
                               t.centralPawnOpeningScore + t.mobilityScore;
  const std::int32_t mobility =
      4 * (t.rookMobility + t.bishopMobility + t.knightMobility + t.queenMobility);
  const std::int32_t attacks = 6 * (t.rookAttack + t.bishopAttack + t.knightAttack + t.queenAttack);
  const std::int32_t penalties =
      t.pawnStructurePenalty + t.bishopBlockPenalty + t.bishopKingPawnBlockPenalty +
      t.kingSideBishopTrapPenalty + t.knightEdgePenalty + t.rookCornerTrapPenalty +
      t.castledShieldPenalty + t.earlyQueenPenalty + t.noCentralPawnPenalty;
  return bonuses + mobility + attacks - penalties - 7 * t.kingSafetyPenalty;
}

std::int32_t Evaluate(const Board& board, int side, int report) {
  EvalTerms white;
  EvalTerms black;
  EvaluateTerms(board, &white, &black);
  const std::int32_t whiteTotal = TotalScore(white);
  const std::int32_t blackTotal = TotalScore(black);
  if (report) PrintEvalReport(white, black);
  return side ? whiteTotal - blackTotal : blackTotal - whiteTotal;
}

}  // namespace quendle
