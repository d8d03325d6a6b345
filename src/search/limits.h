// What bounds a search: a depth, and a time when the limit is active.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

struct SearchLimits {
  std::int32_t depthLimit;
  std::int32_t moveTimeMs;
  bool timeLimitActive;
  // Only the words of standard UCI ("--strict") set the rest.
  std::uint64_t nodeLimit = 0;  // main-search nodes; 0: no limit
  std::int32_t mateLimit = 0;   // a mate in this many moves ends the search; 0: none
  bool untilStop = false;       // "infinite" or "ponder": bestmove waits for stop (or ponderhit)
  bool pondering = false;       // the clock waits for ponderhit, which brings in these two:
  std::int32_t ponderMoveTimeMs = 0;
  bool ponderTimeLimitActive = false;
  MoveList rootMoves{};  // "searchmoves": the root moves to search; none means all
};

inline constexpr SearchLimits DefaultLimits = {6, 10000, true};

// "ponderhit", elapsedMs into a ponder search: the clock of its "go" starts
// now. Nothing changes for a search that is not pondering.
void PonderHit(SearchLimits& limits, std::int32_t elapsedMs);

// |a - b| truncated toward zero.
std::int32_t ElapsedMs(double a, double b);
// True when the limits enforce a time and more than moveTimeMs has passed.
bool TimeIsUp(const SearchLimits& limits, double nowMs, double startMs);

}  // namespace quendle
