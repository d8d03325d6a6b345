#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/game.h"
#include "movegen/attack_tables.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/tt.h"
#include "support/engine_process.h"
#include "support/sanitizers.h"

namespace quendle {
namespace {

// One table for the file, allocated by the first test.
quendle::TranspositionTable& Table() {
  static quendle::TranspositionTable table;
  return table;
}

class TranspositionTable : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TTAllocate(Table()));
    TTClear(Table());
  }
  void TearDown() override { TTClear(Table()); }
};

constexpr PositionKey KeyA = 0x463B96181691FC9CULL;
// Same slot as KeyA (the low 25 bits agree), different position.
constexpr PositionKey KeyB = KeyA ^ (0x5ULL << 40);

struct StoreStep {
  PositionKey key;
  std::int16_t score;
  std::uint8_t bound;
  std::uint8_t depth;
  Move move;
};

struct ReplacementCase {
  const char* name;
  StoreStep first, second;
  PositionKey probeKey;
  int expectHit;
  StoreStep expected;  // what the slot holds afterwards
};

TEST_F(TranspositionTable, ReplacementRules) {
  const ReplacementCase cases[] = {
      {"deeper entry of the same position stays",
       {KeyA, 50, BoundExact, 5, 0x70C},
       {KeyA, -20, BoundLower, 3, 0x123},
       KeyA,
       1,
       {KeyA, 50, BoundExact, 5, 0x70C}},
      {"equal depth replaces",
       {KeyA, 50, BoundExact, 3, 0x70C},
       {KeyA, -20, BoundUpper, 3, 0x123},
       KeyA,
       1,
       {KeyA, -20, BoundUpper, 3, 0x123}},
      {"greater depth replaces",
       {KeyA, 50, BoundExact, 3, 0x70C},
       {KeyA, 7, BoundLower, 4, 0x456},
       KeyA,
       1,
       {KeyA, 7, BoundLower, 4, 0x456}},
      {"another position always replaces",
       {KeyA, 50, BoundExact, 9, 0x70C},
       {KeyB, 1, BoundLower, 1, 0x99},
       KeyB,
       1,
       {KeyB, 1, BoundLower, 1, 0x99}},
      {"the replaced position misses",
       {KeyA, 50, BoundExact, 9, 0x70C},
       {KeyB, 1, BoundLower, 1, 0x99},
       KeyA,
       0,
       {KeyB, 1, BoundLower, 1, 0x99}},
      {"quiescence result does not replace a searched entry",
       {KeyA, 50, BoundExact, 2, 0x70C},
       {KeyA, 11, BoundExact, 0, 0},
       KeyA,
       1,
       {KeyA, 50, BoundExact, 2, 0x70C}},
      {"quiescence result replaces a quiescence entry",
       {KeyA, 50, BoundUpper, 0, 0},
       {KeyA, 11, BoundExact, 0, 0},
       KeyA,
       1,
       {KeyA, 11, BoundExact, 0, 0}},
      {"mate scores keep their sign",
       {KeyA, -9999, BoundExact, 1, 0},
       {KeyB, -9990, BoundUpper, 1, 0},
       KeyB,
       1,
       {KeyB, -9990, BoundUpper, 1, 0}},
      {"depth reads back unsigned",
       {KeyA, 3, BoundExact, 200, 0},
       {KeyA, 4, BoundExact, 100, 0},
       KeyA,
       1,
       {KeyA, 3, BoundExact, 200, 0}},
  };
  for (const ReplacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTClear(Table());
    TTStore(Table(), c.first.key, c.first.score, c.first.bound, c.first.depth, c.first.move);
    TTStore(Table(), c.second.key, c.second.score, c.second.bound, c.second.depth, c.second.move);
    TTEntry out{};
    EXPECT_EQ(TTProbe(Table(), c.probeKey, &out), c.expectHit);
    // The probe copies the slot whether or not it hits. (Packed fields are
    // copied out before comparing: a reference to them would be misaligned.)
    EXPECT_EQ(std::uint64_t{out.key}, c.expected.key);
    EXPECT_EQ(std::int16_t{out.score}, c.expected.score);
    EXPECT_EQ(out.bound, c.expected.bound);
    EXPECT_EQ(out.depth, c.expected.depth);
    EXPECT_EQ(out.move, c.expected.move);
  }
}

