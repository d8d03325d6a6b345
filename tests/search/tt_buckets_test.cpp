// The selective search's layout of the table: what an entry keeps, which
// entry of a full bucket a store replaces, the rules for a store of a
// position the bucket holds already, the clear, hashfull and torn entries.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "search/tt.h"
#include "search/tt_buckets.h"

namespace quendle {
namespace {

// 4096 slots: 1024 buckets, the first thousand slots being buckets 0-249.
constexpr std::uint64_t TableBytes = std::uint64_t{1} << 16;
constexpr std::uint64_t Buckets = TableBytes / sizeof(TTSlot) / BucketEntries;
static_assert(Buckets == 1024);

// Position n of a bucket: the bucket is chosen by the key's high half,
// the low half tells the positions apart.
constexpr PositionKey KeyIn(std::uint64_t bucket, std::uint64_t n) {
  return bucket << 54 | (n * 0x9E3779B1ULL + 0x1234567ULL) % (std::uint64_t{1} << 32);
}

BucketHit Entry(std::uint8_t depth, std::uint8_t bound = BoundLower, std::uint16_t move = 0x0123,
                std::int16_t score = 42, std::int16_t evaluation = 17) {
  return BucketHit{move, score, evaluation, depth, bound};
}

class BucketTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(TTResize(table_, TableBytes)); }
  void TearDown() override { TTRelease(table_); }

  bool Probe(PositionKey key, BucketHit* out = nullptr) {
    BucketHit hit{};
    const bool found = BucketProbe(table_, key, &hit);
    if (out != nullptr) *out = hit;
    return found;
  }

  TranspositionTable table_;
};

std::string Text(const BucketHit& e) {
  return "move " + std::to_string(e.move) + " score " + std::to_string(e.score) + " eval " +
         std::to_string(e.evaluation) + " depth " + std::to_string(e.depth) + " bound " +
         std::to_string(e.bound);
}

TEST_F(BucketTable, EveryFieldComesBackAsStored) {
  const BucketHit entries[] = {
      {0x0FFF, 9990, 123, 30, BoundExact},           // a mate for the side to move
      {0x0FFF, -9990, NoEvaluation, 0, BoundUpper},  // mated, in check
      {0xFFFF, -1, -1, 255, BoundLower},             // every bit of move and depth
      {0, 32767, -32767, 1, BoundExact},             // the scores' extremes
      {0x8001, -32768, NoEvaluation, 127, BoundLower},
      {0x1234, 0, 0, 8, BoundUpper},
  };
  std::uint64_t bucket = 0;
  for (const BucketHit& e : entries) {
    SCOPED_TRACE(Text(e));
    const PositionKey key = KeyIn(bucket++ * 37 % Buckets, 1);
    BucketStore(table_, key, e);
    BucketHit out{};
    ASSERT_TRUE(Probe(key, &out));
    EXPECT_EQ(Text(out), Text(e));
  }
}

// A scenario in one bucket: "A20" stores position A at depth 20, "?A"
// probes it, "+" starts a new search. Afterwards the positions of `hits`
// are found and those of `misses` are not.
struct Scenario {
  const char* name;
  const char* steps;
  const char* hits;
  const char* misses;
};

constexpr Scenario Replacements[] = {
    {"a shallow store replaces the shallowest, not the deep entry", "A20 B2 C3 D4 E1", "ACDE", "B"},
    {"an empty slot is taken before any entry", "A1 B1 C1 D20", "ABCD", ""},
    {"an entry of the search before goes first", "A12 + B5 C5 D5 E1", "BCDE", "A"},
    {"one search of age costs eight plies, no more", "A14 + B5 C5 D5 E1", "ACDE", "B"},
    {"two searches of age cost sixteen", "A20 + + B5 C5 D5 E1", "BCDE", "A"},
    {"a probe makes an old entry the current search's", "A12 + ?A B5 C5 D5 E1", "ACDE", "B"},
    {"a full bucket of old entries: the shallowest goes", "A9 B3 C7 D5 + E0", "ACDE", "B"},
    {"a store of a held position keeps the others", "A1 B1 C1 D1 A3 C2", "ABCD", ""},
};

