// In standard UCI the table lives on after a search, so a search stopped
// inside an iteration must leave nothing of the stopped part behind: no
// table entry, principal variation or count made from the 0 that a stopped
// node returns.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "board/fen.h"
#include "board/keys.h"
#include "movegen/attack_tables.h"
#include "search/search.h"
#include "search/search_test_support.h"
#include "search/tt.h"

namespace quendle {
namespace {

using test::State;
using test::Table;

struct Snapshot {
  TTEntry root;
  bool rootHit;
  std::vector<Move> row0;
  long long plyZeroCounts;
};

long long CountsAtPly(const SearchState& s, int ply) {
  long long total = 0;
  for (int from = 0; from < 64; ++from) {
    for (int to = 0; to < 64; ++to) {
      total += s.alphaRaiseCounts[ply][from][to] + s.cutoffCounts[ply][from][to];
    }
  }
  return total;
}

// The row's slots up to the given length: every search call sets the
// root's length to 1 as it enters, whether or not it then completes.
Snapshot Take(const SearchState& s, PositionKey key, int rowLength) {
  Snapshot snapshot{};
  snapshot.rootHit = TTProbe(*s.table, key, &snapshot.root);
  snapshot.row0.assign(s.pv, s.pv + rowLength);
  snapshot.plyZeroCounts = CountsAtPly(s, 0);
  return snapshot;
}

class StoppedSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
  void SetUp() override { ASSERT_TRUE(TTAllocate(Table())); }
  void TearDown() override {
    State().limits = DefaultLimits;
    State().rules = DefaultSearchRules;
    State().stop = false;
  }

  // Iterations 1 to depth of the driver, on an empty table and fresh tables.
  static void Iterate(const Board& board, PositionKey key, int depth) {
    TTClear(Table());
    ClearOrderingTables(State());
    ClearPrincipalVariation(State());
    HistoryClear(State().line);
    HistoryPush(State().line, key);
    State().rules = StrictSearchRules;
    State().stop = false;
    State().singleReply = false;
    State().excludedRootMoves.count = 0;
    State().limits = SearchLimits{depth, 0, false};
    State().nodes = 0;
    for (int d = 1; d <= depth; ++d) {
      State().iterationDepth = d;
      Search(State(), board, d, -InfiniteScore, InfiniteScore, key, -1);
    }
  }
};

TEST_F(StoppedSearch, TheStoppedIterationLeavesTheLastCompletedOneAsItWas) {
  // 1.e4 e5: White's first root move is quiet, so its 0 would count at ply 0.
  const Board board = ParseFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
  const PositionKey key = ComputeKey(board);
  for (std::uint64_t extra : {1u, 2u, 3u, 7u, 20u, 60u, 150u}) {
    SCOPED_TRACE(extra);
    Iterate(board, key, 4);
    const int rowLength = State().pvLength[0];
    const Snapshot before = Take(State(), key, rowLength);
    ASSERT_TRUE(before.rootHit);
    ASSERT_EQ(before.root.depth, 4);
    // Iteration 5, stopped a few nodes into its first root move.
    State().limits.nodeLimit = State().nodes + extra;
    State().iterationDepth = 5;
    Search(State(), board, 5, -InfiniteScore, InfiniteScore, key, -1);
    ASSERT_TRUE(State().stop);
    const Snapshot after = Take(State(), key, rowLength);
    ASSERT_TRUE(after.rootHit);
    EXPECT_EQ(std::memcmp(&after.root, &before.root, sizeof(TTEntry)), 0);
    EXPECT_EQ(after.row0, before.row0);
    EXPECT_EQ(after.plyZeroCounts, before.plyZeroCounts);
  }
}

// A search that completes stores its root as always.
TEST_F(StoppedSearch, ACompletedIterationStoresItsRoot) {
  const Board board = ParseFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
  const PositionKey key = ComputeKey(board);
  Iterate(board, key, 5);
  EXPECT_FALSE(State().stop);
  const Snapshot done = Take(State(), key, State().pvLength[0]);
  ASSERT_TRUE(done.rootHit);
  EXPECT_EQ(done.root.depth, 5);
  EXPECT_FALSE(done.row0.empty());
}

}  // namespace
}  // namespace quendle
