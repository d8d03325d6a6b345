// The evaluation answers "is this square attacked?" from one set per colour;
// those sets must agree with the square-by-square attack tests on every board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/board_sets.h"
#include "eval/eval_context.h"
#include "eval/eval_test_support.h"
#include "movegen/attacks.h"

namespace quendle::test {
namespace {

void ExpectSameAttacks(const Board& board) {
  const EvalContext context = BuildEvalContext(board);
  for (int square = 0; square < 64; ++square) {
    const bool byWhite = (context.attacks[White] & SquareBit(square)) != 0;
    const bool byBlack = (context.attacks[Black] & SquareBit(square)) != 0;
    ASSERT_EQ(byWhite, SquareAttackedByWhite(board, square)) << "square " << square;
    ASSERT_EQ(byBlack, SquareAttackedByBlack(board, square)) << "square " << square;
  }
}

TEST(AttackSets, AgreeWithTheAttackTestsOnPerftPositionsAndTheirSuccessors) {
  const std::vector<Board> roots = PerftFilePositions();
  ASSERT_GT(roots.size(), 100u);
  const std::vector<Board> boards = WithPlies(roots, 2);
  ASSERT_GT(boards.size(), 20000u);  // the successors are there
  for (std::size_t i = 0; i < boards.size(); ++i) {
    SCOPED_TRACE("board " + std::to_string(i));
    ExpectSameAttacks(boards[i]);
    if (HasFatalFailure()) return;
  }
}

TEST(AttackSets, AgreeWithTheAttackTestsOnRandomBoards) {
  const std::vector<Board> boards = RandomBoards(3000);
  for (std::size_t i = 0; i < boards.size(); ++i) {
    SCOPED_TRACE("random board " + std::to_string(i));
    ExpectSameAttacks(boards[i]);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace quendle::test