TEST_F(BucketTable, FullBucketReplacesByDepthLessAge) {
  for (const Scenario& s : Replacements) {
    SCOPED_TRACE(s.name);
    TTClear(table_);
    constexpr std::uint64_t Bucket = 77;
    const std::string steps = s.steps;
    for (std::size_t i = 0; i < steps.size();) {
      if (steps[i] == ' ') {
        ++i;
      } else if (steps[i] == '+') {
        BucketNewSearch(table_);
        ++i;
      } else if (steps[i] == '?') {
        EXPECT_TRUE(Probe(KeyIn(Bucket, static_cast<std::uint64_t>(steps[i + 1] - 'A'))));
        i += 2;
      } else {
        const std::uint64_t position = static_cast<std::uint64_t>(steps[i] - 'A');
        std::size_t end = i + 1;
        while (end < steps.size() && std::isdigit(static_cast<unsigned char>(steps[end]))) ++end;
        const int depth = std::stoi(steps.substr(i + 1, end - i - 1));
        BucketStore(table_, KeyIn(Bucket, position), Entry(static_cast<std::uint8_t>(depth)));
        i = end;
      }
    }
    for (const char* p = s.hits; *p != 0; ++p) {
      EXPECT_TRUE(Probe(KeyIn(Bucket, static_cast<std::uint64_t>(*p - 'A')))) << *p << " missing";
    }
    for (const char* p = s.misses; *p != 0; ++p) {
      EXPECT_FALSE(Probe(KeyIn(Bucket, static_cast<std::uint64_t>(*p - 'A')))) << *p << " kept";
    }
  }
}

