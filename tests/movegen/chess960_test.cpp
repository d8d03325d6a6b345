// Chess960: the FEN reader's castling fields, the castling moves the
// generator gives and the move maker plays, the published perft counts of
// tests/data/perft-chess960.epd and the kept keys of their trees.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "board/board_matchers.h"
#include "board/fen.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "movegen/perft_positions.h"
#include "movegen/perft_tree.h"

namespace quendle::test {
namespace {

class Chess960 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
};

Board Chess960Board(const std::string& fen) {
  Board board;
  EXPECT_EQ(ReadChess960Fen(fen, board), FenStatus::Read) << fen;
  return board;
}

// Every position to depth 4, the first four to depth 5: about a second.
TEST_F(Chess960, PublishedPerftCounts) {
  const std::vector<PerftPosition> positions = LoadPerftPositions("perft-chess960.epd");
  ASSERT_EQ(positions.size(), 22u);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Board board = Chess960Board(positions[i].fen);
    ASSERT_EQ(UnsupportedBoardReason(board), nullptr) << positions[i].fen;
    const int deepest = i < 4 ? 5 : 4;
    for (const PerftCount& count : positions[i].counts) {
      if (count.depth > deepest) break;
      EXPECT_EQ(Perft(board, count.depth), count.nodes)
          << positions[i].fen << " depth " << count.depth;
    }
  }
}

// The kept key against the key from scratch at every node of each depth-3
// tree: castling of every kind, and rights lost to rook moves and captures.
void CheckKeys(const Board& board, PositionKey key, int depth, const std::string& fen,
               int& faults) {
  if (faults > 5) return;
  if (key != ComputeKey(board) || !IsWellFormed(board)) {
    ++faults;
    ADD_FAILURE() << fen << ": kept key differs, or the board is not well formed";
    return;
  }
  if (depth == 0) return;
  const MoveList list = LegalMoves(board);
  for (int i = 0; i < list.count; ++i) {
    Board child = board;
    PositionKey childKey = key;
    MakeMove(child, list.moves[i], childKey);
    CheckKeys(child, childKey, depth - 1, fen, faults);
  }
}

TEST_F(Chess960, KeptKeysEqualComputedKeysInEveryDepthThreeTree) {
  int faults = 0;
  for (const PerftPosition& position : LoadPerftPositions("perft-chess960.epd")) {
    const Board board = Chess960Board(position.fen);
    CheckKeys(board, ComputeKey(board), 3, position.fen, faults);
  }
}

std::string CastlingMoves(const Board& board) {
  const MoveList list = LegalMoves(board);
  std::string texts;
  for (int i = 0; i < list.count; ++i) {
    if (!IsChess960Castling(list.moves[i])) continue;
    char text[8];
    MoveToText(list.moves[i], text);
    texts += texts.empty() ? text : std::string(" ") + text;
  }
  return texts;
}

struct CastlingCase {
  const char* name;
  const char* fen;
  const char* castling;  // the castling moves of the list, in its order
  const char* move;      // played on the board, then compared with `after`
  const char* after;
};

const CastlingCase CastlingCases[] = {
    {"KingStaysRookMoves",
     "4k3/8/8/8/8/8/8/6KR w H - 0 1",
     "g1h1",
     "g1h1",
     "4k3/8/8/8/8/8/8/5RK1 b - - 1 1"},
    // b1 need not be empty: only the squares the two pass count.
    {"RookStaysKingMoves",
     "4k3/8/8/8/8/8/8/1N1RK3 w D - 0 1",
     "e1d1",
     "e1d1",
     "4k3/8/8/8/8/8/8/1NKR4 b - - 1 1"},
    {"KingOnB1RookOnA1",
     "4k3/8/8/8/8/8/8/RK6 w A - 0 1",
     "b1a1",
     "b1a1",
     "4k3/8/8/8/8/8/8/2KR4 b - - 1 1"},
    {"KingOnG1RookOnH1WithALongSide",
     "4k3/8/8/8/8/8/8/R5KR w HA - 0 1",
     "g1h1 g1a1",
     "g1a1",
     "4k3/8/8/8/8/8/8/2KR3R b - - 1 1"},
    {"KingStartsOnTheRooksTarget",
     "4k3/8/8/8/8/8/8/5K1R w H - 0 1",
     "f1h1",
     "f1h1",
     "4k3/8/8/8/8/8/8/5RK1 b - - 1 1"},
    {"CastlingRookBetweenKingAndTarget",
     "4k3/8/8/8/8/8/8/1KR5 w C - 0 1",
     "b1c1",
     "b1c1",
     "4k3/8/8/8/8/8/8/5RK1 b - - 1 1"},
    {"InnerRookCastlesPastTheOuter",
     "4k3/8/8/8/8/8/8/R4RK1 w F - 0 1",
     "g1f1",
     "g1f1",
     "4k3/8/8/8/8/8/8/R1KR4 b - - 1 1"},
    {"OtherRookInTheKingsWay", "4k3/8/8/8/8/8/8/R4RK1 w A - 0 1", "", nullptr, nullptr},
    {"PieceInTheKingsWay", "4k3/8/8/8/8/8/8/1K1N3R w H - 0 1", "", nullptr, nullptr},
    {"AttackedTransitSquare", "4r1k1/8/8/8/8/8/8/1K5R w H - 0 1", "", nullptr, nullptr},
    {"AttackedTarget", "4k3/8/1b6/8/8/8/8/1K5R w H - 0 1", "", nullptr, nullptr},
    // The rook on b1 shields c1 from a1 until it goes to d1.
    {"LiftedRookShieldsNothing", "4k3/8/8/8/8/8/8/rRK5 w B - 0 1", "", nullptr, nullptr},
    {"InCheck", "4k3/8/8/8/8/8/8/r1K4R w H - 0 1", "", nullptr, nullptr},
    // Only the king's squares must be safe; the rook may cross an attacked one.
    {"RookCrossesAnAttackedSquare",
     "4k3/8/8/8/4b3/8/8/R4K2 w A - 0 1",
     "f1a1",
     "f1a1",
     "4k3/8/8/8/4b3/8/8/2KR4 b - - 1 1"},
    {"Black", "rk6/8/8/8/8/8/8/4K3 b a - 0 1", "b8a8", "b8a8", "2kr4/8/8/8/8/8/8/4K3 w - - 1 2"},
    {"RightLostToACaptureOnItsCorner",
     "4k2b/8/8/8/8/8/8/RK6 b A - 0 1",
     "",
     "h8a1",
     "4k3/8/8/8/8/8/8/bK6 w - - 0 2"},
    // The right is bound to the rook on b1, not to the corner.
    {"CaptureOnTheCornerOfAnotherRook",
     "4k2b/8/8/8/8/8/8/RRK5 b B - 0 1",
     "",
     "h8a1",
     "4k3/8/8/8/8/8/8/bRK5 w B - 0 2"},
    {"RightLostToItsRooksMove",
     "4k3/8/8/8/8/8/8/R1K4R w HA - 0 1",
     "c1h1 c1a1",
     "h1h2",
     "4k3/8/8/8/8/8/7R/R1K5 b A - 1 1"},
    {"BothRightsLostToAKingMove",
     "4k3/8/8/8/8/8/8/R1K4R w HA - 0 1",
     "c1h1 c1a1",
     "c1d2",
     "4k3/8/8/8/8/8/3K4/R6R b - - 1 1"},
};

