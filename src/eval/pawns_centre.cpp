#include "eval/pawns_centre.h"

#include <bit>

namespace quendle {

namespace {

constexpr int B1 = 1, C1 = 2, D1 = 3, F1 = 5, G1 = 6;
constexpr int D2 = 11, E2 = 12, D3 = 19, E3 = 20;
constexpr int D4 = 27, E4 = 28, D5 = 35, E5 = 36;
constexpr Bitboard CentreBits = SquareBit(D4) | SquareBit(E4) | SquareBit(D5) | SquareBit(E5);

// Every square above some square of the set, on the same file.
Bitboard SquaresAbove(Bitboard set) {
  set <<= 8;
  set |= set << 8;
  set |= set << 16;
  set |= set << 32;
  return set;
}

// A file with count pawns costs 10 for each pawn beyond the first and 6 more
// for each beyond the second: the pawns with one, then two, own pawns below.
std::int32_t PawnStructurePenalty(Bitboard pawns) {
  const Bitboard second = pawns & SquaresAbove(pawns);
  const Bitboard third = second & SquaresAbove(second);
  return 10 * std::popcount(second) + 6 * std::popcount(third);
}

// A pawn on a centre square is worth more than any other piece there.
std::int32_t CentreOccupation(const Board& board, Colour colour, int phase) {
  const Bitboard pawns = Pieces(board, colour, Pawn) & CentreBits;
  const Bitboard others = AllPieces(board, colour) & CentreBits & ~pawns;
  const std::int32_t pawnWeight = phase == GamePhaseOpening ? 10 : 5;
  const std::int32_t pieceWeight = phase == GamePhaseOpening ? 6 : 3;
  return pawnWeight * std::popcount(pawns) + pieceWeight * std::popcount(others);
}

std::int32_t CentralPawnOpeningScore(Colour colour, Bitboard pawns) {
  std::int32_t score = 0;
  if (pawns & RelativeBit(colour, D3)) score += 5;
  if (pawns & RelativeBit(colour, E3)) score += 5;
  if (pawns & RelativeBit(colour, D4)) score += 12;
  if (pawns & RelativeBit(colour, E4)) score += 12;
  return score;
}

int UndevelopedKnights(const Board& board, Colour colour) {
  return std::popcount(Pieces(board, colour, Knight) &
                       (RelativeBit(colour, B1) | RelativeBit(colour, G1)));
}

int UndevelopedMinors(const Board& board, Colour colour) {
  return UndevelopedKnights(board, colour) +
         std::popcount(Pieces(board, colour, Bishop) &
                       (RelativeBit(colour, C1) | RelativeBit(colour, F1)));
}

std::int32_t NoCentralPawnPenalty(const Board& board, Colour colour) {
  const Bitboard centrePawns = RelativeBit(colour, D2) | RelativeBit(colour, E2);
  if ((Pieces(board, colour, Pawn) & centrePawns) != centrePawns) return 0;
  std::int32_t penalty = UndevelopedMinors(board, colour) >= 3 ? 28 : 0;
  return penalty + 16 * (2 - UndevelopedKnights(board, colour));
}

std::int32_t EarlyQueenPenalty(const Board& board, Colour colour) {
  if (Pieces(board, colour, Queen) & RelativeBit(colour, D1)) return 0;
  const int undeveloped = UndevelopedMinors(board, colour);
  return undeveloped >= 2 ? 14 * (undeveloped - 1) : 0;
}

// Inlined once per colour, so that every square the terms name for a colour
// is a constant.
template <Colour colour>
[[gnu::always_inline]] inline void ScorePawnsAndCentreOf(const EvalContext& context,
                                                         EvalTerms* terms) {
  const Board& board = context.board;
  terms->pawnStructurePenalty = PawnStructurePenalty(Pieces(board, colour, Pawn));
  if (context.phase == GamePhaseEndgame) return;
  terms->centerScore += CentreOccupation(board, colour, context.phase);
  if (context.phase != GamePhaseOpening) return;
  terms->centralPawnOpeningScore = CentralPawnOpeningScore(colour, Pieces(board, colour, Pawn));
  terms->noCentralPawnPenalty = NoCentralPawnPenalty(board, colour);
  terms->earlyQueenPenalty = EarlyQueenPenalty(board, colour);
}

}  // namespace

void ScorePawnsAndCentre(const EvalContext& context, EvalTerms* white, EvalTerms* black) {
  ScorePawnsAndCentreOf<White>(context, white);
  ScorePawnsAndCentreOf<Black>(context, black);
}

// 8 for a centre square only the colour attacks, 5 each for one both attack.
void ScoreCentreControl(const EvalContext& context, EvalTerms* white, EvalTerms* black) {
  if (context.phase != GamePhaseOpening) return;
  const Bitboard byWhite = context.attacks[White] & CentreBits;
  const Bitboard byBlack = context.attacks[Black] & CentreBits;
  const std::int32_t shared = 5 * std::popcount(byWhite & byBlack);
  white->centerScore += shared + 8 * std::popcount(byWhite & ~byBlack);
  black->centerScore += shared + 8 * std::popcount(byBlack & ~byWhite);
}

}  // namespace quendle
