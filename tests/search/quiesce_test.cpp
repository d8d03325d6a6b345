#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/make_move.h"
#include "eval/evaluate.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "search/quiesce.h"
#include "search/search_test_support.h"

namespace quendle {
namespace {

using test::State;
using test::Table;

class Quiescence : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
  // The state is shared by every test of the program: a time limit left by
  // an earlier test would stop these searches at their first poll.
  void SetUp() override {
    State().stop = false;
    State().limits = SearchLimits{12, 0, false};
  }
  static std::int32_t StaticScore(const Board& board) {
    return Evaluate(board, static_cast<int>(board.whiteToMove), 0);
  }
};

// Black is mated; White has a quiet back-rank mate; White has nothing but a
// quiet check; White can take a pawn and has a quiet mate besides.
constexpr const char* Mated = "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1";
constexpr const char* OnlyAQuietCheck = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";
constexpr const char* CaptureAndQuietMate = "6k1/5ppp/8/8/8/2p5/8/R2N2K1 w - - 0 1";

TEST_F(Quiescence, MatedInCheckScoresMinus9999WhateverTheWindow) {
  const Board board = ParseFen(Mated);
  const std::int32_t windows[][2] = {{-100, 100}, {5000, 6000}, {-20000, -15000}, {0, 1}};
  for (const auto& w : windows) {
    EXPECT_EQ(Quiesce(State(), board, 4, w[0], w[1]), -9999) << w[0] << " " << w[1];
    EXPECT_EQ(Quiesce(State(), board, 0, w[0], w[1]), -9999) << w[0] << " " << w[1];
  }
}

// Standard UCI reports mates by their distance: a mate found here counts its
// ply from the root, as in the main search.
TEST_F(Quiescence, StandardUciCountsTheMatesPly) {
  State().rules = StrictSearchRules;
  for (const int ply : {0, 3, 8}) {
    EXPECT_EQ(Quiesce(State(), ParseFen(Mated), 4, -100, 100, std::nullopt, ply), ply - 10000);
    // The quiet Ra8 mates one ply further on.
    EXPECT_EQ(Quiesce(State(), ParseFen(CaptureAndQuietMate), 4, -10000, 10000, std::nullopt, ply),
              10000 - ply - 1);
  }
  State().rules = DefaultSearchRules;
}

TEST_F(Quiescence, StandPatAndQuietPositions) {
  const Board quiet = ParseFen(OnlyAQuietCheck);
  const std::int32_t e = StaticScore(quiet);
  struct Case {
    const char* name;
    std::int32_t alpha, beta, expected;
  };
  const Case cases[] = {
      {"evaluation at beta stands pat", e - 50, e, e},
      {"evaluation above beta returns beta", e - 100, e - 50, e - 50},
      // No capture: the evaluation itself, below alpha too, and the check is not tried.
      {"no capture returns the evaluation", e - 50, e + 50, e},
      {"no capture below alpha still returns the evaluation", e + 10, e + 100, e},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Quiesce(State(), quiet, 4, c.alpha, c.beta), c.expected);
  }
}

