/*
 * Keeps helper threads parked on a condition variable and hands each of them the same search job.
 * StartHelpers publishes a job under the lock by raising the job number, the helpers copy it and
 * search unlocked, and the last to finish wakes WaitForHelpers. Resizing ends all the threads
 * before starting new ones, so no job may be handed out meanwhile.
 */
#include "search/worker_pool.h"

#include <new>
#include <system_error>

#include "search/think.h"

namespace quendle {

namespace {

// `done`: the last job handed out before the helper was started, which is
// not its own.
void RunHelper(WorkerPool& pool, SearchState& state, std::uint64_t done) {
  std::unique_lock<std::mutex> hold(pool.lock);
  for (;;) {
    // Comparing numbers means a job published before this thread first waits is still seen, and
    // one already done is not run twice.
    pool.wake.wait(hold, [&] { return pool.ending || pool.jobNumber != done; });
    if (pool.ending) return;
    done = pool.jobNumber;
    const SearchJob job = pool.job;
    hold.unlock();
    HelpSearch(state, job);
    hold.lock();
    if (--pool.busy == 0) pool.idle.notify_all();
  }
}

// A helper's state and thread, or neither: false when the system has no
// more of either.
bool AddHelper(WorkerPool& pool) {
  std::unique_ptr<SearchState> state(new (std::nothrow) SearchState());
  if (state == nullptr) return false;
  // Room first, so that nothing below but the thread's start can fail.
  const std::size_t count = pool.states.size() + 1;
  try {
    pool.owned.reserve(count);
    pool.states.reserve(count);
    pool.threads.reserve(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  state->helperIndex = static_cast<int>(pool.states.size()) + 1;
  state->pollsInput = false;
  pool.states.push_back(state.get());
  pool.owned.push_back(std::move(state));
  try {
    pool.threads.emplace_back(
        RunHelper, std::ref(pool), std::ref(*pool.states.back()), pool.jobNumber);
  } catch (const std::system_error&) {
    // Undone together, so that states and owned stay as long as threads, which HelperCount counts.
    pool.states.pop_back();
    pool.owned.pop_back();
    return false;
  }
  return true;
}

}  // namespace

void EndPool(WorkerPool& pool) {
  {
    const std::lock_guard<std::mutex> hold(pool.lock);
    pool.ending = true;
  }
  pool.wake.notify_all();
  // A helper sees `ending` only between jobs, so a running search must end before its join
  // returns.
  for (std::thread& thread : pool.threads) thread.join();
  pool.threads.clear();
  pool.states.clear();
  pool.owned.clear();
  pool.ending = false;
  pool.busy = 0;
}

int ResizePool(WorkerPool& pool, int helpers) {
  if (helpers == HelperCount(pool)) return helpers;
  EndPool(pool);
  // May stop short: with 7 asked and the fifth failing, 4 is returned.
  while (HelperCount(pool) < helpers && AddHelper(pool)) {
  }
  return HelperCount(pool);
}

int HelperCount(const WorkerPool& pool) { return static_cast<int>(pool.threads.size()); }

SearchState* const* HelperStates(const WorkerPool& pool) { return pool.states.data(); }

void StartHelpers(WorkerPool& pool, const SearchJob& job) {
  for (SearchState* state : pool.states) state->nodes.store(0, std::memory_order_relaxed);
  {
    const std::lock_guard<std::mutex> hold(pool.lock);
    pool.job = job;
    ++pool.jobNumber;
    // The previous job must be over, or its late helpers would count this one down. With no
    // helpers it is 0 and WaitForHelpers returns at once.
    pool.busy = HelperCount(pool);
  }
  pool.wake.notify_all();
}

void WaitForHelpers(WorkerPool& pool) {
  std::unique_lock<std::mutex> hold(pool.lock);
  pool.idle.wait(hold, [&] { return pool.busy == 0; });
}

}  // namespace quendle
