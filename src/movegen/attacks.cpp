#include "movegen/attacks.h"

#include "movegen/attack_tables.h"
#include "movegen/pawn_attacks.h"

namespace quendle {

namespace {

// Only the lowest king of the side steps, as the evaluation also counts it;
// a board without a king is never attacked by one, and nothing is looked up
// for a missing king's square.
template <Colour By>
bool AttackedBy(const Board& board, Bitboard pawnAttackers, int square) {
  const Bitboard occupied = Occupied(board);
  const Bitboard queens = Pieces(board, By, Queen);
  if ((KnightAttackTable[square] & Pieces(board, By, Knight)) != 0) return true;
  const Bitboard king = Pieces(board, By, King);
  const Bitboard lowestKing = king & (0 - king);
  if ((KingAttackTable[square] & lowestKing) != 0) return true;
  if ((RookAttacks(square, occupied) & (Pieces(board, By, Rook) | queens)) != 0) return true;
  if ((BishopAttacks(square, occupied) & (Pieces(board, By, Bishop) | queens)) != 0) return true;
  return (pawnAttackers & Pieces(board, By, Pawn)) != 0;
}

constexpr bool OnBoard(int square) { return square >= 0 && square < 64; }

}  // namespace

bool SquareAttackedByWhite(const Board& board, int square) {
  if (!OnBoard(square)) return false;
  return AttackedBy<White>(board, WhitePawnsAttacking(square), square);
}

bool SquareAttackedByBlack(const Board& board, int square) {
  if (!OnBoard(square)) return false;
  return AttackedBy<Black>(board, BlackPawnsAttacking(square), square);
}

bool WhiteKingInCheck(const Board& board) {
  return SquareAttackedByBlack(board, LowestSquare(board.whiteKing));
}

bool BlackKingInCheck(const Board& board) {
  return SquareAttackedByWhite(board, LowestSquare(board.blackKing));
}

bool SideToMoveInCheck(const Board& board) {
  return board.whiteToMove ? WhiteKingInCheck(board) : BlackKingInCheck(board);
}

}  // namespace quendle
