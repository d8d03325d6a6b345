// Placeholder until this module is written.
#include "board/make_move.h"

namespace quendle {

void MakeMove(Board&, Move, PositionKey&) {}
void MakeMoveNoKey(Board&, Move) {}
void MakeNullMove(Board&, PositionKey&) {}

}  // namespace quendle
