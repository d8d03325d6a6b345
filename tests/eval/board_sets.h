// Large sets of Boards for the evaluation tests that compare two ways of
// computing the same thing: the published perft positions and the Boards a
// few moves from them, and random Boards.
#pragma once

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/make_move.h"
#include "eval/eval_test_support.h"
#include "movegen/movegen.h"

namespace quendle::test {

inline std::vector<Board> PerftFilePositions() {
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
inline std::vector<Board> WithPlies(const std::vector<Board>& roots, int plies) {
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
inline constexpr SideKind PieceSetsInOrder[12] = {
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
inline std::vector<Board> RandomBoards(int count) {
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
    RefreshOccupancy(board);
    boards.push_back(board);
  }
  return boards;
}

}  // namespace quendle::test
