// "setoption name Hash": a table of another size, the slot rule following
// its entry count, and a size that cannot be had leaving the table as it was.
#include <gtest/gtest.h>

#include <cstdint>

#include "search/tt.h"

namespace quendle {
namespace {

constexpr std::uint64_t MiB = 1048576;

class ResizedTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(TTAllocate(table)); }
  void TearDown() override { TTRelease(table); }

  bool Holds(PositionKey key, std::int16_t score) const {
    TTEntry entry;
    return TTProbe(table, key, &entry) && entry.score == score;
  }

  TranspositionTable table;
};

TEST_F(ResizedTable, SlotIsTheKeyModuloTheNewEntryCount) {
  // 3 MiB: 196608 entries, not a power of two.
  ASSERT_TRUE(TTResize(table, 3 * MiB));
  EXPECT_EQ(table.bytes, 3 * MiB);
  const std::uint64_t entries = 3 * MiB / sizeof(TTEntry);
  EXPECT_EQ(table.entryCount, entries);
  const PositionKey a = 0x463B96181691FC9CULL;
  TTStore(table, a, 11, BoundExact, 9, 0);
  TTStore(table, a + (1ULL << 20), 22, BoundExact, 9, 0);  // another slot here
  EXPECT_TRUE(Holds(a, 11));
  EXPECT_TRUE(Holds(a + (1ULL << 20), 22));
  TTStore(table, a + entries, 33, BoundExact, 1, 0);  // the slot of a
  EXPECT_FALSE(Holds(a, 11));
  EXPECT_TRUE(Holds(a + entries, 33));
}

TEST_F(ResizedTable, ANewSizeStartsEmpty) {
  const PositionKey key = 0x823C9B50FD114196ULL;
  TTStore(table, key, 5, BoundLower, 4, 0x70C);
  ASSERT_TRUE(Holds(key, 5));
  ASSERT_TRUE(TTResize(table, 1 * MiB));
  EXPECT_FALSE(Holds(key, 5));
  EXPECT_EQ(TTHashfull(table), 0);
  // The size of start-up again.
  ASSERT_TRUE(TTResize(table, TTDefaultBytes));
  EXPECT_EQ(table.entryCount, TTDefaultBytes / sizeof(TTEntry));
}

TEST_F(ResizedTable, ASizeThatCannotBeHadKeepsTheTable) {
  const PositionKey key = 0x823C9B50FD114196ULL;
  ASSERT_TRUE(TTResize(table, 2 * MiB));
  TTStore(table, key, 5, BoundLower, 4, 0x70C);
  EXPECT_FALSE(TTResize(table, std::uint64_t{1} << 62));
  EXPECT_FALSE(TTResize(table, 0));
  EXPECT_EQ(table.bytes, 2 * MiB);
  EXPECT_TRUE(Holds(key, 5));
}

TEST_F(ResizedTable, HashfullCountsTheFirstThousandEntriesInPermille) {
  ASSERT_TRUE(TTResize(table, 1 * MiB));
  EXPECT_EQ(TTHashfull(table), 0);
  for (PositionKey key = 0; key < 250; ++key) TTStore(table, key, 0, BoundExact, 1, 0);
  EXPECT_EQ(TTHashfull(table), 250);
  TTStore(table, 5000, 0, BoundExact, 1, 0);  // beyond the sample
  EXPECT_EQ(TTHashfull(table), 250);
  for (PositionKey key = 0; key < 1000; ++key) TTStore(table, key, 0, BoundUpper, 1, 0);
  EXPECT_EQ(TTHashfull(table), 1000);
  TTClear(table);
  EXPECT_EQ(TTHashfull(table), 0);
}

}  // namespace
}  // namespace quendle
