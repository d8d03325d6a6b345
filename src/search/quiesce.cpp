// Placeholder until this module is written.
#include "search/quiesce.h"

namespace quendle {

std::int32_t Quiesce(const Board&, int, std::int32_t, std::int32_t) { return 0; }
void OrderByEvaluation(const Board&, MoveList*) {}

}  // namespace quendle
