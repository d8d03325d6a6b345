// Placeholder until this module is written.
#include "movegen/attacks.h"

namespace quendle {

int SquareAttackedByWhite(const Board&, int) { return 0; }
int SquareAttackedByBlack(const Board&, int) { return 0; }
int WhiteKingInCheck(const Board&) { return 0; }
int BlackKingInCheck(const Board&) { return 0; }
int SideToMoveInCheck(const Board&) { return 0; }
int RayAttackedByWhite(const Board&, int, int) { return 0; }
int RayAttackedByBlack(const Board&, int, int) { return 0; }
int WhiteKingSafeAfter(const Board&, Move) { return 1; }
int BlackKingSafeAfter(const Board&, Move) { return 1; }

}  // namespace quendle
