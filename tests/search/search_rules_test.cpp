/*
 * Checks the small rule functions the search consults about a position or a move: the opening
 * setup, the score adjustment for developing moves, passed pawn pushes, material, and draws. Each
 * test walks a table of cases, sets up a board from FEN and compares one answer per row, with the
 * row's name or FEN in the trace. Moves are packed by hand rather than generated, so nothing
 * checks that they are legal. The draw tests also build a key history whose last entry is the
 * position just reached, and they need the attack tables filled first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"
#include "board/fen.h"
#include "board/keys.h"
#include "movegen/attack_tables.h"
#include "search/search_rules.h"

namespace quendle {
namespace {

// Squares count from a1 = 0 along the ranks, so e2 is 12 and e4 is 28. The start square takes the
// low six bits, the target the next six, and the piece code begins at bit 26: e2e4 gives 12 + 28 *
// 64 = 1804 below the piece. Flags are only OR-ed in, so captures and promotions must bring their
// own bits.
constexpr Move Word(int from, int to, PieceCode piece, Move flags = 0) {
  return static_cast<Move>(from) | (static_cast<Move>(to) << 6) | (static_cast<Move>(piece) << 26) |
         flags;
}

constexpr const char* Start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The question is about the side to move: a white pawn on e4 leaves the answer true with Black to
// move and makes it false with White to move. The home squares must be occupied, but extra pieces
// do no harm, as the third knight on c3 shows. Castling rights count separately from the squares:
// losing one is enough even with king and rook at home.
TEST(DevelopmentFlag, AsksOnlyForTheListedPiecesOnTheirSquares) {
  struct Case {
    const char* name;
    const char* fen;
    bool expected;
  };
  const Case cases[] = {
      {"start position", Start, true},
      {"black in the start position",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
       true},
      {"white has moved its e-pawn",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1",
       false},
      {"white has moved its d-pawn",
       "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - 0 1",
       false},
      {"other pawns are not looked at",
       "rnbqkbnr/pppppppp/8/8/P6P/8/1PPPPPP1/RNBQKBNR w KQkq - 0 1",
       true},
      {"an extra knight elsewhere changes nothing",
       "rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       true},
      {"a knight has left", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1", false},
      {"a bishop has left", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RN1QKBNR w KQkq - 0 1", false},
      {"the queen has left", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1", false},
      {"a rook has left", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN1 w KQkq - 0 1", false},
      {"short castling right lost",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Qkq - 0 1",
       false},
      {"long castling right lost",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kkq - 0 1",
       false},
      {"only the opponent's rights lost",
       "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1",
       true},
      {"black lost a castling right",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQk - 0 1",
       false},
      {"black moved its d-pawn",
       "rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StillInInitialSetup(ParseFen(c.fen)), c.expected);
  }
}

// A double step of the d- or e-pawn earns 130 and a single step 70, for either colour: 12 to 28
// and 52 to 36 are both sixteen squares. The piece code is the same for both sides, so the colour
// is not in the move word.
TEST(DevelopmentAdjustment, KnightMovesLoseAndCentralPawnsGain) {
  const Board white = ParseFen(Start);
  const Board black = ParseFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1");
  struct Case {
    const char* name;
    // A reference, so the two boards above must outlive the table.
    const Board& board;
    Move move;
    int expected;
  };
  const Case cases[] = {
      {"Nf3", white, Word(6, 21, Knight), -160},
      {"Na3", white, Word(1, 16, Knight), -160},
      {"e2e4", white, Word(12, 28, Pawn), 130},
      {"d2d4", white, Word(11, 27, Pawn), 130},
      {"e2e3", white, Word(12, 20, Pawn), 70},
      {"d2d3", white, Word(11, 19, Pawn), 70},
      {"c2c4 is not a d- or e-pawn", white, Word(10, 26, Pawn), 0},
      {"f2f4", white, Word(13, 29, Pawn), 0},
      {"a bishop move", white, Word(5, 12, Bishop), 0},
      {"black e7e5", black, Word(52, 36, Pawn), 130},
      {"black d7d5", black, Word(51, 35, Pawn), 130},
      {"black e7e6", black, Word(52, 44, Pawn), 70},
      {"black Nc6", black, Word(57, 42, Knight), -160},
      {"black c7c5", black, Word(50, 34, Pawn), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DevelopmentAdjustment(c.board, c.move), c.expected);
  }
}

// The rank that counts is the target's, seen from the mover: e5e6 lands on 44, the sixth rank, and
// Black's e4e3 on 20, its mirror image. An enemy pawn ahead on the same or a neighbouring file
// refuses the push; on the h-file the only neighbour is g. The rook row repeats the squares of the
// first row, so only the piece can make it false.
TEST(PassedPawnPush, SixthRankOrBeyondWithNoEnemyPawnAhead) {
  struct Case {
    const char* name;
    const char* fen;
    Move move;
    bool expected;
  };
  const Case cases[] = {
      {"white to the sixth, nothing ahead",
       "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1",
       Word(36, 44, Pawn),
       true},
      {"white to the fifth is too early",
       "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1",
       Word(28, 36, Pawn),
       false},
      {"white to the seventh", "4k3/8/4P3/8/8/8/8/4K3 w - - 0 1", Word(44, 52, Pawn), true},
      {"white promotion push",
       "3k4/4P3/8/8/8/8/8/4K3 w - - 0 1",
       Word(52, 60, Pawn, MovePromotion | (6u << 12)),
       true},
      {"enemy pawn ahead on the same file",
       "4k3/4p3/8/4P3/8/8/8/4K3 w - - 0 1",
       Word(36, 44, Pawn),
       false},
      {"enemy pawn ahead on a neighbouring file",
       "4k3/3p4/8/4P3/8/8/8/4K3 w - - 0 1",
       Word(36, 44, Pawn),
       false},
      {"enemy pawn two files away", "4k3/2p5/8/4P3/8/8/8/4K3 w - - 0 1", Word(36, 44, Pawn), true},
      {"enemy pawn behind does not count",
       "4k3/8/8/4P3/3p4/8/8/4K3 w - - 0 1",
       Word(36, 44, Pawn),
       true},
      {"a capture is not a push",
       "4k3/8/3p4/4P3/8/8/8/4K3 w - - 0 1",
       Word(36, 43, Pawn, MoveCapture | (1u << 29)),
       false},
      {"not a pawn", "4k3/8/8/4R3/8/8/8/4K3 w - - 0 1", Word(36, 44, Rook), false},
      {"edge file looks at one neighbour",
       "4k3/6p1/8/7P/8/8/8/4K3 w - - 0 1",
       Word(39, 47, Pawn),
       false},
      {"black to the third", "4k3/8/8/8/4p3/8/8/4K3 b - - 0 1", Word(28, 20, Pawn), true},
      {"black to the fourth is too early",
       "4k3/8/8/4p3/8/8/8/4K3 b - - 0 1",
       Word(36, 28, Pawn),
       false},
      {"black with a white pawn ahead",
       "4k3/8/8/8/4p3/8/5P2/4K3 b - - 0 1",
       Word(28, 20, Pawn),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsPassedPawnPush(ParseFen(c.fen), c.move), c.expected);
  }
}

// Material adds up both sides, while HasPieces asks about the side to move: a lone knight gives
// 300 in either colour, but a black one with White to move answers false. Pawns alone are no
// pieces; sixteen of them make 1600.
TEST(SearchMaterial, EndgameTestAndPieces) {
  struct Case {
    const char* fen;
    int material;
    bool pieces;
  };
  const Case cases[] = {
      {Start, 7880, true},
      {"4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 1600, false},
      {"4k3/8/8/8/8/8/8/4K1N1 w - - 0 1", 300, true},
      {"4k1n1/8/8/8/8/8/8/4K3 w - - 0 1", 300, false},
      {"3qk3/8/8/8/8/8/8/R2QK2R b - - 0 1", 2800, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const Board board = ParseFen(c.fen);
    EXPECT_EQ(TotalMaterial(board), c.material);
    EXPECT_EQ(HasPieces(board), c.pieces);
  }
  // Of the totals above, 2800 lies over this threshold and 1600 under it.
  EXPECT_EQ(EndgameMaterial, 2600);
}

// A line of keys where the child (the last entry) stands at given earlier
// places; the root is entry `root`, the child's fifty-move count as given.
struct RepetitionCase {
  const char* name;
  // Chooses the rule set: when true, one earlier occurrence after the root is already a draw,
  // otherwise two are needed wherever they stand.
  bool standard;
  std::vector<int> earlier;  // indices holding the child's key
  int root;                  // the root's index
  int counter;               // the child's fifty-move counter
  bool draw;
};

// The mate test of the fifty-move rule generates moves.
class DrawRulesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
};

TEST_F(DrawRulesTest, RepetitionsByProtocol) {
  // The counter limits how far back a repetition counts. With 15 the reach ends at index 20 - 15 =
  // 5, so of {2, 6} only 6 remains and there is no draw, while {5, 8} both count. Index 5 is an
  // odd distance away, so a scan of every second key would miss it.
  constexpr int ChildIndex = 20;
  const RepetitionCase cases[] = {
      {"standard: once after the root", true, {18}, 10, 30, true},
      {"standard: once, the root itself", true, {10}, 10, 30, false},
      {"standard: once before the root", true, {4}, 10, 30, false},
      {"standard: twice before the root", true, {2, 6}, 10, 30, true},
      {"standard: the root and once before it", true, {4, 10}, 10, 30, true},
      {"standard: before the last capture or pawn move", true, {2, 6}, 10, 15, false},
      {"standard: just inside the counter", true, {5, 8}, 10, 15, true},
      {"standard: twice early in the game", true, {0, 2}, 3, 50, true},
      {"default: twice in all is not yet a draw", false, {16}, 10, 30, false},
      {"default: three times, after the root", false, {14, 16}, 10, 30, true},
      {"default: three times, before the root", false, {2, 6}, 10, 30, true},
  };
  constexpr PositionKey Child = 0xC0FFEE;
  for (const RepetitionCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameHistory line{};
    HistoryClear(line);
    // The fillers 1000 to 1019 differ from each other and from Child, so only the entries
    // overwritten next can repeat.
    for (int i = 0; i < ChildIndex; ++i) HistoryPush(line, 1000 + static_cast<PositionKey>(i));
    for (int i : c.earlier) line.keys[i] = Child;
    // Must come after the overwriting, and last, so that the child's own key lands at ChildIndex.
    HistoryPush(line, Child);
    Board child = ParseFen("4k3/8/8/8/8/8/8/R3K3 b - - 0 1");
    // Replaces the FEN's zero. The default rows use 30, away from the draw at 50, so only
    // repetition can decide them; the standard row with 50 is well short of 100.
    child.fiftyMoveCounter = static_cast<std::uint8_t>(c.counter);
    // The second field is one past the root's index, the number of keys up to and including the
    // root.
    EXPECT_EQ(IsDrawAfterMove(DrawRules{c.standard, c.root + 1}, line, child, Child), c.draw);
  }
}

// The standard rule holds from 100 upwards, but a mate on the board comes first: the rook on a8
// mates, so that row is no draw, while a mere check still is. The default rule matches 50 exactly,
// which is why 100 is not a draw there.
TEST_F(DrawRulesTest, FiftyMovesByProtocol) {
  struct Case {
    const char* name;
    const char* fen;
    bool standard;
    bool draw;
  };
  const Case cases[] = {
      {"standard: 99 plies", "4k3/8/8/8/8/8/8/R3K3 b - - 99 1", true, false},
      {"standard: 100 plies", "4k3/8/8/8/8/8/8/R3K3 b - - 100 1", true, true},
      {"standard: past 100", "4k3/8/8/8/8/8/8/R3K3 b - - 120 1", true, true},
      {"standard: 100 plies, in check but not mated",
       "4k3/8/8/8/8/8/8/4R1K1 b - - 100 1",
       true,
       true},
      {"standard: 100 plies, mated", "R3k3/8/4K3/8/8/8/8/8 b - - 100 1", true, false},
      {"standard: 50 plies", "4k3/8/8/8/8/8/8/R3K3 b - - 50 1", true, false},
      {"default: 50 plies", "4k3/8/8/8/8/8/8/R3K3 b - - 50 1", false, true},
      {"default: 100 plies", "4k3/8/8/8/8/8/8/R3K3 b - - 100 1", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Board child = ParseFen(c.fen);
    const PositionKey key = ComputeKey(child);
    GameHistory line{};
    HistoryClear(line);
    // With a single key in the line no repetition can occur, even though the counter reaches back
    // far beyond its start.
    HistoryPush(line, key);
    EXPECT_EQ(IsDrawAfterMove(DrawRules{c.standard, 1}, line, child, key), c.draw);
  }
}

}  // namespace
}  // namespace quendle
