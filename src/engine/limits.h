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

// Whole milliseconds on a monotonic clock; the double form is the same value.
std::uint64_t NowMs();
double NowMsDouble();
// |a - b| truncated toward zero.
std::int32_t ElapsedMs(double a, double b);
// True when the limits enforce a time and more than moveTimeMs has passed.
bool TimeIsUp(const SearchLimits& limits, double nowMs, double startMs);
// Sets StopFlag when the time of the current search is up.
void CheckTime();

}  // namespace quendle
