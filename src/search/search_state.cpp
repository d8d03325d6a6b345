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

namespace {

void TakeInput(SearchState& state, PolledInput seen) {
  if (EndsSearch(seen)) {
    state.stop = true;
  } else if (seen == PolledInput::PonderHit) {
    PonderHit(state.limits);
    // A ponder search that has already thought past its optimum answers now.
    if (OptimumPassed(state.limits, MonotonicUs(), state.startUs)) state.stop = true;
  }
  // A search that waits for "stop" ends when no "stop" can reach it: at the
  // end of input, or while a flood fills the queue and the rest of the input,
  // its "stop" with it, must wait in the pipe until the search has ended.
  if (state.limits.untilStop && (InputEnded() || InputQueueFull())) state.stop = true;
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
