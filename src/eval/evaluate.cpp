#include "eval/evaluate.h"

#include <bit>
#include <initializer_list>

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

}  // namespace

void EvaluateTerms(const Board& board, EvalTerms* white, EvalTerms* black) {
  *white = {};
  *black = {};
  const EvalContext context = BuildEvalContext(board, white, black);
  EvalTerms* const terms[2] = {white, black};
  for (const Colour colour : {White, Black}) {
    ScoreKingSafety(board, context, colour, terms[colour]);
    ScorePawnsAndCentre(context, colour, terms[colour]);
    ScorePiecePatterns(context, colour, terms[colour]);
  }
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
