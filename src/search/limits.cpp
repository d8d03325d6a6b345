#include "search/limits.h"

#include <cmath>

namespace quendle {

std::int32_t ElapsedMs(double a, double b) {
  const double difference = std::fabs(a - b);
  if (!(difference < 2147483648.0)) return difference > 0 ? INT32_MAX : 0;  // NaN gives 0
  return static_cast<std::int32_t>(difference);
}

bool TimeIsUp(const SearchLimits& limits, double nowMs, double startMs) {
  return limits.timeLimitActive && ElapsedMs(nowMs, startMs) > limits.moveTimeMs;
}

}  // namespace quendle
