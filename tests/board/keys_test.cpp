// Polyglot position keys computed from scratch, and the game history.
#include <gtest/gtest.h>

#include <memory>

#include "board/board.h"
#include "board/fen.h"
#include "board/game.h"
#include "board/keys.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"

namespace quendle::test {
namespace {

// Ties position keys to published values, then tests the history that stores them. Fixed table
// entries and whole-position keys come first; the tests after them can then work out expected keys
// from ZobristKeys itself, by XORing in the entry that a flag, file or piece should add. The
// history tests share a fixture that starts empty, use small made-up keys to count occurrences and
// to reach both ends of the array, and finish with a real game whose board, key and history must
// stay in step.
TEST(ZobristKeys, TellingEntriesAreThePolyglotOnes) {
  struct Entry {
    int index;
    std::uint64_t value;
  };
  const Entry entries[] = {
      {0, 0x9D39247E33776D41ULL},
      {767, 0xD20D8C88C8FFE65FULL},
      {768, 0x31D71DCE64B2C310ULL},
      {769, 0xF165B587DF898190ULL},
      {770, 0xA57E6339DD2CF3A0ULL},
      {771, 0x1EF6E6DBB1961EC9ULL},
      {772, 0x70CC73D90BC26E24ULL},
      {780, 0xF8D626AAAF278509ULL},
  };
  for (const Entry& e : entries) EXPECT_EQ(ZobristKeys[e.index], e.value) << e.index;
}

struct KeyCase {
  const char* fen;
  std::uint64_t key;
};

// The published Polyglot test positions; together they touch every kind of
// key: pieces of both colours, each castling right, the side, en passant
// counted (f6, c3) and not counted (e3, d6), and an en-passant capture.
const KeyCase PolyglotPositions[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0x463B96181691FC9CULL},
    {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", 0x823C9B50FD114196ULL},
    {"rnbqkbnr/ppp1pppp/8/3p4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 2", 0x0756B94461C50FB0ULL},
    {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", 0x662FAFB965DB29D4ULL},
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 0x22A48B5A8E47FF78ULL},
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR b kq - 0 3", 0x652A607CA3F242C1ULL},
    {"rnbq1bnr/ppp1pkpp/8/3pPp2/8/8/PPPPKPPP/RNBQ1BNR w - - 0 4", 0x00FDD303C946BDD9ULL},
    {"rnbqkbnr/p1pppppp/8/8/PpP4P/8/1P1PPPP1/RNBQKBNR b KQkq c3 0 3", 0x3C8123EA7B067637ULL},
    {"rnbqkbnr/p1pppppp/8/8/P6P/R1p5/1P1PPPP1/1NBQKBNR b Kkq - 0 4", 0x5C3F9B829B279560ULL},
};

TEST(ComputeKey, GivesThePolyglotKeysOfThePublishedPositions) {
  for (const KeyCase& c : PolyglotPositions) {
    EXPECT_EQ(ComputeKey(ParseFen(c.fen)), c.key) << c.fen;
  }
}

TEST(ComputeKey, EmptyBoardWithBlackToMoveHasKeyZero) {
  // The zeroed board names en-passant file 0, but without a capturing pawn that file adds nothing.
  // Black to move adds nothing either, since only White's turn has an entry, so the XOR stays at
  // its initial 0.
  EXPECT_EQ(ComputeKey(Board{}), 0u);
  Board board{};
  board.enPassantFile = -1;
  EXPECT_EQ(ComputeKey(board), 0u);
}

TEST(ComputeKey, EachFlagAddsItsOwnEntry) {
  struct FlagCase {
    void (*set)(Board&);
    int entry;
  };
  // The board has no pieces and no other flag, so its key is 0 before the change and must equal
  // the single entry after it.
  const FlagCase cases[] = {
      {[](Board& b) { b.whiteToMove = 1; }, WhiteToMoveKey},
      {[](Board& b) { b.whiteShortCastle = 1; }, WhiteShortCastleKey},
      {[](Board& b) { b.whiteLongCastle = 1; }, WhiteLongCastleKey},
      {[](Board& b) { b.blackShortCastle = 1; }, BlackShortCastleKey},
      {[](Board& b) { b.blackLongCastle = 1; }, BlackLongCastleKey},
  };
  for (const FlagCase& c : cases) {
    Board board{};
    board.enPassantFile = -1;
    c.set(board);
    EXPECT_EQ(ComputeKey(board), ZobristKeys[c.entry]) << c.entry;
  }
}

TEST(ComputeKey, EnPassantFileCountsOnlyWithACapturingPawnBesideIt) {
  // Comparing a position with its twin that lacks the field isolates the file's share of the key,
  // whatever the pieces add.
  struct EnPassantCase {
    const char* fen;    // with an en-passant field
    const char* plain;  // the same position without it
    int countedFile;    // -1: the key equals that of the plain position
  };
  const EnPassantCase cases[] = {
      // Pawns on c5 and e5 can both take on d6: the file key enters once.
      {"4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1", "4k3/8/8/2PpP3/8/8/8/4K3 w - - 0 1", 3},
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 3},
      {"4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", "4k3/8/8/8/3Pp3/8/8/4K3 b - - 0 1", 3},
      // Edge files have one neighbour only; nothing wraps to the far side.
      {"4k3/8/8/pP6/8/8/8/4K3 w - a6 0 1", "4k3/8/8/pP6/8/8/8/4K3 w - - 0 1", 0},
      {"4k3/8/8/p6P/8/8/8/4K3 w - a6 0 1", "4k3/8/8/p6P/8/8/8/4K3 w - - 0 1", -1},
      {"4k3/8/8/P6p/8/8/8/4K3 w - h6 0 1", "4k3/8/8/P6p/8/8/8/4K3 w - - 0 1", -1},
      {"4k3/8/8/6Pp/8/8/8/4K3 w - h6 0 1", "4k3/8/8/6Pp/8/8/8/4K3 w - - 0 1", 7},
      // A pawn beside the file but of the side not to move, or on the wrong rank.
      {"4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", "4k3/8/8/8/4P3/8/8/4K3 b - - 0 1", -1},
      {"4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1", "4k3/8/8/3p4/8/8/8/4K3 w - - 0 1", -1},
      {"4k3/8/2P5/3p4/8/8/8/4K3 w - d6 0 1", "4k3/8/2P5/3p4/8/8/8/4K3 w - - 0 1", -1},
      {"4k3/8/8/2p5/3P4/8/8/4K3 b - d3 0 1", "4k3/8/8/2p5/3P4/8/8/4K3 b - - 0 1", -1},
  };
  for (const EnPassantCase& c : cases) {
    const PositionKey plain = ComputeKey(ParseFen(c.plain));
    // An entry XORed in twice cancels out. With pawns on both c5 and e5, adding file d once per
    // capturing pawn would give the plain key again, which is why that row expects the entry
    // exactly once.
    const PositionKey expected =
        c.countedFile < 0 ? plain : plain ^ ZobristKeys[EnPassantKey + c.countedFile];
    EXPECT_EQ(ComputeKey(ParseFen(c.fen)), expected) << c.fen;
  }
}

TEST(XorPieceKeys, XorsTheEntryOfEverySquareOfTheSet) {
  // An empty set hands the key back unchanged.
  EXPECT_EQ(XorPieceKeys(0, 0x1234, WhiteKingRow), 0x1234u);
  // An entry's index is the start of the piece's row plus the square: the white king's row starts
  // at 704, so h8 is 704 + 63 = 767. The black pawns' row starts at 0.
  EXPECT_EQ(XorPieceKeys(SquareBit(63), 0, WhiteKingRow), ZobristKeys[767]);
  EXPECT_EQ(XorPieceKeys(SquareBit(0) | SquareBit(9), 5, BlackPawnRow),
            5 ^ ZobristKeys[0] ^ ZobristKeys[9]);
  // XORing the same set twice gives the key back.
  const Bitboard set = 0x8100000000000081ULL;
  // XOR undoes itself, so the same call can take pieces out of a key as well as put them in.
  EXPECT_EQ(XorPieceKeys(set, XorPieceKeys(set, 77, WhiteRookRow), WhiteRookRow), 77u);
}

class GameHistoryTest : public ::testing::Test {
 protected:
  // Every test gets a new fixture object, and clearing here makes the count start at 0 without
  // relying on how a Game is initialised.
  void SetUp() override { HistoryClear(History); }
  std::unique_ptr<Game> game_ = std::make_unique<Game>();  // 128 KiB: not on the stack
  // Members are initialised in the order of declaration, so this reference must stay below game_;
  // above it, it would be bound through a pointer not yet set.
  GameHistory& History = game_->history;
};

TEST_F(GameHistoryTest, RepetitionNeedsThreeOccurrences) {
  HistoryPush(History, 1);
  HistoryPush(History, 2);
  HistoryPush(History, 1);
  // Key 1 is stored twice by now. The lookup counts stored entries, so the current position has to
  // be pushed before it is asked about.
  EXPECT_FALSE(IsRepetition(History, 1));
  EXPECT_FALSE(IsRepetition(History, 3));
  HistoryPush(History, 2);
  HistoryPush(History, 1);
  // The history is 1, 2, 1, 2, 1: three of key 1, but still only two of key 2. The occurrences
  // need not be adjacent.
  EXPECT_TRUE(IsRepetition(History, 1));
  EXPECT_FALSE(IsRepetition(History, 2));
}

TEST_F(GameHistoryTest, PoppedEntriesNoLongerCount) {
  HistoryPush(History, 7);
  HistoryPush(History, 7);
  HistoryPush(History, 7);
  HistoryPop(History);
  EXPECT_EQ(History.count, 2);
  // Three 7s would be a repetition; with one popped only two count, whatever the array still holds
  // beyond count.
  EXPECT_FALSE(IsRepetition(History, 7));
}

TEST_F(GameHistoryTest, PopOnEmptyHistoryKeepsItEmpty) {
  // A count of -1 would make the next push write in front of the array; the push below has to land
  // at index 0.
  HistoryPop(History);
  EXPECT_EQ(History.count, 0);
  HistoryPush(History, 9);
  EXPECT_EQ(History.count, 1);
  EXPECT_EQ(History.keys[0], 9u);
}

TEST_F(GameHistoryTest, PushesBeyondTheCapacityAreIgnored) {
  // Keys i + 1 are all different, so the filling itself makes no repetition and the last slot
  // holds GameHistorySize.
  for (int i = 0; i < GameHistorySize; ++i) HistoryPush(History, static_cast<PositionKey>(i + 1));
  EXPECT_EQ(History.count, GameHistorySize);
  // Three pushes, because three stored copies would be reported as a repetition. The check of the
  // last slot also rules out that they overwrote it.
  HistoryPush(History, 0xDEAD);
  HistoryPush(History, 0xDEAD);
  HistoryPush(History, 0xDEAD);
  EXPECT_EQ(History.count, GameHistorySize);
  EXPECT_EQ(History.keys[GameHistorySize - 1], static_cast<PositionKey>(GameHistorySize));
  EXPECT_FALSE(IsRepetition(History, 0xDEAD));
  // An ignored push leaves nothing to pop, so this takes off the last key that was really stored.
  HistoryPop(History);
  EXPECT_EQ(History.count, GameHistorySize - 1);
}

TEST_F(GameHistoryTest, StartingAGameKeepsOnlyTheKeyOfItsBoard) {
  HistoryPush(History, 1);
  HistoryPush(History, 2);
  // The two made-up keys must be gone afterwards, or positions of an earlier game could count
  // towards a repetition in this one.
  StartGame(*game_, ParseFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
  EXPECT_EQ(game_->key, ComputeKey(game_->board));
  EXPECT_EQ(History.count, 1);
  EXPECT_EQ(History.keys[0], game_->key);
}

TEST_F(GameHistoryTest, PlayedMovesExtendTheHistoryWithTheirKeys) {
  // Looking up legal moves relies on the attack tables, so they are filled before the first
  // lookup.
  InitAttackTables();
  StartGame(*game_, StartPosition);
  // The lookup takes the board as it stands, so Black's reply can be looked up only after White's
  // move has been played.
  PlayMove(*game_, FindLegalMove(game_->board, TextToMove("g1f3")));
  PlayMove(*game_, FindLegalMove(game_->board, TextToMove("g8f6")));
  // The start position's key is at index 0, so two moves make three entries and the current key is
  // at index 2.
  EXPECT_EQ(History.count, 3);
  EXPECT_EQ(History.keys[2], game_->key);
  EXPECT_EQ(game_->key, ComputeKey(game_->board));
  // Restarting drops the earlier keys but leaves the current position as the only entry, so it
  // already counts as one occurrence.
  RestartHistory(*game_);
  EXPECT_EQ(History.count, 1);
  EXPECT_EQ(History.keys[0], game_->key);
}

}  // namespace
}  // namespace quendle::test
