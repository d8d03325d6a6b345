#include "search/search_state.h"

#include <cstring>

#include "io/input.h"
#include "platform/platform.h"

namespace quendle {

void ClearOrderingTables(SearchState& state) {
  std::memset(state.alphaRaiseCounts, 0, sizeof state.alphaRaiseCounts);
  std::memset(state.cutoffCounts, 0, sizeof state.cutoffCounts);
}

void ClearPrincipalVariation(SearchState& state) {
  std::memset(state.pv, 0, sizeof state.pv);
  std::memset(state.pvLength, 0, sizeof state.pvLength);
}

namespace {

constexpr unsigned TimeCheckInterval = 8;

}  // namespace

void StartClock(SearchState& state) {
  state.startUs = MonotonicUs();
  state.startMs = static_cast<double>(state.startUs / 1000);
}

void CheckTime(SearchState& state) {
  if (!state.limits.timeLimitActive) return;
  if (TimeIsUp(state.limits, MonotonicUs(), state.startUs)) state.stop = true;
}

void CheckTimeRegularly(SearchState& state) {
  if (++state.clockSteps % TimeCheckInterval == 0) CheckTime(state);
}

void PollClockAndInput(SearchState& state) {
  CheckTime(state);
  if (EndsSearch(PollInput())) state.stop = true;
}

}  // namespace quendle
