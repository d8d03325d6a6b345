// The time manager of standard UCI ("--strict"): how much of a clock one
// move may use. Two times come out of it: an optimum, after which the
// driver starts no new iteration, and a maximum, after which the search
// stops inside the iteration it is in.
#pragma once

#include <cstdint>

namespace quendle {

struct ClockPlan {
  std::int32_t optimumMs;
  std::int32_t maximumMs;
};

// The clock words of the side to move. timeMs > 0; movesToGo 0 is sudden
// death (or an increment alone).
struct Clock {
  long long timeMs;
  long long incrementMs;
  int movesToGo;
  int overheadMs;  // what the pipe and the GUI take per move ("Move Overhead")
};

// The reserve the plan leaves on a clock against the process being held up
// by a busy machine: a share of the clock, at most this much.
inline constexpr long long StallReserveMs = 50;

// Both times are at least 1 ms, the optimum never past the maximum, and the
// maximum never past the time left less the overhead and the stall reserve
// (a clock that has no more than that gets the shortest search, 1 ms).
ClockPlan PlanClock(const Clock& clock);

}  // namespace quendle
