#include "search/limits.h"

#include <climits>
#include <cmath>

namespace quendle {

std::int32_t ElapsedMs(double a, double b) {
  const double difference = std::fabs(a - b);
  if (!(difference < 2147483648.0)) return difference > 0 ? INT32_MAX : 0;  // NaN gives 0
  return static_cast<std::int32_t>(difference);
}

void PonderHit(SearchLimits& limits, std::int32_t elapsedMs) {
  if (!limits.pondering) return;
  limits.pondering = false;
  limits.untilStop = false;
  limits.timeLimitActive = limits.ponderTimeLimitActive;
  if (limits.timeLimitActive) {
    const long long moveTime = static_cast<long long>(limits.ponderMoveTimeMs) + elapsedMs;
    limits.moveTimeMs = moveTime < INT32_MAX ? static_cast<std::int32_t>(moveTime) : INT32_MAX;
  }
}

bool TimeIsUp(const SearchLimits& limits, double nowMs, double startMs) {
  return limits.timeLimitActive && ElapsedMs(nowMs, startMs) > limits.moveTimeMs;
}

}  // namespace quendle
