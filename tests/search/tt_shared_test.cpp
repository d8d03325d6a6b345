// The table shared by threads without a lock: stores and probes of several
// threads at once, new generations included, never hand a probe another
// position's entry. (With entries written field by field, a probe that
// overlaps a store can pair a matching key with another store's data;
// ThreadSanitizer reports every such overlap.)
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "search/tt.h"

namespace quendle {
namespace {

constexpr std::uint64_t TableBytes = std::uint64_t{1} << 16;  // 4096 slots: many collisions
constexpr int Workers = 4;
constexpr int Rounds = 6;
constexpr int StepsPerRound = 200000;

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDULL;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ULL;
  return x ^ (x >> 33);
}

// Everything a store writes follows from its key, so a probe can tell an
// entry that belongs to its key from one that does not.
struct Expected {
  std::int16_t score;
  std::uint8_t bound;
  std::uint32_t move;
};

Expected ExpectedFor(PositionKey key) {
  const std::uint64_t h = Mix(key ^ 0x9E3779B97F4A7C15ULL);
  return {static_cast<std::int16_t>(h),
          static_cast<std::uint8_t>(1 + h % 3),
          static_cast<std::uint32_t>(h >> 32)};
}

// A worker stores and probes keys of a small set, shared with the others;
// the count of probes that came back with another key's data.
int MixedEntries(TranspositionTable& table, int worker, int round) {
  int mixed = 0;
  std::uint64_t state = Mix(static_cast<std::uint64_t>(worker * 1000 + round));
  for (int step = 0; step < StepsPerRound; ++step) {
    state = Mix(state);
    const PositionKey key = Mix(state % 20000);  // keys the workers have in common
    if (state & 1) {
      const Expected e = ExpectedFor(key);
      TTStore(table, key, e.score, e.bound, static_cast<std::uint8_t>(state >> 8 & 31), e.move);
      continue;
    }
    TTEntry entry;
    if (!TTProbe(table, key, &entry)) continue;
    const Expected e = ExpectedFor(key);
    if (entry.score != e.score || entry.bound != e.bound || entry.move != e.move) ++mixed;
  }
  return mixed;
}

TEST(SharedTable, ConcurrentStoresAndProbesNeverMixEntries) {
  TranspositionTable table;
  ASSERT_TRUE(TTResize(table, TableBytes));
  std::atomic<int> mixed{0};
  for (int round = 0; round < Rounds; ++round) {
    // A new generation while no worker runs, as between two searches: the
    // workers' first stores then empty the blocks they meet.
    TTClear(table);
    std::vector<std::thread> threads;
    for (int w = 0; w < Workers; ++w) {
      threads.emplace_back([&, w] { mixed += MixedEntries(table, w, round); });
    }
    for (std::thread& thread : threads) thread.join();
  }
  EXPECT_EQ(mixed.load(), 0);
  TTEntry entry;
  const PositionKey key = Mix(20007);  // none of the workers' keys
  TTStore(table, key, 5, BoundExact, 3, 9);
  ASSERT_TRUE(TTProbe(table, key, &entry));
  const int score = entry.score;  // a packed field: copied, not bound to a reference
  EXPECT_EQ(score, 5);
  TTRelease(table);
}

}  // namespace
}  // namespace quendle
