// Placeholder until this module is written.
#include "search/ordering.h"

namespace quendle {

void OrderMoves(int, const Board&, MoveList*, PositionKey) {}
void DisplayMoveScores(int, const Board&, MoveList* list, std::int32_t* scores) {
  for (int i = 0; i < list->count; ++i) scores[i] = 0;
}

}  // namespace quendle
