/*
 * These tests pin the order in which OrderMoves and DisplayMoveScores put a list of moves, and the
 * scores the latter writes beside it. Most run on one fixture position whose six move words cover
 * good captures, a losing capture, counted quiet moves and an uncounted one. The search state and
 * transposition table are shared objects reached through State() and Table(), so the fixture
 * clears them before and after each test. A test then plants what it needs (counts, a
 * principal-variation row, a hash entry) and compares the returned list with an expected one.
 * Planting must come before the ordering call, which reads those tables.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"
#include "board/fen.h"
#include "movegen/attack_tables.h"
#include "search/ordering.h"
#include "search/search_test_support.h"
#include "search/tt.h"

namespace quendle {
namespace {

using test::State;
using test::Table;

// Squares count from a1 = 0 along the ranks, so d4 is 3 * 8 + 3 = 27 and e5 is 36. The from square
// fills bits 0 to 5, the to square starts at bit 6 and the moving piece at bit 26; flags are or-ed
// in unchanged and must not overlap these.
constexpr Move Word(int from, int to, PieceCode piece, Move flags = 0) {
  return static_cast<Move>(from) | (static_cast<Move>(to) << 6) | (static_cast<Move>(piece) << 26) |
         flags;
}
// The victim's code sits at bit 29, just above the moving piece, and goes together with the
// capture flag.
constexpr Move Captures(PieceCode victim) {
  return MoveCapture | (static_cast<Move>(victim) << 29);
}

// White: pawn d4 can take the queen on e5, the queen d1 the pawn on d2, the
// king e1 the rook on f1; the rook a1 has quiet moves up the a-file.
constexpr const char* Fixture = "4k3/8/8/4q3/3P4/8/3p4/R2QKr2 w - - 0 1";
// Here d is the victim's value less the attacker's: 900 - 100 = 800. The king counts as 0 as an
// attacker, which gives d = 500 for its capture of the rook.
constexpr Move PawnTakesQueen = Word(27, 36, Pawn, Captures(Queen));  // d = 800
constexpr Move QueenTakesPawn = Word(3, 11, Queen, Captures(Pawn));   // d = -800
constexpr Move KingTakesRook = Word(4, 5, King, Captures(Rook));      // d = 500
constexpr Move RookRaisedAlpha = Word(0, 8, Rook);                    // alpha-raise count 1
constexpr Move RookCutOff = Word(0, 16, Rook);                        // cut-off count 3
constexpr Move RookQuiet = Word(0, 24, Rook);                         // no counts
// The key is not computed from the position. A hash move is found because the tests store and
// order under this same value.
constexpr PositionKey FixtureKey = 0x0123456789ABCDEFULL;

class MoveOrdering : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }  // the evaluation needs them
  // Allocation comes first because the clearing works on the table. ASSERT_TRUE ends SetUp on
  // failure, and GoogleTest then skips the test body.
  void SetUp() override {
    ASSERT_TRUE(TTAllocate(Table()));
    TTClear(Table());
    ClearOrderingTables(State());
    ClearPrincipalVariation(State());
    board_ = ParseFen(Fixture);
  }
  void TearDown() override {
    TTClear(Table());
    ClearOrderingTables(State());
    ClearPrincipalVariation(State());
  }

  // The indices 0, 8 and 0, 16 are the squares of RookRaisedAlpha and RookCutOff, so these must
  // change together with the two words. The ply is used as it stands, without clamping, so it must
  // be a real row of the tables.
  void SetCounts(int ply) {
    State().alphaRaiseCounts[ply][0][8] = 1;
    State().cutoffCounts[ply][0][16] = 3;
  }

  // The braces zero the count, which the loop relies on as its write position. The moves must fit
  // the array, as no bound is checked.
  static MoveList ListOf(const std::vector<Move>& moves) {
    MoveList list{};
    for (Move m : moves) list.moves[list.count++] = m;
    return list;
  }
  static std::vector<Move> MovesOf(const MoveList& list) {
    return std::vector<Move>(list.moves, list.moves + list.count);
  }

  std::vector<Move> Ordered(int ply, const std::vector<Move>& moves) {
    MoveList list = ListOf(moves);
    OrderMoves(State(), ply, board_, &list, FixtureKey);
    return MovesOf(list);
  }

  Board board_{};
  // This is exactly the reverse of the order expected in the group test, so no move is in its
  // place merely because the input order was kept.
  const std::vector<Move> shuffled_ = {
      RookQuiet, QueenTakesPawn, RookCutOff, RookRaisedAlpha, KingTakesRook, PawnTakesQueen};
};

TEST_F(MoveOrdering, GroupsComeInTheirFixedOrder) {
  SetCounts(2);
  // Good captures by value, alpha raisers, cut-off makers, losing captures, the rest.
  const std::vector<Move> expected = {
      PawnTakesQueen, KingTakesRook, RookRaisedAlpha, RookCutOff, QueenTakesPawn, RookQuiet};
  EXPECT_EQ(Ordered(2, shuffled_), expected);
}

TEST_F(MoveOrdering, PrincipalVariationAndHashMovesLead) {
  SetCounts(0);
  // The recorded words carry no flags: the list's own words are put first.
  State().pvLength[0] = 1;
  State().pv[0] = RookQuiet & MoveIdentityMask;
  TTStore(Table(), FixtureKey, 0, BoundUpper, 1, QueenTakesPawn & MoveIdentityMask);
  // The two leaders are the moves that come last by group, so only the principal-variation row and
  // the hash entry can have lifted them. The upper bound stored with the hash move does not keep
  // it from being used.
  const std::vector<Move> expected = {
      RookQuiet, QueenTakesPawn, PawnTakesQueen, KingTakesRook, RookRaisedAlpha, RookCutOff};
  EXPECT_EQ(Ordered(0, shuffled_), expected);
}

TEST_F(MoveOrdering, HashAndPrincipalVariationTheSameMoveAppearOnce) {
  State().pvLength[0] = 1;
  State().pv[0] = KingTakesRook;
  TTStore(Table(), FixtureKey, 0, BoundExact, 0, KingTakesRook);
  const std::vector<Move> got = Ordered(0, shuffled_);
  // A move placed once for each source would lengthen the list or push out another move; the size
  // and the second place rule out a repeat at the front.
  ASSERT_EQ(got.size(), shuffled_.size());
  EXPECT_EQ(got[0], KingTakesRook);
  EXPECT_EQ(got[1], PawnTakesQueen);
}

TEST_F(MoveOrdering, MovesMissingFromTheListAreNotInserted) {
  // A hash move from another position and a PV move at another ply.
  TTStore(Table(), FixtureKey, 0, BoundLower, 3, Word(60, 61, King));
  State().pvLength[0] = 2;
  State().pv[1] = RookQuiet;
  const std::vector<Move> expected = {PawnTakesQueen, KingTakesRook, QueenTakesPawn, RookQuiet};
  EXPECT_EQ(Ordered(0, {RookQuiet, QueenTakesPawn, KingTakesRook, PawnTakesQueen}), expected);
}

// Row 0 supplies the move for a ply only when its length exceeds that ply. With length 1 the word
// at pv[1] is ignored and the losing capture leads; with length 2 the same word comes first.
TEST_F(MoveOrdering, PrincipalVariationMoveNeedsTheRowToReachThePly) {
  State().pv[1] = RookQuiet;
  State().pvLength[0] = 1;  // row 0 ends before ply 1
  const std::vector<Move> got = Ordered(1, {QueenTakesPawn, RookQuiet});
  EXPECT_EQ(got[0], QueenTakesPawn);
  State().pvLength[0] = 2;
  EXPECT_EQ(Ordered(1, {QueenTakesPawn, RookQuiet})[0], RookQuiet);
}

TEST_F(MoveOrdering, PlyIsClampedIntoTheCountTables) {
  struct Case {
    int countsAt;
    int askedPly;
    bool seen;
  };
  // Counts are found at plies 0 to 12, and a ply outside is moved to the nearer end: 17 reads row
  // 12 and -3 reads row 0. The last two cases show that the neighbouring rows 11 and 1 are not
  // read instead.
  const Case cases[] = {
      {12, 17, true}, {12, 12, true}, {0, -3, true}, {11, 17, false}, {1, -1, false}};
  // This baseline must be taken before the loop plants any counts.
  const std::vector<Move> withoutCounts = Ordered(0, {RookQuiet, RookCutOff, RookRaisedAlpha});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "counts at " << c.countsAt << ", ply " << c.askedPly);
    ClearOrderingTables(State());
    SetCounts(c.countsAt);
    const std::vector<Move> got = Ordered(c.askedPly, {RookQuiet, RookCutOff, RookRaisedAlpha});
    if (c.seen) {
      EXPECT_EQ(got, (std::vector<Move>{RookRaisedAlpha, RookCutOff, RookQuiet}));
    } else {
      EXPECT_EQ(got, withoutCounts);
    }
  }
}

// The display order differs from that of OrderMoves: the losing capture at 4700 stands before the
// cut-off move at 4003. The scores fit 9000 + 800, 9000 + 500, 7000 + 1 raise, 5500 - 800 and 4000
// + 3 cut-offs.
TEST_F(MoveOrdering, DisplayScores) {
  SetCounts(0);
  MoveList list = ListOf(shuffled_);
  std::int32_t scores[MaxMoves];
  DisplayMoveScores(State(), 0, board_, &list, scores);
  ASSERT_EQ(list.count, 6);
  const std::vector<Move> order(list.moves, list.moves + 5);
  const std::vector<Move> expected = {
      PawnTakesQueen, KingTakesRook, RookRaisedAlpha, QueenTakesPawn, RookCutOff};
  EXPECT_EQ(order, expected);
  const std::vector<std::int32_t> top(scores, scores + 5);
  EXPECT_EQ(top, (std::vector<std::int32_t>{9800, 9500, 7001, 4700, 4003}));
  // The uncounted move's place is checked but its score is left open.
  EXPECT_EQ(list.moves[5], RookQuiet);

  // The principal-variation move scores 12000; a hash move is not recognised.
  State().pvLength[0] = 1;
  State().pv[0] = RookQuiet;
  TTStore(Table(), 0, 0, BoundExact, 1, QueenTakesPawn);
  list = ListOf(shuffled_);
  DisplayMoveScores(State(), 0, board_, &list, scores);
  EXPECT_EQ(list.moves[0], RookQuiet);
  EXPECT_EQ(scores[0], 12000);
  // Index 4 is the place its 4700 earns behind 12000, 9800, 9500 and 7001, so the stored entry
  // gave it no lift.
  EXPECT_EQ(list.moves[4], QueenTakesPawn);
}

TEST_F(MoveOrdering, EnPassantIsAnEvenPawnTrade) {
  // d5 takes e6 en passant: the arrival square is empty, the victim a pawn.
  board_ = ParseFen("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1");
  const Move enPassant = Word(35, 44, Pawn, MoveCapture | MoveEnPassant);
  MoveList list = ListOf({Word(4, 12, King), enPassant});
  std::int32_t scores[MaxMoves];
  DisplayMoveScores(State(), 0, board_, &list, scores);
  EXPECT_EQ(list.moves[0], enPassant);
  // Pawn for pawn gives 9000 + 100 - 100, so an even trade scores with the good captures. Reading
  // the empty square e6 for the victim would lose the 100.
  EXPECT_EQ(scores[0], 9000);
}

TEST_F(MoveOrdering, VictimAndAttackerFoundOnTheBoardWhenTheWordLacksThem) {
  // Capture words without captured or moving piece codes (as from move text).
  const Move bareCapture = Word(27, 36, NoPiece, MoveCapture);
  MoveList list = ListOf({bareCapture});
  std::int32_t scores[MaxMoves];
  DisplayMoveScores(State(), 0, board_, &list, scores);
  EXPECT_EQ(scores[0], 9000 + 900 - 100);
}

TEST_F(MoveOrdering, EqualEvaluationsKeepGeneratedOrder) {
  // In the start position a2a3 and b2b3 evaluate alike, as do b1a3 and g1h3.
  board_ = ParseFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const Move a3 = Word(8, 16, Pawn), b3 = Word(9, 17, Pawn);
  const Move na3 = Word(1, 16, Knight), nh3 = Word(6, 23, Knight);
  EXPECT_EQ(Ordered(3, {a3, b3}), (std::vector<Move>{a3, b3}));
  // Both input orders are tried because a tie broken by square number would pass one of them and
  // fail the other.
  EXPECT_EQ(Ordered(3, {b3, a3}), (std::vector<Move>{b3, a3}));
  EXPECT_EQ(Ordered(3, {nh3, na3}), (std::vector<Move>{nh3, na3}));
  MoveList list = ListOf({na3, a3, nh3});
  std::int32_t scores[MaxMoves];
  DisplayMoveScores(State(), 0, board_, &list, scores);
  // The pawn move overtakes the knight move before it, while the two equal knight moves keep their
  // order.
  EXPECT_EQ(MovesOf(list), (std::vector<Move>{a3, na3, nh3}));
}

}  // namespace
}  // namespace quendle
