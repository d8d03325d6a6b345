#include "eval/piece_patterns.h"

#include <bit>

#include "eval/attack_map.h"
#include "movegen/attack_tables.h"

namespace quendle {

namespace {

constexpr int E2 = 12, F1 = 5, G2 = 14, E3 = 20;
constexpr Bitboard Corners = 0x8100000000000081ULL;
constexpr Bitboard Rim = 0xFF818181818181FFULL;

// 7 for a rook on a file without own pawns, 12 when the enemy has none there either.
std::int32_t RookFileScore(const EvalContext& context, Colour colour) {
  const Bitboard halfOpen = Pieces(context.board, colour, Rook) & ~context.pawnFiles[colour];
  const Bitboard open = halfOpen & ~context.pawnFiles[Opponent(colour)];
  return 7 * std::popcount(halfOpen) + 5 * std::popcount(open);
}

// The count lowest squares of a set.
Bitboard LowestSquares(Bitboard set, int count) {
  if (std::popcount(set) <= count) return set;
  Bitboard kept = 0;
  for (int i = 0; i < count && set != 0; ++i, set &= set - 1) kept |= set & (~set + 1);
  return kept;
}

// A rook sees another piece along a free file or rank exactly when that
// piece's square is in its rook attack set, which stops at the first piece
// met. A queen on the rook's own square (only a hand-made Board holds one)
// shares its file with no square in between, so it counts too.
std::int32_t CoordinationScore(const EvalContext& context, Colour colour) {
  const Board& board = context.board;
  Bitboard rooks = LowestSquares(Pieces(board, colour, Rook), MaxCoordinatedPieces);
  const Bitboard queens = LowestSquares(Pieces(board, colour, Queen), MaxCoordinatedPieces);
  std::int32_t score = 0;
  while (rooks != 0) {
    const int square = std::countr_zero(rooks);
    rooks &= rooks - 1;
    const Bitboard sees = RookAttacks(square, context.occupancy);
    score += 16 * std::popcount(sees & rooks);
    score += 10 * std::popcount((sees | SquareBit(square)) & queens);
  }
  return score;
}

// The two squares diagonally in front of a piece, towards the enemy (one on
// an edge file, none on the enemy's back rank).
Bitboard ForwardDiagonals(Colour colour, Bitboard piece) {
  if (colour == White) return ((piece & ~FileABits) << 7) | ((piece & ~FileHBits) << 9);
  return ((piece & ~FileHBits) >> 7) | ((piece & ~FileABits) >> 9);
}

// Own pawns on the forward diagonal neighbours of each bishop.
std::int32_t BishopBlockPenalty(const Board& board, Colour colour) {
  constexpr std::int32_t PenaltyByBlockers[3] = {0, 7, 11};
  std::int32_t penalty = 0;
  for (Bitboard set = Pieces(board, colour, Bishop); set != 0; set &= set - 1) {
    const Bitboard forward = ForwardDiagonals(colour, set & (~set + 1));
    penalty += PenaltyByBlockers[std::popcount(forward & Pieces(board, colour, Pawn))];
  }
  return penalty;
}

std::int32_t BishopKingPawnBlockPenalty(const Board& board, Colour colour) {
  if (!(Pieces(board, colour, Bishop) & RelativeBit(colour, E3)) ||
      !(Pieces(board, colour, Pawn) & RelativeBit(colour, E2)))
    return 0;
  const bool trappedToo = (Pieces(board, colour, Bishop) & RelativeBit(colour, F1)) &&
                          (Pieces(board, colour, Pawn) & RelativeBit(colour, G2));
  return trappedToo ? 48 : 28;
}

std::int32_t KingSideBishopTrapPenalty(const Board& board, Colour colour) {
  const Bitboard pawns = RelativeBit(colour, E2) | RelativeBit(colour, G2);
  const bool trapped = (Pieces(board, colour, Bishop) & RelativeBit(colour, F1)) &&
                       (Pieces(board, colour, Pawn) & pawns) == pawns;
  return trapped ? 16 : 0;
}

std::int32_t KnightEdgePenalty(Bitboard knights) {
  return 12 * std::popcount(knights & Corners) + 7 * std::popcount(knights & Rim & ~Corners);
}

// Inlined once per colour, so that every square the terms name for a colour
// is a constant.
template <Colour colour>
[[gnu::always_inline]] inline void ScorePiecePatternsOf(const EvalContext& context,
                                                        EvalTerms* terms) {
  const Board& board = context.board;
  terms->rookFileScore = RookFileScore(context, colour);
  terms->coordScore = CoordinationScore(context, colour);
  terms->bishopPairBonus = std::popcount(Pieces(board, colour, Bishop)) >= 2 ? 18 : 0;
  if (context.phase == GamePhaseEndgame) return;
  terms->bishopKingPawnBlockPenalty = BishopKingPawnBlockPenalty(board, colour);
  terms->kingSideBishopTrapPenalty = KingSideBishopTrapPenalty(board, colour);
  terms->knightEdgePenalty = KnightEdgePenalty(Pieces(board, colour, Knight));
  if (context.phase != GamePhaseOpening) return;
  terms->bishopBlockPenalty = BishopBlockPenalty(board, colour);
}

}  // namespace

void ScorePiecePatterns(const EvalContext& context, EvalTerms* white, EvalTerms* black) {
  ScorePiecePatternsOf<White>(context, white);
  ScorePiecePatternsOf<Black>(context, black);
}

}  // namespace quendle
