// Placeholder until this module is written.
#include "search/search.h"

namespace quendle {

std::uint64_t NodeCount = 0;
std::int32_t IterationDepth = 0;
std::uint32_t SingleReply = 0;
std::int32_t Search(const Board&, int, std::int32_t, std::int32_t, PositionKey, int) { return 0; }

}  // namespace quendle
