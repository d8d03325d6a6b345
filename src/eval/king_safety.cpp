/*
 * Fills in each colour's king terms: exposure to enemy attacks in every phase, then castling, pawn
 * cover and cornered rooks outside the endgame only. King squares, attack sets and phase come from
 * the EvalContext, which must therefore be complete and describe the same board. The endgame, or a
 * king on no castled or starting square, leaves some terms unwritten, so both EvalTerms must
 * arrive holding their defaults.
 */
#include "eval/king_safety.h"

#include <array>
#include <bit>

#include "movegen/attack_tables.h"

namespace quendle {

namespace {

// Squares from White's side, rank times 8 plus file: F2 is 8 + 5 = 13. RelativeSquare and
// RelativeBit turn them for the colour scored.
constexpr int B1 = 1, C1 = 2, E1 = 4, G1 = 6, A1 = 0, H1 = 7;
constexpr int A2 = 8, F2 = 13, H2 = 15;

// The pawns that shield a king: its own and the neighbouring files, on the
// next two ranks towards the enemy (one on the rank before the last, none on
// the last).
constexpr std::array<Bitboard, 64> ShieldMasks(Colour colour) {
  std::array<Bitboard, 64> masks{};
  const int forward = colour == White ? 1 : -1;
  for (int square = 0; square < 64; ++square) {
    Bitboard mask = 0;
    for (int step = 1; step <= 2; ++step) {
      const int rank = RankOf(square) + forward * step;
      if (rank < 0 || rank > 7) continue;
      for (int file = FileOf(square) - 1; file <= FileOf(square) + 1; ++file) {
        if (file >= 0 && file <= 7) mask |= SquareBit(MakeSquare(file, rank));
      }
    }
    masks[static_cast<std::size_t>(square)] = mask;
  }
  return masks;
}

constexpr std::array<Bitboard, 64> ShieldMask[2] = {ShieldMasks(White), ShieldMasks(Black)};

constexpr std::int32_t PhaseScale[3] = {6, 4, 1};

// With three zone squares attacked, the king's own among them, and two shield pawns: 2 * 3 - 2 + 4
// = 8, then times the phase's scale, 48 at 6.
std::int32_t KingSafetyPenalty(const EvalContext& context, Colour colour) {
  const int king = context.kingSquare[colour];
  // Must come before the king square is used as a table index.
  if (king == NoKingSquare) return 0;
  const Bitboard enemyAttacks = context.attacks[Opponent(colour)];
  const Bitboard zone = KingAttackTable[king] | SquareBit(king);
  std::int32_t value = 2 * std::popcount(zone & enemyAttacks);
  value -= std::popcount(ShieldMask[colour][static_cast<std::size_t>(king)] &
                         Pieces(context.board, colour, Pawn));
  if (enemyAttacks & SquareBit(king)) value += 4;
  // Clamped before scaling, so three shield pawns and no attacks give 0, not -3: cover offsets
  // danger but never earns a bonus.
  if (value < 0) value = 0;
  return value * PhaseScale[context.phase];
}

bool HasCastlingRight(const Board& board, Colour colour) {
  return colour == White ? (board.whiteLongCastle | board.whiteShortCastle) != 0
                         : (board.blackLongCastle | board.blackShortCastle) != 0;
}

// 10 for each of the three squares without a pawn of the colour.
std::int32_t ShieldHoles(Colour colour, Bitboard pawns, int first) {
  std::int32_t holes = 0;
  for (int square = first; square < first + 3; ++square) {
    // Only an own pawn fills a square; any other piece there still leaves a hole.
    if ((pawns & RelativeBit(colour, square)) == 0) holes += 10;
  }
  return holes;
}

void ScoreKingDevelopment(const Board& board, const EvalContext& context, Colour colour,
                          EvalTerms* terms) {
  // Anything else here is the middlegame, since the caller returns early in the endgame.
  const bool opening = context.phase == GamePhaseOpening;
  const int king = context.kingSquare[colour];
  const Bitboard pawns = Pieces(context.board, colour, Pawn);
  if (king == RelativeSquare(colour, G1)) {
    terms->kingDevelopmentScore = opening ? 14 : 8;
    terms->castledShieldPenalty = ShieldHoles(colour, pawns, F2);
  } else if (king == RelativeSquare(colour, C1)) {
    terms->kingDevelopmentScore = opening ? 14 : 8;
    terms->castledShieldPenalty = ShieldHoles(colour, pawns, A2);
  } else if (king == RelativeSquare(colour, E1) && HasCastlingRight(board, colour)) {
    // Needs a right still held: a king at home that has lost both is not charged.
    terms->kingDevelopmentScore = opening ? -18 : -24;
  }
}

// The king stands on one square, so at most one corner matches and the result is 0 or 16.
std::int32_t RookCornerTrapPenalty(const EvalContext& context, Colour colour) {
  const Board& board = context.board;
  const int king = context.kingSquare[colour];
  std::int32_t penalty = 0;
  if ((Pieces(board, colour, Rook) & RelativeBit(colour, A1)) &&
      king == RelativeSquare(colour, B1) &&
      (Pieces(board, colour, Pawn) & RelativeBit(colour, A2))) {
    penalty += 16;
  }
  if ((Pieces(board, colour, Rook) & RelativeBit(colour, H1)) &&
      king == RelativeSquare(colour, G1) &&
      (Pieces(board, colour, Pawn) & RelativeBit(colour, H2))) {
    penalty += 16;
  }
  return penalty;
}

// Inlined once per colour, so that every square the terms name for a colour
// is a constant.
template <Colour colour>
[[gnu::always_inline]] inline void ScoreKingSafetyOf(const Board& board, const EvalContext& context,
                                                     EvalTerms* terms) {
  terms->kingSafetyPenalty = KingSafetyPenalty(context, colour);
  if (context.phase == GamePhaseEndgame) return;
  ScoreKingDevelopment(board, context, colour, terms);
  terms->rookCornerTrapPenalty = RookCornerTrapPenalty(context, colour);
}

}  // namespace

void ScoreKingSafety(const Board& board, const EvalContext& context, EvalTerms* white,
                     EvalTerms* black) {
  ScoreKingSafetyOf<White>(board, context, white);
  ScoreKingSafetyOf<Black>(board, context, black);
}

}  // namespace quendle