TEST_F(BucketTable, StoreOfAHeldPosition) {
  struct Case {
    const char* name;
    BucketHit first, second, held;
  };
  const Case cases[] = {
      {"more than three plies shallower keeps the deeper entry",
       {0x0111, 50, 10, 10, BoundLower},
       {0x0222, -30, 12, 6, BoundUpper},
       {0x0111, 50, 10, 10, BoundLower}},
      {"three plies shallower replaces it",
       {0x0111, 50, 10, 10, BoundLower},
       {0x0222, -30, 12, 7, BoundUpper},
       {0x0222, -30, 12, 7, BoundUpper}},
      {"an exact score replaces it at any depth",
       {0x0111, 50, 10, 10, BoundLower},
       {0x0222, -30, 12, 0, BoundExact},
       {0x0222, -30, 12, 0, BoundExact}},
      {"an exact entry gives way to a deeper bound",
       {0x0111, 50, 10, 5, BoundExact},
       {0x0222, -30, 12, 9, BoundLower},
       {0x0222, -30, 12, 9, BoundLower}},
      {"a store without a move keeps the move known",
       {0x0111, 50, 10, 5, BoundUpper},
       {0, -30, NoEvaluation, 6, BoundLower},
       {0x0111, -30, NoEvaluation, 6, BoundLower}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTClear(table_);
    const PositionKey key = KeyIn(5, 3);
    BucketStore(table_, key, c.first);
    BucketStore(table_, key, c.second);
    BucketHit out{};
    ASSERT_TRUE(Probe(key, &out));
    EXPECT_EQ(Text(out), Text(c.held));
  }
}

TEST_F(BucketTable, ClearMakesEveryProbeMiss) {
  for (std::uint64_t bucket = 0; bucket < Buckets; ++bucket) {
    for (std::uint64_t n = 0; n < BucketEntries; ++n) {
      BucketStore(table_, KeyIn(bucket, n), Entry(static_cast<std::uint8_t>(n + 1)));
    }
  }
  for (std::uint64_t bucket = 0; bucket < Buckets; ++bucket) {
    for (std::uint64_t n = 0; n < BucketEntries; ++n) ASSERT_TRUE(Probe(KeyIn(bucket, n)));
  }
  EXPECT_EQ(BucketHashfull(table_), 1000);
  TTClear(table_);
  EXPECT_EQ(BucketHashfull(table_), 0);
  for (std::uint64_t bucket = 0; bucket < Buckets; ++bucket) {
    for (std::uint64_t n = 0; n < BucketEntries; ++n) ASSERT_FALSE(Probe(KeyIn(bucket, n)));
  }
  // A store after the clear brings back nothing else of its block (16
  // buckets).
  BucketStore(table_, KeyIn(3, 0), Entry(4));
  EXPECT_TRUE(Probe(KeyIn(3, 0)));
  for (std::uint64_t bucket = 0; bucket < 16; ++bucket) {
    for (std::uint64_t n = bucket == 3 ? 1 : 0; n < BucketEntries; ++n) {
      EXPECT_FALSE(Probe(KeyIn(bucket, n))) << bucket << " " << n;
    }
  }
}

TEST_F(BucketTable, UnallocatedTableMissesAndStoresNothing) {
  TTRelease(table_);
  BucketStore(table_, KeyIn(1, 1), Entry(3));
  EXPECT_FALSE(Probe(KeyIn(1, 1)));
  EXPECT_EQ(BucketHashfull(table_), 0);
  BucketNewSearch(table_);
}

TEST_F(BucketTable, HashfullCountsTheCurrentSearchOnly) {
  // The first thousand slots: buckets 0-249.
  auto fill = [&](std::uint64_t perBucket, std::uint64_t firstN) {
    for (std::uint64_t bucket = 0; bucket < 250; ++bucket) {
      for (std::uint64_t n = firstN; n < firstN + perBucket; ++n) {
        BucketStore(table_, KeyIn(bucket, n), Entry(5));
      }
    }
  };
  EXPECT_EQ(BucketHashfull(table_), 0);
  fill(2, 0);
  EXPECT_EQ(BucketHashfull(table_), 500);
  fill(2, 2);
  EXPECT_EQ(BucketHashfull(table_), 1000);
  BucketNewSearch(table_);
  EXPECT_EQ(BucketHashfull(table_), 0);
  // An entry found again, or written, by the new search counts.
  for (std::uint64_t bucket = 0; bucket < 10; ++bucket) ASSERT_TRUE(Probe(KeyIn(bucket, 0)));
  EXPECT_EQ(BucketHashfull(table_), 10);
  for (std::uint64_t bucket = 20; bucket < 23; ++bucket)
    BucketStore(table_, KeyIn(bucket, 9), Entry(1));
  EXPECT_EQ(BucketHashfull(table_), 13);
  // Entries beyond the first thousand slots are not sampled.
  for (std::uint64_t bucket = 250; bucket < Buckets; ++bucket)
    BucketStore(table_, KeyIn(bucket, 0), Entry(1));
  EXPECT_EQ(BucketHashfull(table_), 13);
}

// The slot of the table that holds the key's entry, or null.
TTSlot* SlotHolding(TranspositionTable& table, PositionKey key) {
  for (std::uint64_t i = 0; i < table.entryCount; ++i) {
    const TTSlot words = TTReadWords(table.entries[i]);
    if ((words.check ^ words.data) == key && words.data != 0) return &table.entries[i];
  }
  return nullptr;
}

// A store that another thread's store of the same slot overtook half way:
// the check word of one and the data word of the other.
TEST_F(BucketTable, TornEntryReadsAsAMiss) {
  const PositionKey key = KeyIn(9, 2);
  const BucketHit first{0x0111, 50, 10, 10, BoundLower};
  const BucketHit second{0x0222, -30, 12, 12, BoundExact};
  BucketStore(table_, key, first);
  TTSlot* slot = SlotHolding(table_, key);
  ASSERT_NE(slot, nullptr);
  const TTSlot a = TTReadWords(*slot);
  BucketStore(table_, key, second);
  ASSERT_EQ(SlotHolding(table_, key), slot);
  const TTSlot b = TTReadWords(*slot);
  ASSERT_NE(a.data, b.data);
  struct Torn {
    const char* name;
    std::uint64_t check, data;
  };
  const Torn torn[] = {
      {"first store's check, second's data", a.check, b.data},
      {"second store's check, first's data", b.check, a.data},
      {"check of another position", KeyIn(9, 3) ^ b.data, b.data},
  };
  for (const Torn& t : torn) {
    SCOPED_TRACE(t.name);
    TTWriteWords(*slot, t.check, t.data);
    EXPECT_FALSE(Probe(key));
    TTWriteWords(*slot, b.check, b.data);
    BucketHit out{};
    ASSERT_TRUE(Probe(key, &out));
    EXPECT_EQ(Text(out), Text(second));
  }
}

}  // namespace
}  // namespace quendle
