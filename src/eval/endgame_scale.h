// What --strict knows about endgames that material alone cannot win: a
// dead draw scores exactly 0, and the side ahead in a drawish ending sees
// its edge shrunk toward 0, as a fraction of ScaleNormal.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

inline constexpr int ScaleNormal = 64;

// The factors, out of ScaleNormal, for the side ahead ("strong").
struct EndgameScaleWeights {
  // No pawns, an edge of at most a bishop: with less than a rook's worth of
  // pieces nothing wins; with more, the weak side's pieces decide.
  int noPawnsMinorOnly;      // the strong side has less than a rook
  int noPawnsAgainstMinor;   // the weak side has at most a bishop
  int noPawnsAgainstPieces;  // the weak side has more
  // One pawn beside pieces and an edge of at most a bishop, such as rook
  // and pawn against rook (a pawn ending is left to the search).
  int onePawn;
  // Two knights alone cannot force a mate on a bare king.
  int twoKnights;
  // Opposite-coloured bishops, nothing else but pawns: a base and a step for
  // each passed pawn of the strong side, capped at ScaleNormal.
  int oppositeBishopsBase;
  int oppositeBishopsPerPassedPawn;
  // Opposite-coloured bishops beside equal other pieces.
  int oppositeBishopsWithPieces;
};
inline constexpr EndgameScaleWeights EndgameScales = {.noPawnsMinorOnly = 0,
                                                      .noPawnsAgainstMinor = 4,
                                                      .noPawnsAgainstPieces = 14,
                                                      .onePawn = 48,
                                                      .twoKnights = 2,
                                                      .oppositeBishopsBase = 18,
                                                      .oppositeBishopsPerPassedPawn = 4,
                                                      .oppositeBishopsWithPieces = 48};

// The fifty-move counter shrinks a score by counter / FiftyScaleSpan: a
// half at a counter of 100, where the game is drawn.
inline constexpr std::int32_t FiftyScaleSpan = 200;

// Neither side can ever mate: bare kings, one minor piece in all, or
// bishops alone that all stand on squares of one colour.
bool IsDeadDraw(const Board& board);

// The factor, out of ScaleNormal, for a score in favour of `strong`.
int EndgameScale(const Board& board, Colour strong);

// White's score with all of the above applied: 0 for a dead draw, else
// scaled by the factor of the side it favours and by the fifty-move
// counter.
std::int32_t ScaledForEndgame(const Board& board, std::int32_t whiteScore);

}  // namespace quendle