// The ordering's evaluation of a child, turned to the child's side to move,
// is the child's own stand-pat evaluation, whichever side moves and however
// the side is written on a hand-made board.
TEST_F(Quiescence, StandPatFromTheParentsOrderingEqualsTheChildsOwn) {
  for (const char* fen : {OnlyAQuietCheck,
                          CaptureAndQuietMate,
                          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1"}) {
    for (const int side : {0, 1, 2}) {
      Board board = ParseFen(fen);
      board.whiteToMove = static_cast<std::uint8_t>(side);
      MoveList list;
      list.count = 0;
      GenerateMoves(board, &list);
      std::int32_t values[MaxMoves];
      OrderByEvaluation(board, &list, values);
      for (int i = 0; i < list.count; ++i) {
        Board child;
        MakeMoveNoKey(board, list.moves[i], child);
        EXPECT_EQ(StandPatOf(board, child, values[i]), StaticScore(child)) << fen << " " << side;
      }
    }
  }
}

TEST_F(Quiescence, QuietChecksNeedBudgetAndAScoreNotAlreadyWellAboveTheEvaluation) {
  const Board board = ParseFen(CaptureAndQuietMate);
  const std::int32_t e = StaticScore(board);
  const std::int32_t beta = 5000;
  struct Case {
    const char* name;
    int budget;
    std::int32_t alpha;
    bool mateFound;  // the quiet Ra8 mate fails high
  };
  const Case cases[] = {
      {"budget 1 tries the quiet mate", 1, e - 500, true},
      {"budget 4 tries the quiet mate", 4, e - 500, true},
      {"budget 0 searches captures only", 0, e - 500, false},
      {"negative budget searches captures only", -1, e - 500, false},
      {"best at e + 180 still tries checks", 4, e + 180, true},
      {"best above e + 180 returns before the checks", 4, e + 181, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t s = Quiesce(State(), board, c.budget, c.alpha, beta);
    if (c.mateFound) {
      EXPECT_EQ(s, beta);
    } else {
      EXPECT_LT(s, beta);
      EXPECT_GE(s, c.alpha);  // with a capture on the board, never below alpha
    }
  }
}

TEST_F(Quiescence, DeltaTestSkipsCapturesThatCannotReachBest) {
  // White's only capture, exd5, takes a pawn and gains far more than the
  // pawn by the evaluation; the reply position is quiet, so a searched
  // capture scores exactly its evaluation.
  const Board board = ParseFen("rnbq1bnr/1ppkp1p1/5p2/p2p3p/4PP2/8/PPPP1QPP/RNB1KBNR w - - 0 1");
  const std::int32_t e = StaticScore(board);
  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  Move capture = 0;
  for (int i = 0; i < list.count; ++i) {
    if (IsCapture(list.moves[i])) capture = list.moves[i];
  }
  ASSERT_NE(capture, 0u);
  Board child = board;
  MakeMoveNoKey(child, capture);
  const std::int32_t searched = -StaticScore(child);
  ASSERT_GT(searched, e + 221);
  struct Case {
    const char* name;
    std::int32_t alpha, expected;
  };
  const Case cases[] = {
      {"e + 100 + 120 = best: searched", e + 220, searched},
      {"e + 100 + 120 < best: skipped", e + 221, e + 221},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Quiesce(State(), board, 4, c.alpha, 5000), c.expected);
  }
}

TEST_F(Quiescence, InCheckEveryReplyIsSearchedEvenWithoutBudget) {
  // Black in check can only take the checking queen with the king; any
  // other scoring than the reply's would be wrong.
  const Board board = ParseFen("7k/6Q1/8/8/8/8/8/6K1 b - - 0 1");
  Board after = board;
  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  ASSERT_EQ(list.count, 1);
  MakeMoveNoKey(after, list.moves[0]);
  const std::int32_t reply = -Evaluate(after, 1, 0);
  EXPECT_EQ(Quiesce(State(), board, 0, -20000, 20000), reply);
  EXPECT_EQ(Quiesce(State(), board, -3, -20000, 20000), reply);
}

TEST_F(Quiescence, StopFlagReturnsZeroAtOnce) {
  State().stop = true;
  EXPECT_EQ(Quiesce(State(), ParseFen(Mated), 4, -100, 100), 0);
  State().stop = false;
}

TEST(OrderByEvaluation, BestForTheMoverFirstTiesInGeneratedOrder) {
  InitAttackTables();
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
  };
  for (const char* fen : fens) {
    SCOPED_TRACE(fen);
    const Board board = ParseFen(fen);
    MoveList generated;
    generated.count = 0;
    GenerateMoves(board, &generated);
    MoveList ordered = generated;
    OrderByEvaluation(board, &ordered);
    ASSERT_EQ(ordered.count, generated.count);
    auto valueOf = [&](Move m) {
      Board child = board;
      MakeMoveNoKey(child, m);
      return Evaluate(child, static_cast<int>(board.whiteToMove), 0);
    };
    auto indexOf = [&](Move m) {
      for (int i = 0; i < generated.count; ++i) {
        if (generated.moves[i] == m) return i;
      }
      return -1;
    };
    for (int i = 1; i < ordered.count; ++i) {
      const std::int32_t before = valueOf(ordered.moves[i - 1]), now = valueOf(ordered.moves[i]);
      EXPECT_GE(before, now) << i;
      if (before == now) {
        EXPECT_LT(indexOf(ordered.moves[i - 1]), indexOf(ordered.moves[i])) << i;
      }
    }
  }
  MoveList empty{};
  OrderByEvaluation(ParseFen(fens[0]), &empty);
  EXPECT_EQ(empty.count, 0);
}

}  // namespace
}  // namespace quendle
