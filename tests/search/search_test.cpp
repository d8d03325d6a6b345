/*
 * These tests run the main search on small positions and infer from its score and node count which
 * shortcut was taken. Run clears the shared state, searches once and returns both numbers; what
 * the search left in State(), such as the principal variation, can be read until the next reset.
 * Windows are often set relative to the static evaluation, so that a pruning margin is met exactly
 * in one case and missed by a point in the next. Node counts are only repeatable from cleared
 * tables, which is why each measured search starts with a reset.
 */
#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/keys.h"
#include "eval/evaluate.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "search/search.h"
#include "search/search_test_support.h"
#include "search/tt.h"

namespace quendle {
namespace {

using test::State;
using test::Table;

// This is the largest 32-bit value, and its negative is representable too. The smallest 32-bit
// value would overflow when a window is negated.
constexpr std::int32_t Infinity = 2147483647;

class MainSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
  void SetUp() override {
    ASSERT_TRUE(TTAllocate(Table()));
    Reset();
  }
  void TearDown() override { Reset(); }

  // A leftover hash entry could answer a search at once, and leftover ordering counts could change
  // which moves come late enough to be pruned. The node counter is not touched here, so Run sets
  // it to zero itself.
  static void Reset() {
    TTClear(Table());
    ClearOrderingTables(State());
    ClearPrincipalVariation(State());
    HistoryClear(State().line);
    State().stop = false;
    State().singleReply = false;
    State().iterationDepth = 12;
    State().limits = SearchLimits{12, 0, false};
  }

  struct Result {
    std::int32_t score;
    std::uint64_t nodes;
  };

  // One search call on a fresh table; parentPly -1 makes it the root.
  static Result Run(const Board& board, int depth, std::int32_t alpha, std::int32_t beta,
                    int parentPly) {
    // The reset comes before the search, not after it, so that the caller can still inspect pv and
    // singleReply.
    Reset();
    State().nodes = 0;
    // The searched node lies at ply parentPly + 1, so -1 gives the root and 0 the first ply below
    // it.
    const std::int32_t score =
        Search(State(), board, depth, alpha, beta, ComputeKey(board), parentPly);
    return {score, State().nodes};
  }

  static int MoveCount(const Board& board) { return LegalMoves(board).count; }

  // The score is from the view of the side to move, the same view as the search window, so margins
  // can be added to it directly.
  static std::int32_t StaticScore(const Board& board) {
    return Evaluate(board, static_cast<int>(board.whiteToMove), 0);
  }
};

TEST_F(MainSearch, MateAndStalemateScoresCountTheDistanceFromTheRoot) {
  struct Case {
    const char* name;
    const char* fen;
    int depth;
    int parentPly;
    std::int32_t expected;
  };
  // A side mated at ply p scores p - 10000, so ply 3 gives -9997. A mating move played from ply 2
  // mates at ply 3 and scores 10000 - 3 = 9997, the same as a mate in 2 from the root. Stalemate
  // is 0 at any distance.
  const Case cases[] = {
      {"mated at the root", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 1, -1, -10000},
      {"mated at ply 3", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 2, 2, -9997},
      {"stalemate at the root", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 3, -1, 0},
      {"stalemate at ply 4", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 1, 3, 0},
      {"mate in 1 at the root", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 1, -1, 9999},
      {"mating move at ply 2", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 1, 1, 9997},
      {"mate in 2 at the root", "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", 3, -1, 9997},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(ParseFen(c.fen), c.depth, -Infinity, Infinity, c.parentPly).score, c.expected);
  }
}

TEST_F(MainSearch, NoLegalMoveLeavesThePrincipalVariationEmpty) {
  Run(ParseFen("7k/6Q1/6K1/8/8/8/8/8 b - - 0 1"), 2, -Infinity, Infinity, -1);
  // Run has cleared the row, so a zero word means that the search wrote no move. Having no reply
  // must not be reported as having a single one.
  EXPECT_EQ(State().pv[0], 0u);
  EXPECT_FALSE(State().singleReply);
}

TEST_F(MainSearch, SingleReplyAtTheRootIsReturnedUnsearched) {
  // The queen on g2 gives check and the king can only take it.
  const Board board = ParseFen("7k/8/8/8/8/8/6q1/7K w - - 0 1");
  for (int depth : {1, 4, 9}) {
    SCOPED_TRACE(depth);
    const Result r = Run(board, depth, -Infinity, Infinity, -1);
    // The 0 is no judgement of the position, which is why the flag has to tell the caller that
    // nothing was searched. The depth makes no difference.
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.nodes, 1u);
    EXPECT_TRUE(State().singleReply);
    EXPECT_EQ(State().pv[0] & MoveIdentityMask, 7u | (14u << 6));  // h1g2
  }
  // Below the root one reply is searched like any other move.
  const Result inner = Run(board, 2, -Infinity, Infinity, 0);
  EXPECT_FALSE(State().singleReply);
  EXPECT_GT(inner.nodes, 1u);
}

// White is far behind but has a knight: eight quiet moves, no capture, no
// check, so the node count shows how many moves were searched.
constexpr const char* BehindWithAKnight = "r3k2r/8/8/8/8/8/8/1N2K3 w - - 0 1";

