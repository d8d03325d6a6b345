// Search limits, the millisecond clock and the stop flag.
#pragma once

#include <cstdint>

namespace quendle {

struct SearchLimits {
  std::int32_t depthLimit;
  std::int32_t moveTimeMs;
  std::uint32_t timeLimitActive;
};

inline constexpr SearchLimits DefaultLimits = {6, 10000, 1};
extern SearchLimits Limits;

extern std::uint32_t StopFlag;
extern double SearchStartMs;

// Turns a whole "go" line into limits; whiteToMove chooses the clock.
SearchLimits ParseGoLimits(const char* line, bool whiteToMove);

std::uint64_t NowMs();
double NowMsDouble();
std::int32_t ElapsedMs(double a, double b);
void CheckTime();

}  // namespace quendle
