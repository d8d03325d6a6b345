// Placeholder until this module is written.
#include "search/tt.h"

namespace quendle {

std::uint64_t TTBytes = 536870912;
bool TTAllocate() { return true; }
void TTRelease() {}
void TTStore(PositionKey, std::int16_t, std::uint8_t, std::uint8_t, std::uint32_t) {}
int TTProbe(PositionKey, TTEntry* out) { *out = {}; return 0; }
void TTClear() {}

}  // namespace quendle
