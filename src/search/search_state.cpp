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

namespace {

void TakeInput(SearchState& state, PolledInput seen) {
  if (EndsSearch(seen)) {
    state.stop = true;
  } else if (seen == PolledInput::PonderHit) {
    PonderHit(state.limits, ElapsedMs(static_cast<double>(MonotonicMs()), state.startMs));
  }
  if (state.limits.untilStop && InputEnded()) state.stop = true;
}

}  // namespace

void PollClockAndInput(SearchState& state) {
  CheckTime(state);
  TakeInput(state, PollInput());
}

void AwaitStop(SearchState& state) {
  while (state.limits.untilStop && !state.stop) TakeInput(state, AwaitInput());
}

}  // namespace quendle
