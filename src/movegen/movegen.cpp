// Placeholder until this module is written.
#include "movegen/movegen.h"

namespace quendle {

void GenerateMoves(const Board&, MoveList*) {}
void GenerateCaptures(const Board&, MoveList*) {}
const char* UnsupportedBoardReason(const Board&) { return nullptr; }

}  // namespace quendle
