// The helpers of a threaded search: threads started when their number is
// set, waiting on a condition variable between searches, each with a
// search state of its own. A "go" hands them a job; none is started or
// ended per search.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "board/game.h"
#include "search/limits.h"
#include "search/search_rules.h"
#include "search/search_state.h"
#include "search/tt.h"

namespace quendle {

// One search for the helpers: the main worker's table, game, limits and
// rules, which stay as they are until the helpers are idle again, and the
// main worker's stop flag.
struct SearchJob {
  TranspositionTable* table;
  const Game* game;
  SearchLimits limits;
  SearchRules rules;
  const std::atomic<bool>* stop;
};

// Owned by the command loop's thread, which alone calls the functions
// below; the helpers read the job and count themselves idle under the lock.
struct WorkerPool {
  std::vector<std::unique_ptr<SearchState>> owned;
  std::vector<SearchState*> states;  // the helpers' states, in helper order
  std::vector<std::thread> threads;
  std::mutex lock;
  std::condition_variable wake;  // a new job, or the end
  std::condition_variable idle;  // the last busy helper is done
  SearchJob job{};
  std::uint64_t jobNumber = 0;
  int busy = 0;
  bool ending = false;
};

// Ends the helpers there are and starts `helpers` new ones (fewer when the
// system gives no more threads or memory); returns how many run.
int ResizePool(WorkerPool& pool, int helpers);
// Ends and joins every helper.
void EndPool(WorkerPool& pool);
int HelperCount(const WorkerPool& pool);
SearchState* const* HelperStates(const WorkerPool& pool);
// Hands every helper the job; the job's stop flag must be clear.
void StartHelpers(WorkerPool& pool, const SearchJob& job);
// Returns once every helper has finished the job (after its stop flag is
// set, soon).
void WaitForHelpers(WorkerPool& pool);

}  // namespace quendle
