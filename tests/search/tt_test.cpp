#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "search/tt.h"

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

TEST_F(TranspositionTable, ResidentSizeFollowsUseAndClearGivesItBack) {
  TTClear(Table());
  const std::uint64_t before = TTResidentBytes(Table());
  // A thousand stores scattered over the table touch at most a thousand pages.
  for (std::uint64_t i = 0; i < 1000; ++i) {
    TTStore(Table(), i * 0x9E3779B97F4A7C15ULL, 1, BoundExact, 1, 0);
  }
  const std::uint64_t used = TTResidentBytes(Table());
  EXPECT_GT(used, before);
  EXPECT_LT(used, 16u << 20);
  TTClear(Table());
  EXPECT_LT(TTResidentBytes(Table()), used);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif

struct LimitedRun {
  std::string err;
  int exitCode = -1;
};

// Starts the engine with its address space limited to limitBytes (set in
// the child only) and standard input at end of file.
LimitedRun RunUnderAddressLimit(rlim_t limitBytes) {
  int err[2];
  if (::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    struct rlimit limit {};
    getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = limitBytes;
    setrlimit(RLIMIT_AS, &limit);
    ::dup2(err[1], 2);
    ::close(err[0]);
    ::close(err[1]);
    ::close(0);  // end of input at once
    char binary[] = QUENDLE_BINARY;
    char* argv[] = {binary, nullptr};
    ::execv(binary, argv);
    ::_exit(127);
  }
  ::close(err[1]);
  LimitedRun run;
  char buffer[256];
  ssize_t r;
  while ((r = ::read(err[0], buffer, sizeof buffer)) > 0)
    run.err.append(buffer, static_cast<std::size_t>(r));
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(TranspositionTableAllocation, FailureIsReportedOnStandardErrorWithExitCode1) {
  if (AddressSanitizer) GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
  const LimitedRun run = RunUnderAddressLimit(256u << 20);
  EXPECT_EQ(run.err, "Failed to allocate hash table\r\n");
  EXPECT_EQ(run.exitCode, 1);
}

TEST(TranspositionTableAllocation, EngineStartsWithRoomForTheTable) {
  if (AddressSanitizer) GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
  const LimitedRun run = RunUnderAddressLimit(1024u << 20);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
}  // namespace quendle
