// What rooks, bishops, knights and queens see, and the running mobility score.
#include <gtest/gtest.h>

#include <vector>

#include "eval/board_sets.h"
#include "eval/eval_test_support.h"
#include "eval/mobility.h"

namespace quendle::test {
namespace {

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* LoneRook = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";
constexpr const char* RookDuel = "r3k3/8/8/8/8/8/8/R3K2R w - - 0 1";

TEST(Mobility, StartPositionForBothColours) {
  for (const bool white : {true, false}) {
    SCOPED_TRACE(white ? "White" : "Black");
    const EvalTerms t = TermsOf(FromFen(Start)).of(white);
    EXPECT_EQ(t[TermIndex("Rook Mobility")], 4);
    EXPECT_EQ(t[TermIndex("Bishop Mobility")], 4);
    EXPECT_EQ(t[TermIndex("Knight Mobility")], 2);
    EXPECT_EQ(t[TermIndex("Queen Mobility")], 5);
    EXPECT_EQ(t[TermIndex("Rook Attack")], 0);
    EXPECT_EQ(t[TermIndex("Bishop Attack")], 0);
    EXPECT_EQ(t[TermIndex("Knight Attack")], 0);
    EXPECT_EQ(t[TermIndex("Queen Attack")], 0);
    EXPECT_EQ(t[TermIndex("Mobility Score")], -9);  // rooks -6, bishops -6, knights 3
  }
}

TEST(Mobility, CountsAndRunningScores) {
  const TermCase cases[] = {
      // Rank set b1-e1 sees the own king, file set a2-a8: (4 - 0 - 1) + (7 - 0 - 1).
      {"lone rook", LoneRook, true, TermIndex("Rook Mobility"), 1},
      {"lone rook", LoneRook, true, TermIndex("Rook Attack"), 0},
      {"lone rook", LoneRook, true, TermIndex("Mobility Score"), 9},
      // a1 adds 3 then 5, h1 adds 0 then 4: the totals so far are subtracted.
      {"rook duel", RookDuel, true, TermIndex("Rook Mobility"), 2},
      {"rook duel", RookDuel, true, TermIndex("Rook Attack"), 1},
      {"rook duel", RookDuel, true, TermIndex("Mobility Score"), 12},
      {"rook duel", RookDuel, false, TermIndex("Rook Mobility"), 1},
      {"rook duel", RookDuel, false, TermIndex("Rook Attack"), 1},
      {"rook duel", RookDuel, false, TermIndex("Mobility Score"), 8},
      // The own pawn on a2 ends the file set and is counted once: 7 + (1 - 0 - 1).
      {"rook touching own pawn",
       "7k/8/8/8/8/8/P6K/R7 w - - 0 1",
       true,
       TermIndex("Rook Mobility"),
       1},
      {"rook touching own pawn",
       "7k/8/8/8/8/8/P6K/R7 w - - 0 1",
       true,
       TermIndex("Mobility Score"),
       7},
      // Diagonal d2-h6 (5), anti-diagonal b2, the own pawn: 5 + (1 - 0 - 1).
      {"bishop", "4k3/8/8/8/8/8/1P6/2B1K3 w - - 0 1", true, TermIndex("Bishop Mobility"), 1},
      {"bishop", "4k3/8/8/8/8/8/1P6/2B1K3 w - - 0 1", true, TermIndex("Mobility Score"), 5},
      // b1 sees a3, c3 and the d2 knight: 3 - 0 - 1; d2 sees six squares with b1:
      // 6 - 0 - 2, the first knight's count subtracted again.
      {"two knights", "4k3/8/8/8/8/8/3N4/1N2K3 w - - 0 1", true, TermIndex("Knight Mobility"), 2},
      {"two knights", "4k3/8/8/8/8/8/3N4/1N2K3 w - - 0 1", true, TermIndex("Mobility Score"), 6},
      // The knight on e5 attacks f7 and d7.
      {"knight attack", "4k3/3p1p2/8/4N3/8/8/8/4K3 w - - 0 1", true, TermIndex("Knight Attack"), 2},
      // A queen sees the own king on d1 and the enemy king on d8, and has no running score.
      {"queen", "3k4/8/8/8/3Q4/8/8/3K4 w - - 0 1", true, TermIndex("Queen Mobility"), 1},
      {"queen", "3k4/8/8/8/3Q4/8/8/3K4 w - - 0 1", true, TermIndex("Queen Attack"), 1},
      {"queen", "3k4/8/8/8/3Q4/8/8/3K4 w - - 0 1", true, TermIndex("Mobility Score"), 0},
      // Black's bishop on b7 sees the white rook a8 and its own pawn c6; the white
      // queen on h1 stays hidden behind c6.
      {"black bishop", "R3k3/1b6/2p5/8/8/8/8/4K2Q w - - 0 1", false, TermIndex("Bishop Attack"), 1},
      {"black bishop",
       "R3k3/1b6/2p5/8/8/8/8/4K2Q w - - 0 1",
       false,
       TermIndex("Bishop Mobility"),
       1},
  };
  ExpectTerms(cases);
}

TEST(Mobility, WeightedIntoTheScore) {
  const ScoreCase cases[] = {
      // 500 + 4 x 1 + 9 + 12 for the open file.
      {"lone rook", LoneRook, 1, 525},
      {"rook duel", RookDuel, 1, 520},
  };
  ExpectScores(cases);
}

// A hand-made Board may hold a piece of each colour on one square: both are
// counted where a line meets them. The rook on a1 sees the bishop and the
// knight on c1 on its rank: 9 squares, 2 pieces on the first line, 1 own and
// 1 enemy in all: 9 - 2 - 2 = 5, and the bishop adds 7.
TEST(Mobility, BothColoursOnOneSquareAreBothCounted) {
  Board board = FromFen("4k3/8/8/8/8/8/8/R1B1K3 w - - 0 1");
  board.blackKnights |= SquareBit(MakeSquare(2, 0));
  RefreshOccupancy(board);
  const EvalTerms white = TermsOf(board).white;
  EXPECT_EQ(white[TermIndex("Rook Mobility")], 1);
  EXPECT_EQ(white[TermIndex("Rook Attack")], 1);
  EXPECT_EQ(white[TermIndex("Mobility Score")], 12);
}

// Every square whose contents differ between two Boards.
Bitboard ChangedSquares(const Board& a, const Board& b) {
  Bitboard changed = (a.whitePieces ^ b.whitePieces) | (a.blackPieces ^ b.blackPieces);
  for (const SideKind& set : PieceSetsInOrder) {
    changed |= Pieces(a, set.colour, set.kind) ^ Pieces(b, set.colour, set.kind);
  }
  return changed;
}

// The counts and reach taken from `kept`, for `board`, against a fresh count.
// Returns false at the first difference.
bool KeptMobilityAgrees(const KeptMobility& kept, const Board& keptBoard, const Board& board,
                        Colour colour) {
  MobilityCounts expected{};
  const Bitboard expectedReach =
      CountMobility(board, colour, AllPieces(board, Opponent(colour)), Occupied(board), &expected);
  MobilityCounts counts{};
  const Bitboard reach =
      CountMobility(kept, board, colour, ChangedSquares(keptBoard, board), &counts);
  return reach == expectedReach && counts.rookMobility == expected.rookMobility &&
         counts.rookAttack == expected.rookAttack &&
         counts.bishopMobility == expected.bishopMobility &&
         counts.bishopAttack == expected.bishopAttack &&
         counts.knightMobility == expected.knightMobility &&
         counts.knightAttack == expected.knightAttack &&
         counts.queenMobility == expected.queenMobility &&
         counts.queenAttack == expected.queenAttack &&
         counts.mobilityScore == expected.mobilityScore;
}

// The counts a parent keeps serve each child exactly as counting the child
// afresh: every move kind is in the perft trees, captures of every piece,
// castling, en passant and promotions among them.
TEST(KeptMobility, ChildrenOfPerftTreesCountAsCountedAfresh) {
  const std::vector<Board> parents = WithPlies(PerftFilePositions(), 1);
  std::size_t compared = 0;
  for (std::size_t i = 0; i < parents.size(); ++i) {
    const Board& parent = parents[i];
    if (UnsupportedBoardReason(parent) != nullptr) continue;
    const KeptMobility kept[2] = {KeepMobility(parent, White), KeepMobility(parent, Black)};
    const MoveList moves = LegalMoves(parent);
    for (int m = 0; m < moves.count; ++m) {
      Board child;
      MakeMoveNoKey(parent, moves.moves[m], child);
      for (const Colour colour : {White, Black}) {
        ASSERT_TRUE(KeptMobilityAgrees(kept[colour], parent, child, colour))
            << "board " << i << ", move " << m << ", colour " << colour;
      }
      ++compared;
    }
  }
  EXPECT_GT(compared, 20000u);
}

// Any Board from another's kept counts, the same Board included, and from
// counts that were never kept.
TEST(KeptMobility, AnyBoardCountsAsCountedAfresh) {
  EnsureAttackTables();
  std::vector<Board> boards = RandomBoards(500);
  const std::vector<Board> perft = PerftFilePositions();
  boards.insert(boards.end(), perft.begin(), perft.end());
  const KeptMobility none{};
  for (std::size_t i = 0; i + 1 < boards.size(); ++i) {
    for (const Colour colour : {White, Black}) {
      const KeptMobility kept = KeepMobility(boards[i], colour);
      ASSERT_TRUE(KeptMobilityAgrees(kept, boards[i], boards[i + 1], colour)) << "board " << i;
      ASSERT_TRUE(KeptMobilityAgrees(kept, boards[i], boards[i], colour)) << "board " << i;
      ASSERT_TRUE(KeptMobilityAgrees(none, boards[i], boards[i], colour)) << "board " << i;
    }
  }
}

// A move that changes only what an enemy slider sees, or only what a
// knight sees, changes that colour's counts: a small fixture of each.
TEST(KeptMobility, AMoveOntoASeenSquareIsCountedAgain) {
  const struct {
    const char* fen;
    const char* move;
  } cases[] = {
      {"4k3/8/8/8/8/8/4K3/r6N w - - 0 1", "h1g3"},    // leaves the rook's rank
      {"4k3/8/8/8/8/8/1b6/1N2K3 w - - 0 1", "b1c3"},  // into the bishop's line
      {"4k3/8/8/8/3n4/8/4P3/4K3 w - - 0 1", "e2e3"},  // off the knight's jump
      {"4k3/8/8/8/q7/8/8/R3K3 w - - 0 1", "a1a4"},    // takes the queen
      {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7b8q"},   // a queen appears
  };
  for (const auto& c : cases) {
    const Board parent = FromFen(c.fen);
    const Move move = FindLegalMove(parent, TextToMove(c.move));
    ASSERT_NE(move, 0u) << c.fen << " " << c.move;
    Board child;
    MakeMoveNoKey(parent, move, child);
    for (const Colour colour : {White, Black}) {
      EXPECT_TRUE(KeptMobilityAgrees(KeepMobility(parent, colour), parent, child, colour))
          << c.fen << " " << c.move << ", colour " << colour;
    }
  }
}

}  // namespace
}  // namespace quendle::test
