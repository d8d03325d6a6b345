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

void CheckTime(SearchState& state) {
  if (!state.limits.timeLimitActive) return;
  if (TimeIsUp(state.limits, static_cast<double>(MonotonicMs()), state.startMs)) {
    state.stop = true;
  }
}

void PollClockAndInput(SearchState& state) {
  CheckTime(state);
  if (EndsSearch(PollInput())) state.stop = true;
}

}  // namespace quendle
