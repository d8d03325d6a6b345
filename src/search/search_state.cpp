#include "search/search_state.h"

#include <cstring>

#include "io/input.h"
#include "platform/platform.h"

namespace quendle {

std::uint64_t TotalNodes(const SearchState& state) {
  std::uint64_t total = state.nodes.load(std::memory_order_relaxed);
  for (int i = 0; i < state.helperCount; ++i) {
    total += state.helpers[i]->nodes.load(std::memory_order_relaxed);
  }
  return total;
}

std::uint64_t TotalTablebaseHits(const SearchState& state) {
  std::uint64_t total = TablebaseHitCount(state.tablebaseHits);
  for (int i = 0; i < state.helperCount; ++i) {
    total += TablebaseHitCount(state.helpers[i]->tablebaseHits);
  }
  return total;
}

bool NodeLimitPassed(const SearchState& state) {
  constexpr std::uint64_t HelperCheckInterval = 64;
  const std::uint64_t own = state.nodes.load(std::memory_order_relaxed);
  if (state.helperCount == 0) return own > state.limits.nodeLimit;
  if (own % HelperCheckInterval != 0) return false;
  return TotalNodes(state) > state.limits.nodeLimit;
}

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
  if (TimeIsUp(state.limits, MonotonicUs(), state.startUs)) Stop(state);
}

void CheckTimeRegularly(SearchState& state) {
  if (++state.clockSteps % TimeCheckInterval == 0) CheckTime(state);
}

namespace {

// The stop flag ends the search, whatever set it (the clock, a node budget,
// the input); untilStop alone says whether its answer must still wait, so
// only what releases the answer clears it.
void ReleaseAnswer(SearchState& state) {
  Stop(state);
  state.limits.untilStop = false;
}

void TakeInput(SearchState& state, PolledInput seen) {
  if (EndsSearch(seen)) {
    ReleaseAnswer(state);
  } else if (seen == PolledInput::PonderHit) {
    PonderHit(state.limits);
    // A ponder search that has already thought past its optimum answers now.
    if (OptimumPassed(state.limits, MonotonicUs(), state.startUs)) Stop(state);
  }
  // A search that waits for "stop" ends when no "stop" can reach it: at the
  // end of input, or while a flood fills the queue and the rest of the input,
  // its "stop" with it, must wait in the pipe until the search has ended.
  if (state.limits.untilStop && (InputEnded() || InputQueueFull())) ReleaseAnswer(state);
}

}  // namespace

void PollClockAndInput(SearchState& state) {
  if (!state.pollsInput) return;
  CheckTime(state);
  TakeInput(state, PollInput());
}

// A search that its node budget ended still waits: "go ponder" and "go
// infinite" never answer before their "ponderhit" or "stop".
void AwaitStop(SearchState& state) {
  while (state.limits.untilStop) TakeInput(state, AwaitInput());
}

}  // namespace quendle