TEST_F(TranspositionTable, ProbeComparesTheWholeKeyAndNeedsABound) {
  struct Case {
    const char* name;
    PositionKey stored;
    std::uint8_t bound;
    PositionKey probed;
    int hit;
  };
  const Case cases[] = {
      {"same key, exact", KeyA, BoundExact, KeyA, 1},
      {"same key, lower", KeyA, BoundLower, KeyA, 1},
      {"same key, upper", KeyA, BoundUpper, KeyA, 1},
      {"same key, never written bound", KeyA, BoundEmpty, KeyA, 0},
      {"differs in the top bit only", KeyA, BoundExact, KeyA ^ (1ULL << 63), 0},
      {"differs in bit 25 only", KeyA, BoundExact, KeyA ^ (1ULL << 25), 0},
      {"differs in the slot bits", KeyA, BoundExact, KeyA ^ 1ULL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTClear(Table());
    TTStore(Table(), c.stored, 1, c.bound, 1, 0);
    TTEntry out{};
    EXPECT_EQ(TTProbe(Table(), c.probed, &out), c.hit);
  }
}

TEST_F(TranspositionTable, EveryProbeMissesAfterAClear) {
  const PositionKey keys[] = {0, 1, KeyA, KeyB, ~0ULL};
  for (PositionKey key : keys) {
    TTEntry out{};
    EXPECT_EQ(TTProbe(Table(), key, &out), 0) << "fresh, key " << key;
  }
  for (PositionKey key : keys) TTStore(Table(), key, 5, BoundExact, 3, 0x70C);
  TTClear(Table());
  for (PositionKey key : keys) {
    TTEntry out{};
    EXPECT_EQ(TTProbe(Table(), key, &out), 0) << "cleared, key " << key;
    EXPECT_EQ(out.bound, 0) << key;
    EXPECT_EQ(std::uint64_t{out.key}, 0u) << key;
  }
  // A second clear with nothing written in between keeps it empty.
  TTClear(Table());
  TTEntry out{};
  EXPECT_EQ(TTProbe(Table(), KeyA, &out), 0);
}

TEST_F(TranspositionTable, TheWholeTableIsResidentBeforeAndAfterSearchesAndClears) {
  // A search never waits for a page: all of the table is in memory from its
  // allocation on, and a clear gives none of it back.
  const std::uint64_t bytes = Table().bytes;
  EXPECT_EQ(TTResidentBytes(Table()), bytes);
  auto scattered = [](std::uint64_t i) { return i * 0x9E3779B97F4A7C15ULL; };
  for (std::uint64_t i = 0; i < 1000; ++i) TTStore(Table(), scattered(i), 1, BoundExact, 1, 0);
  TTClear(Table());
  EXPECT_EQ(TTResidentBytes(Table()), bytes);
}

TEST_F(TranspositionTable, FirstStoreAfterAClearEmptiesTheRestOfItsBlock) {
  // Neighbouring slots: keys that differ in the lowest bits only.
  const PositionKey neighbours[] = {KeyA ^ 1, KeyA ^ 2, KeyA ^ 3};
  TTStore(Table(), KeyA, 40, BoundExact, 6, 0x70C);
  for (PositionKey key : neighbours) TTStore(Table(), key, 30, BoundLower, 6, 0x123);
  TTClear(Table());
  // Like a store into a zeroed table: even a shallower entry of the same
  // position goes in.
  TTStore(Table(), KeyA, -5, BoundUpper, 1, 0x456);
  TTEntry out{};
  EXPECT_TRUE(TTProbe(Table(), KeyA, &out));
  EXPECT_EQ(std::int16_t{out.score}, -5);
  EXPECT_EQ(out.depth, 1);
  for (PositionKey key : neighbours) {
    EXPECT_FALSE(TTProbe(Table(), key, &out)) << key;
    EXPECT_EQ(out.bound, 0) << key;
    EXPECT_EQ(std::uint64_t{out.key}, 0u) << key;
    EXPECT_EQ(out.move, 0u) << key;
  }
}

TEST_F(TranspositionTable, NoEntryComesBackAfterManyClears) {
  // An entry left alone in its block, and one in a block written after
  // every clear: neither may read as live again, however many clears pass.
  constexpr PositionKey Left = KeyA;
  constexpr PositionKey Rewritten = KeyA ^ (1ULL << 20);
  TTStore(Table(), Left, 7, BoundExact, 3, 0x70C);
  for (int clear = 1; clear <= 1000; ++clear) {
    TTStore(Table(), Rewritten, 9, BoundExact, 3, 0x123);
    TTClear(Table());
    TTEntry out{};
    ASSERT_FALSE(TTProbe(Table(), Left, &out)) << "after clear " << clear;
    ASSERT_EQ(out.bound, 0) << "after clear " << clear;
    ASSERT_FALSE(TTProbe(Table(), Rewritten, &out)) << "after clear " << clear;
  }
}

// Keys of every live entry. A probe copies its slot whatever it finds, and
// the key k probes slot k, so walking the slot numbers reads the table.
std::vector<PositionKey> LiveKeys() {
  std::vector<PositionKey> keys;
  for (std::uint64_t slot = 0; slot < Table().entryCount; ++slot) {
    TTEntry out{};
    TTProbe(Table(), slot, &out);
    const PositionKey key = out.key;  // a packed field: copied, not referenced
    if (out.bound != BoundEmpty) keys.push_back(key);
  }
  return keys;
}

TEST_F(TranspositionTable, ClearAfterASearchLeavesEveryProbeMissing) {
  InitAttackTables();
  auto state = std::make_unique<SearchState>();
  auto game = std::make_unique<Game>();
  StartGame(*game, ParseFen("r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8"));
  Think(*state, Table(), *game, SearchLimits{7, 0, false}, DefaultSearchRules);
  const std::vector<PositionKey> stored = LiveKeys();
  EXPECT_GT(stored.size(), 20000u);
  for (PositionKey key : stored) {
    TTEntry out{};
    ASSERT_TRUE(TTProbe(Table(), key, &out)) << key;
  }

  TTClear(Table());
  for (PositionKey key : stored) {
    TTEntry out{};
    ASSERT_FALSE(TTProbe(Table(), key, &out)) << key;
    ASSERT_EQ(out.bound, BoundEmpty) << key;
    ASSERT_EQ(std::uint64_t{out.key}, 0u) << key;
  }
  EXPECT_TRUE(LiveKeys().empty());
}

// The message keeps the line-end mode and leaves in one write like any line.
TEST(TranspositionTableAllocation, FailureIsReportedOnStandardErrorWithExitCode1) {
  if (test::AddressSanitized)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
  const test::EngineRun run = test::RunEngine("", {}, 256u << 20);
  EXPECT_EQ(run.err, "Failed to allocate hash table\r\n");
  EXPECT_EQ(run.exitCode, 1);
  const test::EngineRun lineFeed = test::RunEngine("", {"--lf"}, 256u << 20);
  EXPECT_EQ(lineFeed.err, "Failed to allocate hash table\n");
  EXPECT_EQ(lineFeed.exitCode, 1);
}

// "--strict" takes its table, 64 MiB by default, at the first "isready".
TEST(TranspositionTableAllocation, StrictNeedsNoRoomForTheDefaultProtocolsTable) {
  if (test::AddressSanitized)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
  const test::EngineRun run = test::RunEngine("isready\n", {"--strict"}, 256u << 20);
  EXPECT_EQ(run.out, "readyok\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(TranspositionTableAllocation, EngineStartsWithRoomForTheTable) {
  if (test::AddressSanitized)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
  const test::EngineRun run = test::RunEngine("", {}, 1024u << 20);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
}  // namespace quendle
