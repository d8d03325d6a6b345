// The published perft counts: the number of leaves of the legal move tree
// of each position of tests/data/perft-standard.epd, to the depths it lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/board_matchers.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "movegen/perft_positions.h"
#include "movegen/perft_tree.h"
#include "movegen/test_boards.h"

namespace quendle::test {
namespace {

class PerftCounts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
};

// The quick run: every published depth up to 4, and the shallowest published
// depth of a position that has none up to 4.
TEST_F(PerftCounts, PublishedCountsOfEveryPosition) {
  const std::vector<PerftPosition> positions = LoadPerftPositions();
  ASSERT_EQ(positions.size(), 128u);
  for (const PerftPosition& position : positions) {
    const Board board = BoardFromFen(position.fen);
    ASSERT_EQ(UnsupportedBoardReason(board), nullptr) << position.fen;
    for (const PerftCount& count : position.counts) {
      if (count.depth > 4 && &count != &position.counts.front()) break;
      EXPECT_EQ(Perft(board, count.depth), count.nodes) << position.fen << " depth " << count.depth;
    }
  }
}

// Counts alone cannot see a wrong incremental key: walk every node of a
// depth-3 tree with the key-updating move maker and compare the key with one
// computed from scratch, and the board with the key-less move maker's.
void CheckKeys(const Board& board, PositionKey key, int depth, const std::string& fen,
               int& faults) {
  if (faults > 5) return;
  if (key != ComputeKey(board)) {
    ++faults;
    ADD_FAILURE() << fen << ": incremental key differs";
    return;
  }
  if (depth == 0) return;
  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  for (int i = 0; i < list.count; ++i) {
    Board child = board;
    PositionKey childKey = key;
    MakeMove(child, list.moves[i], childKey);
    Board plain = board;
    MakeMoveNoKey(plain, list.moves[i]);
    plain.enPassantFile = child.enPassantFile;  // the two makers differ only there
    if (!SameBoard(plain, child)) {
      ++faults;
      ADD_FAILURE() << fen << ": the move makers disagree";
    }
    CheckKeys(child, childKey, depth - 1, fen, faults);
  }
}

TEST_F(PerftCounts, IncrementalKeysMatchComputedKeysInEveryDepthThreeTree) {
  int faults = 0;
  for (const PerftPosition& position : LoadPerftPositions()) {
    const Board board = BoardFromFen(position.fen);
    CheckKeys(board, ComputeKey(board), 3, position.fen, faults);
  }
}

// The long run behind "make perft-deep": every published count, to depth 6.
TEST_F(PerftCounts, DeepPublishedCounts) {
  if (std::getenv("QUENDLE_PERFT_DEEP") == nullptr) {
    GTEST_SKIP() << "set QUENDLE_PERFT_DEEP=1 (make perft-deep) for every published depth";
  }
  for (const PerftPosition& position : LoadPerftPositions()) {
    const Board board = BoardFromFen(position.fen);
    for (const PerftCount& count : position.counts) {
      EXPECT_EQ(Perft(board, count.depth), count.nodes) << position.fen << " depth " << count.depth;
    }
  }
}

}  // namespace
}  // namespace quendle::test
