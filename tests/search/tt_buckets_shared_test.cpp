// The bucketed layout shared by threads without a lock: stores, probes
// (which rewrite an old entry's age), new searches and hashfull of several
// threads at once never hand a probe an entry that is not its own
// position's, whole. Run under ThreadSanitizer by `make tsan-test`.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "search/tt.h"
#include "search/tt_buckets.h"

namespace quendle {
namespace {

constexpr std::uint64_t TableBytes = std::uint64_t{1} << 14;  // 256 buckets: crowded
constexpr int Workers = 4;
constexpr int Rounds = 4;
constexpr int StepsPerRound = 100000;

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDULL;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ULL;
  return x ^ (x >> 33);
}

// Everything but the depth follows from the key, so that a probe can tell
// its own position's entry from another's or from a mix of two stores.
BucketHit ExpectedFor(PositionKey key) {
  const std::uint64_t h = Mix(key ^ 0x9E3779B97F4A7C15ULL);
  BucketHit e;
  e.move = static_cast<std::uint16_t>(1 + h % 0xFFFF);  // never 0: a store keeps the old move
  e.score = static_cast<std::int16_t>(static_cast<std::uint16_t>(h >> 16));
  e.evaluation = static_cast<std::int16_t>(static_cast<std::uint16_t>(h >> 32));
  e.depth = 0;
  e.bound = static_cast<std::uint8_t>(1 + (h >> 48) % 3);
  return e;
}

bool Consistent(const BucketHit& got, const BucketHit& expected) {
  return got.move == expected.move && got.score == expected.score &&
         got.evaluation == expected.evaluation && got.bound == expected.bound;
}

struct Counts {
  int hits = 0;
  int mixed = 0;
};

Counts Hammer(TranspositionTable& table, int worker, int round) {
  Counts counts;
  std::uint64_t state = Mix(static_cast<std::uint64_t>(worker * 1000 + round + 1));
  for (int step = 0; step < StepsPerRound; ++step) {
    state = Mix(state);
    const PositionKey key = Mix(state % 5000);  // keys the workers have in common
    BucketHit expected = ExpectedFor(key);
    switch (state >> 60) {
      case 0:
        // Hashfull reads while the others write; its figure is a sample.
        if (BucketHashfull(table) > 1000) ++counts.mixed;
        break;
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
      case 7: {
        expected.depth = static_cast<std::uint8_t>(state >> 8 & 31);
        BucketStore(table, key, expected);
        break;
      }
      default: {
        BucketHit got{};
        if (!BucketProbe(table, key, &got)) break;
        ++counts.hits;
        if (!Consistent(got, expected)) ++counts.mixed;
      }
    }
  }
  return counts;
}

TEST(SharedTableBuckets, ConcurrentStoresAndProbesFindOnlyWholeEntriesOfTheirOwnKey) {
  TranspositionTable table;
  ASSERT_TRUE(TTResize(table, TableBytes));
  std::atomic<int> hits{0}, mixed{0};
  for (int round = 0; round < Rounds; ++round) {
    // Between searches, as the driver does: a new search each round, and
    // a clear every other one, whose blocks the workers' stores revive.
    BucketNewSearch(table);
    if (round % 2 == 1) TTClear(table);
    std::vector<std::thread> threads;
    for (int w = 0; w < Workers; ++w) {
      threads.emplace_back([&, w] {
        const Counts counts = Hammer(table, w, round);
        hits += counts.hits;
        mixed += counts.mixed;
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  EXPECT_EQ(mixed.load(), 0);
  EXPECT_GT(hits.load(), Rounds * Workers * StepsPerRound / 20);
  TTRelease(table);
}

}  // namespace
}  // namespace quendle
