// Placeholder until this module is written.
#include "engine/limits.h"

namespace quendle {

SearchLimits Limits = DefaultLimits;
std::uint32_t StopFlag = 0;
double SearchStartMs = 0;
SearchLimits ParseGoLimits(const char*, bool) { return DefaultLimits; }
std::uint64_t NowMs() { return 0; }
double NowMsDouble() { return 0; }
std::int32_t ElapsedMs(double, double) { return 0; }
void CheckTime() {}

}  // namespace quendle
