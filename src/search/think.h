// Iterative deepening: what a "go" runs, on one worker or on several.
#pragma once

#include "board/board.h"
#include "board/game.h"
#include "search/limits.h"
#include "search/search_report.h"
#include "search/search_rules.h"
#include "search/search_state.h"
#include "search/tt.h"
#include "search/worker_pool.h"

namespace quendle {

// The move to play (0 when there is none: the driver answers "0000") and
// the reply the pv of the last completed iteration expects (0 for none).
struct SearchResult {
  Move best;
  Move ponder;
};

// Searches the game's board within the limits by the rules given,
// reporting each completed iteration (each line, with MultiPV) to the
// reporter, when there is one. A search with limits.untilStop returns only after "stop" (or
// "ponderhit"). With a pool and a kept table, the pool's helpers search the
// same root on the shared table until this, the main worker, stops; the
// move is the main worker's and the node counts are everyone's.
SearchResult Think(SearchState& state, TranspositionTable& table, const Game& game,
                   const SearchLimits& limits, const SearchRules& rules,
                   const SearchReporter* reporter = nullptr, WorkerPool* pool = nullptr);

// A helper's search of the job's root, silent, until the job's stop flag or
// its depth limit ends it; what it finds reaches the main worker through
// the table alone.
void HelpSearch(SearchState& helper, const SearchJob& job);
// True when helper `helperIndex` (1 on; the main worker is 0 and skips
// none) leaves out iteration `depth`: the helpers spread over the depths
// so that they search ahead of the main worker and of each other instead
// of all repeating its iteration.
bool SkipsDepth(int helperIndex, int depth);

}  // namespace quendle
