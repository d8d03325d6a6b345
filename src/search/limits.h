// What bounds a search: a depth, and a time when the limit is active.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/tablebase_settings.h"

namespace quendle {

struct Tablebases;

struct SearchLimits {
  std::int32_t depthLimit;
  std::int32_t moveTimeMs;
  bool timeLimitActive;
  // Only the words of standard UCI ("--strict") set the rest.
  std::uint64_t nodeLimit = 0;  // main-search nodes; 0: no limit
  std::int32_t mateLimit = 0;   // a mate in this many moves ends the search; 0: none
  bool untilStop = false;       // "infinite" or "ponder": bestmove waits for stop (or ponderhit)
  bool pondering = false;       // the clock waits for ponderhit, which brings in these three:
  std::int32_t ponderMoveTimeMs = 0;
  std::int32_t ponderOptimumMs = 0;
  bool ponderTimeLimitActive = false;
  MoveList rootMoves{};  // "searchmoves": the root moves to search; none means all
  // The time manager's optimum: no iteration starts once it has passed; 0
  // for none (moveTimeMs is then the only time that counts).
  std::int32_t optimumMs = 0;
  int multiPv = 1;  // lines searched and shown per iteration
  // "UCI_LimitStrength": the rating to play at (strength.h); 0 plays at
  // full strength.
  int strengthElo = 0;
  bool showWdl = false;  // "UCI_ShowWDL": each scored line carries its chances
  // "SyzygyPath": the tables the search probes (read only while it runs),
  // or null; and the other Syzygy options.
  const Tablebases* tablebases = nullptr;
  TablebaseSettings tablebaseSettings{};
  std::uint64_t rootTablebaseProbes = 0;  // made by the ranking of the root's moves
};

inline constexpr SearchLimits DefaultLimits = {6, 10000, true};

// "ponderhit": the clock of the ponder search's "go" comes in, counted from
// the start of that "go", so the time spent pondering is part of the move's.
// Nothing changes for a search that is not pondering.
void PonderHit(SearchLimits& limits);
// A single legal reply is played whatever the search finds: its times, and
// those a ponder search keeps for its ponderhit, become a small share of
// what the clock or the move time planned, enough to show its score and
// line. Limits without a time keep what they have.
void ShortenForSingleReply(SearchLimits& limits);
// True once a search with the time manager's optimum has passed it.
bool OptimumPassed(const SearchLimits& limits, std::uint64_t nowUs, std::uint64_t startUs);

// |a - b| truncated toward zero.
std::int32_t ElapsedMs(double a, double b);
// True when the limits enforce a time and more than moveTimeMs has passed,
// counted in microseconds: a search ends as soon as its budget is spent,
// not at the next whole millisecond.
bool TimeIsUp(const SearchLimits& limits, std::uint64_t nowUs, std::uint64_t startUs);

}  // namespace quendle