class Chess960Castling : public ::testing::TestWithParam<CastlingCase> {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
};

TEST_P(Chess960Castling, GivesTheMovesAndPlaysThem) {
  const CastlingCase& c = GetParam();
  const Board board = Chess960Board(c.fen);
  EXPECT_EQ(CastlingMoves(board), c.castling) << c.fen;
  if (c.move == nullptr) return;
  const Move move = FindLegalMove(board, TextToMove(c.move));
  ASSERT_NE(move, 0u) << c.move;
  Board played = board;
  PositionKey key = ComputeKey(board);
  MakeMove(played, move, key);
  const Board expected = Chess960Board(c.after);
  EXPECT_TRUE(SameBoard(played, expected)) << c.move;
  EXPECT_EQ(key, ComputeKey(expected)) << c.move;
}

std::string CaseName(const ::testing::TestParamInfo<CastlingCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, Chess960Castling, ::testing::ValuesIn(CastlingCases), CaseName);

TEST_F(Chess960, ShredderFenAndXFenGiveOneBoardAndOneKey) {
  struct Pair {
    const char* shredder;
    const char* xfen;
  };
  const Pair pairs[] = {
      {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 0 1",
       "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 0 1"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w HAha - 0 1",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
      // X-FEN names an inner rook by its file, as Shredder-FEN does.
      {"1r2k1rr/8/8/8/8/8/8/RR2K2R w HBhb - 0 1", "1r2k1rr/8/8/8/8/8/8/RR2K2R w KBkb - 0 1"},
  };
  for (const Pair& pair : pairs) {
    const Board shredder = Chess960Board(pair.shredder);
    const Board xfen = Chess960Board(pair.xfen);
    EXPECT_TRUE(SameBoard(shredder, xfen)) << pair.xfen;
    EXPECT_EQ(ComputeKey(shredder), ComputeKey(xfen)) << pair.xfen;
  }
  // The four rights key as in standard chess.
  EXPECT_EQ(ComputeKey(Chess960Board(pairs[1].shredder)), ComputeKey(StartPosition));
}

// Each letter that names no rook is left out, and only it: the board is the
// one the field without those letters gives.
TEST_F(Chess960, CastlingLettersThatNameNoRookAreDropped) {
  struct Case {
    const char* fen;
    const char* kept;
  };
  const Case cases[] = {
      // a knight on e1
      {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HEhf - 0 1",
       "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w Hhf - 0 1"},
      {"4k3/8/8/8/8/8/8/4K2R w Q - 0 1", "4k3/8/8/8/8/8/8/4K2R w - - 0 1"},    // no rook there
      {"4k3/8/8/8/8/8/4K3/7R w H - 0 1", "4k3/8/8/8/8/8/4K3/7R w - - 0 1"},    // king off its rank
      {"4k3/8/8/8/8/8/8/4K2r w H - 0 1", "4k3/8/8/8/8/8/8/4K2r w - - 0 1"},    // Black's rook
      {"4k3/8/8/8/8/8/8/4K2R w Kkq - 0 1", "4k3/8/8/8/8/8/8/4K2R w K - 0 1"},  // no black rook
      {"4k3/8/8/8/8/8/8/4K2R w E - 0 1", "4k3/8/8/8/8/8/8/4K2R w - - 0 1"},    // the king's file
  };
  for (const Case& c : cases) {
    Board board;
    EXPECT_EQ(ReadChess960Fen(c.fen, board), FenStatus::RightsDropped) << c.fen;
    EXPECT_TRUE(SameBoard(board, Chess960Board(c.kept))) << c.fen;
  }
  Board board;
  EXPECT_EQ(ReadChess960Fen("4k3/8/8", board), FenStatus::TooFewFields);
}

}  // namespace
}  // namespace quendle::test
