// What bounds a search: a depth, and a time when the limit is active.
#pragma once

#include <cstdint>

namespace quendle {

struct SearchLimits {
  std::int32_t depthLimit;
  std::int32_t moveTimeMs;
  bool timeLimitActive;
};

inline constexpr SearchLimits DefaultLimits = {6, 10000, true};

// |a - b| truncated toward zero.
std::int32_t ElapsedMs(double a, double b);
// True when the limits enforce a time and more than moveTimeMs has passed.
bool TimeIsUp(const SearchLimits& limits, double nowMs, double startMs);

}  // namespace quendle
