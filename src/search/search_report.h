// What a search tells its driver as it runs, as moves and numbers; the
// driver turns it into text. A search without a reporter is silent (the
// bench, a helper).
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/wdl.h"

namespace quendle {

// One completed iteration, or one line of it with MultiPV.
struct IterationReport {
  int depth;
  int selectiveDepth;   // the deepest ply reached, quiescence included
  int line;             // MultiPV: the line's number, from 1
  std::int32_t score;   // the root's, for the side to move
  bool mate;            // the score is a mate its moves end in
  std::uint64_t nodes;  // every worker's
  std::int32_t elapsedMs;
  int hashfull;  // permille of the table in use
  const Move* moves;
  int moveCount;
  // The default protocol: the moves end before the principal variation's
  // recorded length, which its line shows by a blank after the last.
  bool cutShort;
  // "UCI_ShowWDL": the chances the score gives, shown after it.
  bool showsWdl = false;
  Wdl wdl = {};
  // With tables loaded: every worker's probes that found a value.
  bool showsTbHits = false;
  std::uint64_t tbHits = 0;
};

// The driver's functions; any may be null. `iteration` is the default
// protocol's or standard UCI's line, as the search's rules have it.
struct SearchReporter {
  void (*iteration)(const IterationReport& report) = nullptr;
  // Standard UCI's root move being searched, once a search has run a second.
  void (*currentMove)(int depth, Move move, int number) = nullptr;
  // The board is one the move generator refuses; the search plays no move.
  void (*unsupported)(const char* reason) = nullptr;
};

}  // namespace quendle
