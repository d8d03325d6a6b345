#include "search/engine_limits.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "search/search_state.h"
#include "search/tt.h"

namespace quendle {
namespace {

// Raising the deepest ply must grow every table indexed by ply with it.
TEST(EngineLimits, EveryPlyIndexedTableFollowsFromTheDeepestPly) {
  using Counts = decltype(SearchState::alphaRaiseCounts);
  const std::size_t plies = MaxPly + 1;
  const std::size_t sizes[][2] = {
      {std::extent_v<decltype(SearchState::pv)>, (2 * plies - 1) * plies},
      {std::extent_v<decltype(SearchState::pvLength)>, 2 * plies - 1},
      {std::extent_v<Counts, 0>, plies},
      {std::extent_v<Counts, 1>, 64},
      {std::extent_v<Counts, 2>, 64},
      {std::extent_v<decltype(SearchState::cutoffCounts), 0>, plies},
  };
  for (const auto& size : sizes) EXPECT_EQ(size[0], size[1]);
  EXPECT_LE(DefaultMaxDepth, MaxPly);
}

// The deepest update of the principal variation, at ply MaxPly, copies
// the row below it up to one past its own ply; both rows lie in the table.
TEST(EngineLimits, DeepestPrincipalVariationUpdateStaysInTheTable) {
  static SearchState state;
  const Move* first = &PvSlot(state, 0, 0);
  const Move* deepestRead = &PvSlot(state, MaxPly + 1, MaxPly + 1);
  EXPECT_LT(deepestRead - first, static_cast<std::ptrdiff_t>(PvSlots));
  EXPECT_LT(MaxPly + 1, PvRows);  // the length one ply past the deepest update is kept
}

TEST(EngineLimits, MateScoresFitTheTableAndTheReportedBand) {
  struct Case {
    const char* what;
    std::int32_t score;
  };
  const Case mates[] = {{"mated at the root", -MateScore},
                        {"mated at the deepest ply", MaxPly - MateScore},
                        {"mated in the quiescence search", MatedInQuiescence},
                        {"mating at ply 1", MaxMateScore}};
  for (const Case& c : mates) {
    SCOPED_TRACE(c.what);
    // The table keeps scores in 16 bits: a mate reads back as stored.
    EXPECT_EQ(static_cast<std::int32_t>(static_cast<std::int16_t>(c.score)), c.score);
    EXPECT_GE(c.score > 0 ? c.score : -c.score, MateScore - LongestMate);
    EXPECT_LT(c.score > 0 ? c.score : -c.score, InfiniteScore);
  }
}

}  // namespace
}  // namespace quendle
