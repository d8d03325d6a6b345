#include "search/search_rules.h"

#include "board/material.h"
#include "movegen/attacks.h"

namespace quendle {

namespace {

inline constexpr std::int32_t KnightMoveAdjustment = -160;
inline constexpr std::int32_t CentralPawnPushAdjustment = 130;
inline constexpr std::int32_t OtherPawnPushAdjustment = 70;

bool Holds(Bitboard set, int square) { return (set & SquareBit(square)) != 0; }

}  // namespace

bool HasPieces(const Board& board) {
  if (board.whiteToMove) {
    return (board.whiteKnights | board.whiteBishops | board.whiteRooks | board.whiteQueens) != 0;
  }
  return (board.blackKnights | board.blackBishops | board.blackRooks | board.blackQueens) != 0;
}

std::int32_t TotalMaterial(const Board& b) {
  std::int32_t total = 0;
  for (const PieceCode kind : {Pawn, Knight, Bishop, Rook, Queen}) {
    total += PieceValue[kind] * PopCount(Pieces(b, White, kind) | Pieces(b, Black, kind));
  }
  return total;
}

// Every listed piece of the side to move still on its initial square (other
// squares are not looked at), both castling rights, d- and e-pawns unmoved.
bool StillInInitialSetup(const Board& b) {
  if (b.whiteToMove) {
    return Holds(b.whiteKing, 4) && Holds(b.whiteQueens, 3) && Holds(b.whiteRooks, 0) &&
           Holds(b.whiteRooks, 7) && Holds(b.whiteKnights, 1) && Holds(b.whiteKnights, 6) &&
           Holds(b.whiteBishops, 2) && Holds(b.whiteBishops, 5) && b.whiteShortCastle != 0 &&
           b.whiteLongCastle != 0 && Holds(b.whitePawns, 11) && Holds(b.whitePawns, 12);
  }
  return Holds(b.blackKing, 60) && Holds(b.blackQueens, 59) && Holds(b.blackRooks, 56) &&
         Holds(b.blackRooks, 63) && Holds(b.blackKnights, 57) && Holds(b.blackKnights, 62) &&
         Holds(b.blackBishops, 58) && Holds(b.blackBishops, 61) && b.blackShortCastle != 0 &&
         b.blackLongCastle != 0 && Holds(b.blackPawns, 51) && Holds(b.blackPawns, 52);
}

std::int32_t DevelopmentAdjustment(const Board& b, Move move) {
  if (MovingPiece(move) == Knight) return KnightMoveAdjustment;
  if (MovingPiece(move) != Pawn) return 0;
  const int from = FromSquare(move), to = ToSquare(move);
  const int dPawn = b.whiteToMove ? 11 : 51, ePawn = dPawn + 1;
  const int d4 = b.whiteToMove ? 27 : 35, e4 = d4 + 1;
  if (from != dPawn && from != ePawn) return 0;
  return to == d4 || to == e4 ? CentralPawnPushAdjustment : OtherPawnPushAdjustment;
}

bool IsPassedPawnPush(const Board& b, Move move) {
  if (MovingPiece(move) != Pawn || IsCapture(move)) return false;
  const int to = ToSquare(move), file = FileOf(to), rank = RankOf(to);
  Bitboard files = 0x0101010101010101ULL << file;
  if (file > 0) files |= 0x0101010101010101ULL << (file - 1);
  if (file < 7) files |= 0x0101010101010101ULL << (file + 1);
  if (b.whiteToMove) {
    if (rank < 5) return false;
    const Bitboard ahead = rank == 7 ? 0 : ~0ULL << (8 * (rank + 1));
    return (b.blackPawns & files & ahead) == 0;
  }
  if (rank > 2) return false;
  const Bitboard ahead = (1ULL << (8 * rank)) - 1;
  return (b.whitePawns & files & ahead) == 0;
}

}  // namespace quendle
