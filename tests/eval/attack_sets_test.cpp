// The evaluation answers "is this square attacked?" from one set per colour;
// those sets must agree with the square-by-square attack tests on every board.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/make_move.h"
#include "eval/eval_context.h"
#include "eval/eval_test_support.h"
#include "movegen/attacks.h"
#include "movegen/movegen.h"

namespace quendle::test {
namespace {

std::vector<Board> PerftFilePositions() {
  std::vector<Board> boards;
  std::ifstream file(std::string(QUENDLE_TEST_DATA) + "/perft-standard.epd");
  std::string line;
  while (std::getline(file, line)) {
    const std::string fen = line.substr(0, line.find(';'));
    if (!fen.empty()) boards.push_back(FromFen(fen));
  }
  return boards;
}

// The given boards and every board reached from them by up to plies moves.
std::vector<Board> WithPlies(const std::vector<Board>& roots, int plies) {
  std::vector<Board> all = roots;
  std::vector<Board> frontier = roots;
  for (int ply = 0; ply < plies; ++ply) {
    std::vector<Board> next;
    for (const Board& board : frontier) {
      if (UnsupportedBoardReason(board) != nullptr) continue;
      MoveList list;
      list.count = 0;
      GenerateMoves(board, &list);
      for (int i = 0; i < list.count; ++i) {
        Board child = board;
        MakeMoveNoKey(child, list.moves[i]);
        next.push_back(child);
      }
    }
    all.insert(all.end(), next.begin(), next.end());
    frontier = std::move(next);
  }
  return all;
}

struct SideKind {
  Colour colour;
  PieceCode kind;
};
// The kings are entries 4 and 10.
constexpr SideKind PieceSetsInOrder[12] = {
    {White, Rook},
    {White, Knight},
    {White, Bishop},
    {White, Queen},
    {White, King},
    {White, Pawn},
    {Black, Rook},
    {Black, Knight},
    {Black, Bishop},
    {Black, Queen},
    {Black, King},
    {Black, Pawn},
};

// Pieces of every kind thrown anywhere, pawns on the back ranks included,
// with one king of each colour.
std::vector<Board> RandomBoards(int count) {
  std::mt19937 random(20240611u);
  std::vector<Board> boards;
  for (int n = 0; n < count; ++n) {
    Board board{};
    Bitboard taken = 0;
    auto place = [&](int set) {
      int square;
      do {
        square = static_cast<int>(random() % 64);
      } while (taken & SquareBit(square));
      taken |= SquareBit(square);
      const SideKind& entry = PieceSetsInOrder[set];
      Pieces(board, entry.colour, entry.kind) |= SquareBit(square);
    };
    place(4);   // white king
    place(10);  // black king
    const int others = static_cast<int>(random() % 31);
    for (int i = 0; i < others; ++i) {
      int set = static_cast<int>(random() % 10);
      if (set >= 4) ++set;   // skip the white king
      if (set >= 10) ++set;  // and the black king
      place(set);
    }
    boards.push_back(board);
  }
  return boards;
}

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
