// Every weight of the evaluation and every square it looks for, in one
// place. Squares are written from White's side; Black's are the same squares
// with the rank mirrored (RelativeSquare, RelativeSet).
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/squares.h"

namespace quendle {

// The game phase by the material of both colours together.
struct PhaseWeights {
  std::int32_t middlegameFrom;  // less material than this is the endgame
  std::int32_t openingFrom;     // this much or more is the opening
};
inline constexpr PhaseWeights Phases = {.middlegameFrom = 2000, .openingFrom = 6500};

// How a colour's total weighs each kind of term.
struct TotalWeights {
  std::int32_t bonus;
  std::int32_t penalty;
  std::int32_t ownPieceSeen;     // a Mobility count
  std::int32_t enemyPieceSeen;   // an Attack count
  std::int32_t kingSafetyPoint;  // one point of kingSafetyPenalty
};
inline constexpr TotalWeights Totals = {
    .bonus = 1, .penalty = -1, .ownPieceSeen = 4, .enemyPieceSeen = 6, .kingSafetyPoint = -7};

// Values by game phase: opening, middlegame, endgame.
using ByPhase = std::int32_t[3];

struct KingSafetyWeights {
  std::int32_t attackedZoneSquare;  // a square of the king or around it the enemy attacks
  std::int32_t shieldPawn;          // subtracted for each pawn in front of the king
  std::int32_t inCheck;
  ByPhase phaseScale;  // the clamped sum is multiplied by this
};
inline constexpr KingSafetyWeights KingSafety = {
    .attackedZoneSquare = 2, .shieldPawn = 1, .inCheck = 4, .phaseScale = {6, 4, 1}};

// A king on a castled square, behind its pawn shield.
struct CastledKing {
  Square king;
  Bitboard shield;
};
inline constexpr CastledKing CastledKings[2] = {{G1, SquareSet({F2, G2, H2})},
                                                {C1, SquareSet({A2, B2, C2})}};

struct KingDevelopmentWeights {
  ByPhase castled;    // the king on a square of CastledKings
  ByPhase uncastled;  // the king on its start square with a castling right left
  Square start;
  std::int32_t shieldHole;  // each square of the shield without an own pawn
};
inline constexpr KingDevelopmentWeights KingDevelopment = {
    .castled = {14, 8, 0}, .uncastled = {-18, -24, 0}, .start = E1, .shieldHole = 10};

// A rook shut into its corner by its own king, with the pawn in front.
struct CornerTrap {
  Square rook;
  Square king;
  Square pawn;
};
inline constexpr CornerTrap RookCornerTraps[2] = {{A1, B1, A2}, {H1, G1, H2}};
inline constexpr std::int32_t RookCornerTrapWeight = 16;

struct PawnStructureWeights {
  std::int32_t doubled;  // each pawn with an own pawn below it on its file
  std::int32_t tripled;  // more for each with two below it
};
inline constexpr PawnStructureWeights PawnStructure = {.doubled = 10, .tripled = 6};

inline constexpr Bitboard CentreSquares = SquareSet({D4, E4, D5, E5});

struct CentreWeights {
  ByPhase pawn;         // an own pawn on a centre square
  ByPhase piece;        // any other own piece there
  std::int32_t alone;   // a centre square only the colour attacks (opening)
  std::int32_t shared;  // one both colours attack, to each (opening)
};
inline constexpr CentreWeights Centre = {
    .pawn = {10, 5, 0}, .piece = {6, 3, 0}, .alone = 8, .shared = 5};

struct CentralPawnWeights {
  Bitboard advanced;  // d3 and e3
  std::int32_t advancedWeight;
  Bitboard central;  // d4 and e4
  std::int32_t centralWeight;
};
inline constexpr CentralPawnWeights CentralPawns = {.advanced = SquareSet({D3, E3}),
                                                    .advancedWeight = 5,
                                                    .central = SquareSet({D4, E4}),
                                                    .centralWeight = 12};

// Minor pieces and centre pawns still on their start squares.
struct StartSquares {
  Bitboard knights;
  Bitboard bishops;
  Bitboard centrePawns;
  Bitboard queen;
};
inline constexpr StartSquares Undeveloped = {.knights = SquareSet({B1, G1}),
                                             .bishops = SquareSet({C1, F1}),
                                             .centrePawns = SquareSet({D2, E2}),
                                             .queen = SquareSet({D1})};

struct OpeningDevelopmentWeights {
  int manyUndevelopedMinors;          // this many or more minors at home ...
  std::int32_t centrePawnsAndMinors;  // ... with both centre pawns at home
  std::int32_t centrePawnsPerKnight;  // each knight gone, both centre pawns at home
  int queenOutFromUndevelopedMinors;  // a queen away from home with this many minors at home
  std::int32_t queenOutPerMinor;      // times the minors at home less one
};
inline constexpr OpeningDevelopmentWeights OpeningDevelopment = {.manyUndevelopedMinors = 3,
                                                                 .centrePawnsAndMinors = 28,
                                                                 .centrePawnsPerKnight = 16,
                                                                 .queenOutFromUndevelopedMinors = 2,
                                                                 .queenOutPerMinor = 14};

struct RookFileWeights {
  std::int32_t halfOpen;  // no own pawn on the rook's file
  std::int32_t open;      // no pawn of either colour there
};
inline constexpr RookFileWeights RookFiles = {.halfOpen = 7, .open = 12};

struct CoordinationWeights {
  std::int32_t rookAndRook;   // two rooks on one free file or rank
  std::int32_t rookAndQueen;  // a rook and a queen likewise
  int piecesCounted;          // of each kind, the ones on the lowest squares
};
inline constexpr CoordinationWeights Coordination = {
    .rookAndRook = 16, .rookAndQueen = 10, .piecesCounted = 10};

inline constexpr std::int32_t BishopPairWeight = 18;

// A bishop with own pawns on the squares diagonally in front of it, by their
// number.
inline constexpr std::int32_t BishopBlockWeights[3] = {0, 7, 11};

// A bishop in front of the king's pawn, worse with the other bishop shut in
// behind the knight's pawn too.
struct BishopKingPawnBlockWeights {
  Square bishop;
  Square pawn;
  Square otherBishop;
  Square otherPawn;
  std::int32_t blocked;
  std::int32_t bothBlocked;
};
inline constexpr BishopKingPawnBlockWeights BishopKingPawnBlock = {
    .bishop = E3, .pawn = E2, .otherBishop = F1, .otherPawn = G2, .blocked = 28, .bothBlocked = 48};

// The king's bishop at home between the king's and the knight's pawns.
struct BishopTrapWeights {
  Square bishop;
  Bitboard pawns;
  std::int32_t trapped;
};
inline constexpr BishopTrapWeights KingSideBishopTrap = {
    .bishop = F1, .pawns = SquareSet({E2, G2}), .trapped = 16};

// Knights on the rim, the same squares for both colours.
struct KnightEdgeWeights {
  Bitboard corners;
  std::int32_t corner;
  Bitboard rim;  // the corners included
  std::int32_t edge;
};
inline constexpr KnightEdgeWeights KnightEdge = {
    .corners = SquareSet({A1, H1, A8, H8}),
    .corner = 12,
    .rim = FileABits | FileHBits | Rank1Bits | Rank8Bits,
    .edge = 7};

}  // namespace quendle
