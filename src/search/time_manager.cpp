#include "search/time_manager.h"

namespace quendle {

namespace {

// A sudden-death clock is shared out as if this many moves were left; a
// longer "movestogo" is planned as this many, so that a far control still
// leaves time for the moves before it.
constexpr long long SuddenDeathHorizon = 30;
constexpr long long LongestHorizon = 50;
// A control ahead is shared out as if this many more moves came before
// it. The moves near the control then take a share of the clock instead
// of what is left of it (the last one would take it all, as a move ends
// near twice its optimum), and the clock reaches the control with a
// reserve, which the next period adds to.
constexpr long long ControlMargin = 3;
// The optimum is this share of a move's average time: the iteration that
// is still running then ends past it (an iteration takes two to four times
// the one before), and the moves come out near the average.
constexpr long long OptimumPercent = 50;
// A move may take this many times its average, when its last iteration
// needs it, but never so much that the moves left before the control,
// with what their increments bring, get less than half their share.
constexpr long long MaximumScale = 4;

long long AtLeastOne(long long ms) { return ms > 1 ? ms : 1; }

std::int32_t ToMs(long long ms) {
  constexpr long long Largest = 2147483647;
  return static_cast<std::int32_t>(ms < Largest ? AtLeastOne(ms) : Largest);
}

}  // namespace

ClockPlan PlanClock(const Clock& clock) {
  const long long overhead = clock.overheadMs > 0 ? clock.overheadMs : 0;
  const long long increment = clock.incrementMs > 0 ? clock.incrementMs : 0;
  const long long safe = clock.timeMs - overhead;
  const long long reserve = safe / 4 < StallReserveMs ? safe / 4 : StallReserveMs;
  const long long usable = safe - reserve;
  if (usable <= 1) return {1, 1};

  const long long toControl = clock.movesToGo + ControlMargin;
  const long long horizon = clock.movesToGo > 0
                                ? (toControl < LongestHorizon ? toControl : LongestHorizon)
                                : SuddenDeathHorizon;
  // The clock and the increments still to come within the horizon, each
  // later move losing its overhead too.
  long long pool = usable + (increment - overhead) * (horizon - 1);
  if (pool < usable / 2) pool = usable / 2;
  const long long average = pool / horizon;

  long long maximum = average * MaximumScale;
  // What the clock must keep for the moves up to the control however long
  // this one takes: half their share, less what their increments (after
  // their overhead) bring.
  const long long perMoveKept = average / 2 - (increment - overhead);
  const long long keptForTheRest = perMoveKept > 0 ? (horizon - 1) * perMoveKept : 0;
  if (maximum > usable - keptForTheRest) maximum = usable - keptForTheRest;
  if (maximum > usable) maximum = usable;
  maximum = AtLeastOne(maximum);
  long long optimum = AtLeastOne(average * OptimumPercent / 100);
  if (optimum > maximum) optimum = maximum;
  return {ToMs(optimum), ToMs(maximum)};
}

}  // namespace quendle
