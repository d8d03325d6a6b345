/*
 * Shrinks White's score toward 0 in endings where an edge is hard to win. ScaledForEndgame takes
 * the strong side from the sign of the score, applies the factor that EndgameScale picks from
 * pawns, pieces and bishops, and then lets the fifty-move counter reduce the rest. Nothing is kept
 * between calls.
 */
#include "eval/endgame_scale.h"

#include <algorithm>
#include <bit>

#include "board/material.h"

namespace quendle {

namespace {

// The lowest byte, 0xAA, is rank 1 with b1, d1, f1 and h1 set; the next is 0x55, as the colours
// alternate from rank to rank.
inline constexpr Bitboard LightSquareBits = 0x55AA55AA55AA55AAULL;

std::int32_t PieceMaterial(const Board& board, Colour colour) {
  return Material(board, colour) - PieceValue[Pawn] * std::popcount(Pieces(board, colour, Pawn));
}

Bitboard AllPawns(const Board& board) { return board.whitePawns | board.blackPawns; }

Bitboard HeavyPieces(const Board& board) {
  return board.whiteRooks | board.blackRooks | board.whiteQueens | board.blackQueens;
}

// The file of the square and those beside it, on every rank.
Bitboard FileAndNeighbours(int square) {
  const int file = FileOf(square);
  Bitboard files = FileABits << file;
  // Without these tests the a-file would shift by a negative count, and the h-file would wrap
  // round to the a-file.
  if (file > 0) files |= FileABits << (file - 1);
  if (file < 7) files |= FileABits << (file + 1);
  return files;
}

// The ranks ahead of the square for a pawn of the colour.
Bitboard RanksAhead(Colour colour, int square) {
  const int rank = RankOf(square);
  // A shift by 64 is undefined, so the last rank is handled apart. From e4, rank index 3, the
  // shift is 32 and leaves ranks 5 to 8.
  if (colour == White) return rank == 7 ? 0 : ~Bitboard{0} << (8 * (rank + 1));
  // From e4 the shift is 40, which leaves the low 24 bits, ranks 1 to 3.
  return rank == 0 ? 0 : ~Bitboard{0} >> (8 * (8 - rank));
}

int PassedPawns(const Board& board, Colour colour) {
  const Bitboard enemyPawns = Pieces(board, Opponent(colour), Pawn);
  int passed = 0;
  for (Bitboard pawns = Pieces(board, colour, Pawn); pawns != 0; pawns &= pawns - 1) {
    const int square = std::countr_zero(pawns);
    // Only enemy pawns are looked at, so both of two doubled pawns can count as passed.
    if ((enemyPawns & FileAndNeighbours(square) & RanksAhead(colour, square)) == 0) ++passed;
  }
  return passed;
}

bool OppositeBishops(const Board& board) {
  // With exactly one bishop a side, a single mask test below settles each one's square colour.
  if (std::popcount(board.whiteBishops) != 1 || std::popcount(board.blackBishops) != 1) {
    return false;
  }
  const bool whiteLight = (board.whiteBishops & LightSquareBits) != 0;
  const bool blackLight = (board.blackBishops & LightSquareBits) != 0;
  return whiteLight != blackLight;
}

int OppositeBishopsScale(const Board& board, Colour strong) {
  const std::int32_t bishop = PieceValue[Bishop];
  // The caller has already found one bishop on each side, so equality means no other piece
  // material. Two passed pawns then give 18 + 4 * 2 = 26 out of 64.
  if (PieceMaterial(board, White) == bishop && PieceMaterial(board, Black) == bishop) {
    const int scale = EndgameScales.oppositeBishopsBase +
                      EndgameScales.oppositeBishopsPerPassedPawn * PassedPawns(board, strong);
    return std::min(scale, ScaleNormal);
  }
  if (PieceMaterial(board, White) == PieceMaterial(board, Black)) {
    return EndgameScales.oppositeBishopsWithPieces;
  }
  return ScaleNormal;
}

bool TwoKnightsAlone(const Board& board, Colour strong) {
  // The material test excludes anything beside the knights, and the count excludes other pieces of
  // the same total value.
  return Pieces(board, strong, Pawn) == 0 &&
         PieceMaterial(board, strong) == 2 * PieceValue[Knight] &&
         std::popcount(Pieces(board, strong, Knight)) == 2 &&
         Pieces(board, Opponent(strong), Pawn) == 0;
}

}  // namespace

bool IsDeadDraw(const Board& board) {
  if (AllPawns(board) != 0 || HeavyPieces(board) != 0) return false;
  const Bitboard knights = board.whiteKnights | board.blackKnights;
  const Bitboard bishops = board.whiteBishops | board.blackBishops;
  if (std::popcount(knights | bishops) <= 1) return true;
  // It does not matter who owns the bishops or how many there are, but a single knight among two
  // or more minors prevents this draw.
  return knights == 0 && ((bishops & LightSquareBits) == 0 || (bishops & ~LightSquareBits) == 0);
}

int EndgameScale(const Board& board, Colour strong) {
  const Colour weak = Opponent(strong);
  const std::int32_t strongPieces = PieceMaterial(board, strong);
  const std::int32_t weakPieces = PieceMaterial(board, weak);
  const int strongPawns = std::popcount(Pieces(board, strong, Pawn));
  // Also true when the side ahead on score has fewer pieces than the other.
  const bool smallEdge = strongPieces - weakPieces <= PieceValue[Bishop];
  if (strongPawns == 0 && smallEdge) {
    if (strongPieces < PieceValue[Rook]) return EndgameScales.noPawnsMinorOnly;
    return weakPieces <= PieceValue[Bishop] ? EndgameScales.noPawnsAgainstMinor
                                            : EndgameScales.noPawnsAgainstPieces;
  }
  // Reached only with an edge of more than a bishop, as a smaller one without pawns has returned
  // above.
  if (TwoKnightsAlone(board, strong)) return EndgameScales.twoKnights;
  int scale = ScaleNormal;
  if (strongPawns == 1 && strongPieces > 0 && smallEdge) scale = EndgameScales.onePawn;
  // Where both rules apply the lower factor wins: 48 for the one pawn gives way to 22 for bare
  // opposite bishops with that pawn passed.
  if (OppositeBishops(board)) scale = std::min(scale, OppositeBishopsScale(board, strong));
  return scale;
}

std::int32_t ScaledForEndgame(const Board& board, std::int32_t whiteScore) {
  if (IsDeadDraw(board)) return 0;
  if (whiteScore == 0) return 0;
  const Colour strong = whiteScore > 0 ? White : Black;
  // Multiplying first keeps the precision: 100 at a factor of 48 gives 4800 / 64 = 75. Division
  // truncates toward 0, so both colours are treated alike.
  const std::int32_t scaled = whiteScore * EndgameScale(board, strong) / ScaleNormal;
  // The cap keeps at least half the score. At a counter of 50, 75 becomes 75 * 150 / 200 = 56.
  const std::int32_t counter = std::min<std::int32_t>(board.fiftyMoveCounter, 100);
  return scaled * (FiftyScaleSpan - counter) / FiftyScaleSpan;
}

}  // namespace quendle
