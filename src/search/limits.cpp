/*
 * Decides when a search's time has run out, and rewrites its limits on a ponderhit or for a single
 * reply. Both clock tests read only the active times; the ponder times have no effect until
 * PonderHit copies them over.
 */
#include "search/limits.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace quendle {

std::int32_t ElapsedMs(double a, double b) {
  const double difference = std::fabs(a - b);
  // The cast is undefined from 2^31 up, so larger differences saturate.
  if (!(difference < 2147483648.0)) return difference > 0 ? INT32_MAX : 0;  // NaN gives 0
  return static_cast<std::int32_t>(difference);
}

void PonderHit(SearchLimits& limits) {
  if (!limits.pondering) return;
  limits.pondering = false;
  limits.untilStop = false;
  limits.timeLimitActive = limits.ponderTimeLimitActive;
  limits.moveTimeMs = limits.ponderMoveTimeMs;
  limits.optimumMs = limits.ponderOptimumMs;
}

namespace {

// The single reply's optimum and maximum, as shares of what was planned.
inline constexpr std::int32_t SingleReplyOptimumShare = 10;
inline constexpr std::int32_t SingleReplyMaximumShare = 4;

void ShortenTimes(std::int32_t& maximumMs, std::int32_t& optimumMs) {
  const std::int32_t planned = optimumMs > 0 ? optimumMs : maximumMs;
  if (planned <= 0) return;
  // An optimum of 1000 with a maximum of 3000 becomes 100 and 250. The floor of 1 matters: an
  // optimum of 0 would mean none.
  optimumMs = std::max(1, planned / SingleReplyOptimumShare);
  maximumMs = std::min(maximumMs, std::max(1, planned / SingleReplyMaximumShare));
}

}  // namespace

void ShortenForSingleReply(SearchLimits& limits) {
  if (limits.timeLimitActive) ShortenTimes(limits.moveTimeMs, limits.optimumMs);
  if (limits.pondering && limits.ponderTimeLimitActive) {
    ShortenTimes(limits.ponderMoveTimeMs, limits.ponderOptimumMs);
  }
}

bool OptimumPassed(const SearchLimits& limits, std::uint64_t nowUs, std::uint64_t startUs) {
  if (!limits.timeLimitActive || limits.optimumMs <= 0) return false;
  const std::uint64_t elapsed = nowUs > startUs ? nowUs - startUs : 0;
  return elapsed >= static_cast<std::uint64_t>(limits.optimumMs) * 1000U;
}

bool TimeIsUp(const SearchLimits& limits, std::uint64_t nowUs, std::uint64_t startUs) {
  if (!limits.timeLimitActive) return false;
  const std::uint64_t elapsed = nowUs > startUs ? nowUs - startUs : 0;
  // A time of zero or less leaves no budget, so an active limit ends the search after one
  // microsecond. Spending the budget exactly is still in time, unlike reaching the optimum.
  const std::uint64_t budget =
      limits.moveTimeMs > 0 ? static_cast<std::uint64_t>(limits.moveTimeMs) : 0;
  return elapsed > budget * 1000U;
}

}  // namespace quendle