TEST_F(MainSearch, FutilitySkipsLateQuietMovesAtTheFrontier) {
  const Board board = ParseFen(BehindWithAKnight);
  const std::int32_t e = StaticScore(board);
  // Three knight moves and five king moves make eight. The exact number is asserted because limits
  // of two and four moves only show when more are available.
  const auto all = static_cast<std::uint64_t>(MoveCount(board));
  ASSERT_EQ(all, 8u);
  struct Case {
    const char* name;
    int depth;
    std::int32_t alphaOverE;
    std::uint64_t nodes;
  };
  // Children of a depth-2 node here return at once by reverse futility.
  const Case cases[] = {
      {"depth 1, e + 139 < alpha: two moves", 1, 140, 1 + 2},
      {"depth 1, e + 139 = alpha: every move", 1, 139, 1 + all},
      {"depth 2, e + 259 < alpha: four moves", 2, 260, 1 + 4},
      {"depth 2, e + 259 = alpha: every move", 2, 259, 1 + all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t alpha = e + c.alphaOverE;
    EXPECT_EQ(Run(board, c.depth, alpha, alpha + 1000, 0).nodes, c.nodes);
  }
  // Never at the root, in check, or without pieces.
  EXPECT_EQ(Run(board, 1, e + 140, e + 1140, -1).nodes, 1 + all);
  const Board noPieces = ParseFen("r3k2r/8/8/8/8/8/8/4K3 w - - 0 1");
  const std::int32_t e2 = StaticScore(noPieces);
  // The bare king has five moves, more than the limit of two, so pruning here would lower the
  // count.
  EXPECT_EQ(Run(noPieces, 1, e2 + 140, e2 + 1140, 0).nodes,
            1 + static_cast<std::uint64_t>(MoveCount(noPieces)));
}

TEST_F(MainSearch, ReverseFutilityReturnsTheEvaluationWellAboveBeta) {
  const Board board = ParseFen("4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1");
  const std::int32_t e = StaticScore(board);
  struct Case {
    int depth;
    std::int32_t betaBelowE;
    bool returnsEvaluation;
  };
  // The margin is 90 for each ply of depth and equality is enough: at depth 2 a beta of e - 180
  // returns e at once, while e - 179 searches on.
  const Case cases[] = {{1, 90, true}, {1, 89, false}, {2, 180, true}, {2, 179, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", beta = e - " << c.betaBelowE);
    const std::int32_t beta = e - c.betaBelowE;
    const Result r = Run(board, c.depth, beta - 1000, beta, 0);
    if (c.returnsEvaluation) {
      EXPECT_EQ(r.score, e);
      // One node means that the evaluation was returned before any move was tried.
      EXPECT_EQ(r.nodes, 1u);
    } else {
      EXPECT_GT(r.nodes, 1u);
    }
  }
}

// Passing is no evidence in check, where it is illegal, or with only king and pawns, where having
// to move can be the whole trouble (zugzwang).
TEST_F(MainSearch, NullMoveConditions) {
  struct Case {
    const char* name;
    const char* fen;
    int depth;
    int parentPly;
    bool nullMoveCuts;  // returns beta after the null move's one-node subtree
  };
  const Case cases[] = {
      {"inner node ahead with pieces", "4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1", 3, 0, true},
      {"never at the root", "4k3/8/8/8/8/8/8/QQ2K3 w - - 0 1", 3, -1, false},
      {"never in check", "4k3/8/8/8/8/8/4r3/QQ2K3 w - - 0 1", 3, 0, false},
      {"never with only king and pawns", "4k3/8/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 3, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Board board = ParseFen(c.fen);
    const Result r = Run(board, c.depth, 0, 1, c.parentPly);
    if (c.nullMoveCuts) {
      // The result is beta, not the evaluation, and the two nodes are this one and the position
      // after the pass.
      EXPECT_EQ(r.score, 1);
      EXPECT_EQ(r.nodes, 2u);
    } else {
      EXPECT_GT(r.nodes, 2u);
    }
  }
}

TEST_F(MainSearch, StopFlagReturnsZeroAndCountsNothing) {
  State().stop = true;
  State().nodes = 0;
  const Board board = ParseFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  // Search is called directly because Run would reset the stop flag first.
  EXPECT_EQ(Search(State(), board, 4, -Infinity, Infinity, ComputeKey(board), -1), 0);
  EXPECT_EQ(State().nodes, 0u);
  State().stop = false;
}

TEST_F(MainSearch, DeepExtensionsStayInsideThePrincipalVariationTables) {
  // Passed pawns in an endgame keep the depth on every push: lines run far
  // past the last row of lengths when the search is started deep in the tree.
  const Board board = ParseFen("8/PPPk4/8/8/8/8/4Kppp/8 w - - 0 1");
  // The start lies at ply PvRows - 2, so a depth of 3 already reaches the end of the rows without
  // any extension. The score is left open; the test is that the search comes back.
  const Result r = Run(board, 3, -Infinity, Infinity, PvRows - 3);
  EXPECT_GT(r.nodes, 0u);
}

}  // namespace
}  // namespace quendle
