// The evaluation the move ordering uses must give exactly what the full
// evaluation gives: the one-pass total against the term records, and each
// child evaluated from its parent against the child evaluated alone, with
// either weight set (a child's value is its stand-pat in the search).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "board/make_move.h"
#include "eval/board_sets.h"
#include "eval/child_eval.h"
#include "eval/eval_test_support.h"
#include "movegen/movegen.h"

namespace quendle::test {
namespace {

// EvaluateStrict(board) for the side.
std::int32_t StrictScore(const Board& board, int side) {
  const std::int32_t score = EvaluateStrict(board);
  return (board.whiteToMove != 0) == (side != 0) ? score : -score;
}

std::int32_t RecordTotal(const Board& board, int side) {
  const BothTerms terms = TermsOf(board);
  const std::int32_t white = TotalScore(terms.white), black = TotalScore(terms.black);
  return side ? white - black : black - white;
}

// Every legal child of each Board, from both points of view, from a base that
// keeps the parent's mobility and from one that does not. Returns the number
// of children compared; stops at the first difference.
std::size_t ExpectChildrenAgree(const std::vector<Board>& parents) {
  EnsureAttackTables();  // a parent's kept mobility reads them
  std::size_t compared = 0;
  for (std::size_t i = 0; i < parents.size(); ++i) {
    const Board& parent = parents[i];
    if (UnsupportedBoardReason(parent) != nullptr) continue;
    MoveList moves;
    moves.count = 0;
    GenerateMoves(parent, &moves);
    const ChildEvalBase kept = PrepareChildEvaluations(parent, ChildrenForKeptMobility);
    const ChildEvalBase fresh = PrepareChildEvaluations(parent, 1);
    for (int m = 0; m < moves.count; ++m) {
      Board child;
      MakeMoveNoKey(parent, moves.moves[m], child);
      for (const int side : {0, 1}) {
        const std::int32_t expected = Score(child, side);
        const std::int32_t strict = StrictScore(child, side);
        if (EvaluateChild(kept, child, side) != expected ||
            EvaluateChild(fresh, child, side) != expected ||
            EvaluateChild(kept, child, side, EvalSet::Strict) != strict ||
            EvaluateChild(fresh, child, side, EvalSet::Strict) != strict) {
          ADD_FAILURE() << "board " << i << ", move " << m << ", side " << side;
          return compared;
        }
      }
      ++compared;
    }
  }
  return compared;
}

TEST(OrderingEvaluation, OnePassTotalEqualsTheRecords) {
  std::vector<Board> boards = WithPlies(PerftFilePositions(), 2);
  const std::vector<Board> random = RandomBoards(3000);
  boards.insert(boards.end(), random.begin(), random.end());
  ASSERT_GT(boards.size(), 20000u);
  for (std::size_t i = 0; i < boards.size(); ++i) {
    for (const int side : {0, 1}) {
      ASSERT_EQ(Score(boards[i], side), RecordTotal(boards[i], side)) << "board " << i;
    }
  }
}

// Every move kind is in the perft positions' trees: castling both ways,
// en passant, promotions and under-promotions with and without capture, and
// captures that take the material across a phase boundary.
TEST(OrderingEvaluation, ChildrenOfPerftTreesEqualTheirFullEvaluation) {
  const std::vector<Board> parents = WithPlies(PerftFilePositions(), 2);
  ASSERT_GT(parents.size(), 20000u);
  EXPECT_GT(ExpectChildrenAgree(parents), 500000u);
}

// Pieces anywhere, pawns on the back ranks, castling rights with the king
// and rooks away from home.
TEST(OrderingEvaluation, ChildrenOfRandomBoardsEqualTheirFullEvaluation) {
  std::vector<Board> parents = RandomBoards(6000);
  std::mt19937 random(7u);
  for (Board& board : parents) {
    board.whiteToMove = random() % 2;
    board.whiteLongCastle = random() % 2;
    board.whiteShortCastle = random() % 2;
    board.blackLongCastle = random() % 2;
    board.blackShortCastle = random() % 2;
  }
  EXPECT_GT(ExpectChildrenAgree(parents), 20000u);
}

// A "child" may be any Board, not one move away: what differs from the
// parent is read from the Boards.
TEST(OrderingEvaluation, AnyBoardEvaluatedFromAnotherEqualsItsFullEvaluation) {
  std::vector<Board> boards = RandomBoards(500);
  const std::vector<Board> perft = PerftFilePositions();
  boards.insert(boards.end(), perft.begin(), perft.end());
  for (std::size_t i = 0; i + 1 < boards.size(); ++i) {
    for (const int children : {1, ChildrenForKeptMobility}) {
      const ChildEvalBase base = PrepareChildEvaluations(boards[i], children);
      for (const int side : {0, 1}) {
        ASSERT_EQ(EvaluateChild(base, boards[i + 1], side), Score(boards[i + 1], side))
            << "boards " << i << " and " << i + 1 << ", prepared for " << children;
        ASSERT_EQ(EvaluateChild(base, boards[i + 1], side, EvalSet::Strict),
                  StrictScore(boards[i + 1], side))
            << "boards " << i << " and " << i + 1 << ", prepared for " << children;
      }
    }
  }
}

}  // namespace
}  // namespace quendle::test
