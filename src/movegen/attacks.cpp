#include "movegen/attacks.h"

#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/pawn_attacks.h"
#include "movegen/rays.h"

namespace quendle {

namespace {

// Only the lowest king of the side steps, as the evaluation also counts it;
// a board without a king is never attacked by one, and nothing is looked up
// for a missing king's square.
int AttackedBy(const SidePieces& side, Bitboard pawnAttackers, int square, Bitboard occupied) {
  if ((KnightAttackTable[square] & side.knights) != 0) return 1;
  const Bitboard lowestKing = side.king & (0 - side.king);
  if ((KingAttackTable[square] & lowestKing) != 0) return 1;
  if ((RookAttacks(square, occupied) & (side.rooks | side.queens)) != 0) return 1;
  if ((BishopAttacks(square, occupied) & (side.bishops | side.queens)) != 0) return 1;
  return (pawnAttackers & side.pawns) != 0 ? 1 : 0;
}

constexpr bool OnBoard(int square) { return square >= 0 && square < 64; }

int RayAttackedBy(const Board& board, const SidePieces& side, int square, int direction) {
  if (!OnBoard(square) || direction < 1 || direction > 8) return 0;
  const Bitboard blockers = Ray(square, direction) & Occupied(board);
  if (blockers == 0) return 0;
  const Bitboard first = SquareBit(NearestOnRay(blockers, direction));
  const Bitboard sliders = (IsOrthogonal(direction) ? side.rooks : side.bishops) | side.queens;
  return (first & sliders) != 0 ? 1 : 0;
}

}  // namespace

int SquareAttackedByWhite(const Board& board, int square) {
  if (!OnBoard(square)) return 0;
  return AttackedBy(WhiteSide(board), WhitePawnsAttacking(square), square, Occupied(board));
}

int SquareAttackedByBlack(const Board& board, int square) {
  if (!OnBoard(square)) return 0;
  return AttackedBy(BlackSide(board), BlackPawnsAttacking(square), square, Occupied(board));
}

int WhiteKingInCheck(const Board& board) {
  return SquareAttackedByBlack(board, LowestSquare(board.whiteKing));
}

int BlackKingInCheck(const Board& board) {
  return SquareAttackedByWhite(board, LowestSquare(board.blackKing));
}

int SideToMoveInCheck(const Board& board) {
  return board.whiteToMove ? WhiteKingInCheck(board) : BlackKingInCheck(board);
}

int RayAttackedByWhite(const Board& board, int square, int direction) {
  return RayAttackedBy(board, WhiteSide(board), square, direction);
}

int RayAttackedByBlack(const Board& board, int square, int direction) {
  return RayAttackedBy(board, BlackSide(board), square, direction);
}

int WhiteKingSafeAfter(const Board& board, Move move) {
  Board copy;
  MakeMoveNoKey(board, move, copy);
  return WhiteKingInCheck(copy) ? 0 : 1;
}

int BlackKingSafeAfter(const Board& board, Move move) {
  Board copy;
  MakeMoveNoKey(board, move, copy);
  return BlackKingInCheck(copy) ? 0 : 1;
}

}  // namespace quendle
