// The generator against the plain step-by-step generator of
// reference_movegen.h, word for word and in order, on every node of the
// depth-3 trees of the published perft positions.
#include <gtest/gtest.h>

#include <string>

#include "board/make_move.h"
#include "engine/position.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "movegen/perft_positions.h"
#include "movegen/reference_movegen.h"

namespace quendle::test {
namespace {

class GeneratorAgainstReference : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
};

std::string Describe(const std::vector<Move>& moves) {
  std::string text;
  char buffer[8];
  for (Move m : moves) {
    MoveToText(m, buffer);
    text += buffer;
    char flags[16];
    std::snprintf(flags, sizeof flags, "/%08x ", m);
    text += flags;
  }
  return text;
}

struct Walk {
  ReferenceGenerator reference;
  long nodes = 0;
  int faults = 0;

  void Visit(const Board& board, int depth, const std::string& fen) {
    if (faults > 3) return;
    ++nodes;
    MoveList list;
    list.count = 0;
    GenerateMoves(board, &list);
    const std::vector<Move> fast(list.moves, list.moves + list.count);
    const std::vector<Move> expected = reference.Generate(board);
    if (fast != expected) {
      ++faults;
      ADD_FAILURE() << "below " << fen << "\n generated: " << Describe(fast)
                    << "\n expected:  " << Describe(expected);
      return;
    }
    MoveList captures;
    captures.count = 0;
    GenerateCaptures(board, &captures);
    std::vector<Move> expectedCaptures;
    for (Move m : expected) {
      if (IsCapture(m)) expectedCaptures.push_back(m);
    }
    if (std::vector<Move>(captures.moves, captures.moves + captures.count) != expectedCaptures) {
      ++faults;
      ADD_FAILURE() << "captures differ below " << fen;
    }
    if (depth == 0) return;
    for (Move m : fast) {
      Board child = board;
      MakeMoveNoKey(child, m);
      Visit(child, depth - 1, fen);
    }
  }
};

TEST_F(GeneratorAgainstReference, EveryNodeOfTheDepthThreeTreesOfThePerftPositions) {
  Walk walk;
  for (const PerftPosition& position : LoadPerftPositions()) {
    walk.Visit(ParseFen(position.fen.c_str()), 3, position.fen);
  }
  EXPECT_GT(walk.nodes, 500000);
}

}  // namespace
}  // namespace quendle::test
