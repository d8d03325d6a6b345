// The root moves the tables keep, and the scores of tablebase results.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "search/tablebase_root.h"

namespace quendle::test {
namespace {

// Runs root move ranking, the probe decision, the search node probe and the score conversion
// against table files from the test data. Expected values come either from fixed positions with
// known outcomes or from After, which makes one move and probes the child position directly, so
// the ranking is checked against the raw probes. The fixture loads the tables once for its whole
// suite and the tests share them through a static pointer. Tests that need other limits change a
// copy of the settings, and those that need fewer tables use a Tablebases object of their own.
const std::string TableDirectory = std::string(QUENDLE_TEST_DATA) + "/syzygy";

// Blank lines and lines starting with '#' are skipped, and the FEN is the text before the first
// ';'. Without a ';' the whole line is taken, since find then returns npos. A file that cannot be
// opened gives an empty list, which the count at the end of KeptMovesKeepTheRootsValue turns into
// a failure.
std::vector<std::string> KnownFens() {
  std::vector<std::string> fens;
  std::ifstream in(std::string(QUENDLE_TEST_DATA) + "/syzygy-positions.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') fens.push_back(line.substr(0, line.find(';')));
  }
  return fens;
}

// Replaces whatever counter the FEN carries. The cast narrows to eight bits, so the counter must
// lie in 0 to 255.
Board WithCounter(const char* fen, int counter) {
  Board board = ParseFen(fen);
  board.fiftyMoveCounter = static_cast<std::uint8_t>(counter);
  return board;
}

bool Keeps(const RootTablebaseResult& result, const char* text) {
  return FindMoveInList(result.keep, TextToMove(text)) != 0;
}

// The mover's WDL and DTZ after the move, from the probes themselves.
struct AfterMove {
  // On the scale of WdlValue, where 2 is a win for the mover.
  int wdl;
  // Plies counted from before the move: positive when the mover wins, negative when it loses, 0
  // when the move itself zeroes the counter or no DTZ was found.
  int dtz;
};
AfterMove After(const Tablebases& tables, const Board& board, Move move) {
  Board child;
  MakeMoveNoKey(board, move, child);
  // The child is probed from the opponent's side, so the sign is turned to give the mover's value.
  const int wdl = -WdlValue(ProbeWdl(tables, child));
  const TbDtz reply = ProbeDtz(tables, child);
  const bool zeroing = IsCapture(move) || MovingPiece(move) == Pawn;
  if (zeroing || !reply.found) return {wdl, 0};
  // The sign flips to the mover's side and the move itself adds one ply of distance: a reply of -4
  // becomes 5, a reply of 6 becomes -7, and 0 stays 0.
  return {wdl, reply.plies < 0 ? -reply.plies + 1 : reply.plies > 0 ? -reply.plies - 1 : 0};
}

class TablebaseRoot : public ::testing::Test {
 protected:
  // Static, as googletest calls it once before the first test of the suite, so the files are
  // loaded only once. The attack tables come first, ahead of any move generation in the tests.
  static void SetUpTestSuite() {
    InitAttackTables();
    tables = new Tablebases;
    LoadTablebases(*tables, TableDirectory);
  }
  static void TearDownTestSuite() {
    // Clearing needs the object alive, so it comes before the delete.
    ClearTablebases(*tables);
    delete tables;
  }
  static Tablebases* tables;
  // Const, so a test that needs another limit or rule changes its own copy.
  const TablebaseSettings settings{};
};
Tablebases* TablebaseRoot::tables = nullptr;

// White's queen is lost on c2, b3, d3 and d4; every other move wins.
constexpr const char* QueenCanHang = "8/8/8/8/8/2k5/8/3QK3 w - - 0 1";

TEST_F(TablebaseRoot, KeepsTheWinsNearestTheirZeroingMoveAndNoDraw) {
  const Board board = ParseFen(QueenCanHang);
  const MoveList moves = LegalMoves(board);
  const RootTablebaseResult result = RankRootMoves(*tables, board, moves, settings);
  ASSERT_TRUE(result.ranked);
  EXPECT_TRUE(result.byDtz);
  EXPECT_EQ(result.wdl, TbWdl::Win);
  EXPECT_EQ(result.score, TablebaseWinScore);
  // A start value meant to lie above every real distance; if no move won, it would stay and the
  // comparison with the kept moves would fail.
  int nearest = 1000;
  for (int i = 0; i < moves.count; ++i) {
    const AfterMove after = After(*tables, board, moves.moves[i]);
    if (after.wdl == 2) nearest = std::min(nearest, after.dtz);
  }
  ASSERT_GT(result.keep.count, 0);
  // Four moves lose the queen, so moves.count - 4 moves win. Strictly fewer kept moves shows that
  // slower wins were dropped too, not just the draws.
  ASSERT_LT(result.keep.count, moves.count - 4);
  for (int i = 0; i < result.keep.count; ++i) {
    EXPECT_EQ(After(*tables, board, result.keep.moves[i]).dtz, nearest);
  }
  // The queen can also go to d2 beside the black king, but there the king on e1 guards it, so that
  // move is not in this list.
  for (const char* lost : {"d1c2", "d1b3", "d1d3", "d1d4"}) EXPECT_FALSE(Keeps(result, lost));
  EXPECT_GT(result.probes, 0u);
}

// Over the known positions: what the kept moves lead to is the root's own
// value, a win keeps only its moves nearest zeroing and a loss its longest
// resistance.
TEST_F(TablebaseRoot, KeptMovesKeepTheRootsValue) {
  int ranked = 0;
  for (const std::string& fen : KnownFens()) {
    SCOPED_TRACE(fen);
    const Board board = ParseFen(fen);
    const TbWdl root = ProbeWdl(*tables, board);
    const MoveList moves = LegalMoves(board);
    const RootTablebaseResult result = RankRootMoves(*tables, board, moves, settings);
    // Positions that cannot be compared are passed over; the counter below keeps the test from
    // passing with hardly any compared.
    if (root == TbWdl::Unknown || moves.count == 0 || !result.ranked) continue;
    ++ranked;
    ASSERT_GT(result.keep.count, 0);
    EXPECT_EQ(result.wdl, root);
    int longest = 0;
    int nearest = 1000;
    for (int i = 0; i < moves.count; ++i) {
      const AfterMove after = After(*tables, board, moves.moves[i]);
      if (after.wdl != WdlValue(root)) continue;
      // A loser's distances are negative, so the minimum is the longest resistance: of -7 and -12
      // it takes -12.
      longest = std::min(longest, after.dtz);
      // Zeroing moves have distance 0 and are left out here, just as the check below looks only at
      // kept moves with a positive distance.
      if (after.dtz > 0) nearest = std::min(nearest, after.dtz);
    }
    for (int i = 0; i < result.keep.count; ++i) {
      const AfterMove after = After(*tables, board, result.keep.moves[i]);
      EXPECT_EQ(after.wdl, WdlValue(root));
      // Without DTZ ranking only the WDL value is promised, so the distances are not compared.
      if (!result.byDtz) continue;
      if (root == TbWdl::Loss && longest < 0) {
        EXPECT_EQ(after.dtz, longest);
      }
      if (root == TbWdl::Win && after.dtz > 0) {
        EXPECT_EQ(after.dtz, nearest);
      }
    }
  }
  EXPECT_GT(ranked, 300);
}

// Late in the fifty moves the nearest zeroing moves are kept still; when
// none of them zeroes in time, the win is as good as drawn (a cursed win,
// under the rule).
TEST_F(TablebaseRoot, TheFiftyMoveCounterNarrowsTheWins) {
  // The counter does not change which moves are legal, so one list serves all the counters.
  const MoveList moves = LegalMoves(ParseFen(QueenCanHang));
  const RootTablebaseResult fresh =
      RankRootMoves(*tables, WithCounter(QueenCanHang, 0), moves, settings);
  for (const int counter : {80, 84, 86, 90}) {
    SCOPED_TRACE(counter);
    const Board board = WithCounter(QueenCanHang, counter);
    const RootTablebaseResult result = RankRootMoves(*tables, board, moves, settings);
    ASSERT_TRUE(result.ranked);
    int nearest = 1000;
    for (int i = 0; i < fresh.keep.count; ++i) {
      nearest = std::min(nearest, After(*tables, board, fresh.keep.moves[i]).dtz);
    }
    // The distance already includes the root move, so it adds directly to the counter. A distance
    // of 15 would be in time at 84, making 99, but not at 86, making 101.
    const bool inTime = nearest + counter <= 99;
    EXPECT_EQ(result.wdl, inTime ? TbWdl::Win : TbWdl::CursedWin);
    EXPECT_EQ(result.score, inTime ? TablebaseWinScore : 1);
    for (int i = 0; i < result.keep.count; ++i) {
      const Move move = result.keep.moves[i];
      // A higher counter may shorten the list but must not bring in a move that was not kept at
      // counter 0.
      EXPECT_NE(FindMoveInList(fresh.keep, move), 0u);
      EXPECT_EQ(After(*tables, board, move).dtz, nearest);
    }
  }
  TablebaseSettings noRule = settings;
  noRule.rule50 = false;
  // At counter 95 a distance above 4 would miss the limit used above; with the rule off the result
  // must still be a full win.
  const RootTablebaseResult late =
      RankRootMoves(*tables, WithCounter(QueenCanHang, 95), moves, noRule);
  EXPECT_EQ(late.wdl, TbWdl::Win);
  EXPECT_EQ(late.score, TablebaseWinScore);
}

TEST_F(TablebaseRoot, ADrawnEndingKeepsItsDraws) {
  // Rook against rook: Rh2?? hangs White's rook and Kd1?? loses it to a
  // check; every other move holds the draw.
  const char* fen = "8/8/8/8/8/1k6/1r6/4K2R w - - 0 1";
  const Board board = ParseFen(fen);
  const RootTablebaseResult result = RankRootMoves(*tables, board, LegalMoves(board), settings);
  ASSERT_TRUE(result.ranked);
  EXPECT_EQ(result.wdl, TbWdl::Draw);
  EXPECT_EQ(result.score, 0);
  EXPECT_FALSE(Keeps(result, "h1h2"));
  EXPECT_FALSE(Keeps(result, "e1d1"));
  // Together with the two checks above, the exact count shows that no drawing move was dropped.
  // After Kd1 the check on b1 runs along the first rank to the rook on h1.
  EXPECT_EQ(result.keep.count, LegalMoves(board).count - 2);
}

TEST_F(TablebaseRoot, RanksByWdlWithoutTheDtzFiles) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // directory.
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("quendle-wdl-only-" + std::to_string(::getpid()));
  std::filesystem::create_directories(directory);
  std::filesystem::copy_file(TableDirectory + "/KQvK.rtbw",
                             directory / "KQvK.rtbw",
                             std::filesystem::copy_options::overwrite_existing);
  Tablebases wdlOnly;
  LoadTablebases(wdlOnly, directory.string());
  const Board board = ParseFen(QueenCanHang);
  const RootTablebaseResult result = RankRootMoves(wdlOnly, board, LegalMoves(board), settings);
  // The tables are released before their file is deleted, and both steps come before the ASSERT,
  // whose early return would otherwise skip the cleanup.
  ClearTablebases(wdlOnly);
  std::filesystem::remove_all(directory);
  ASSERT_TRUE(result.ranked);
  EXPECT_FALSE(result.byDtz);
  EXPECT_EQ(result.wdl, TbWdl::Win);
  // WDL alone cannot tell a fast win from a slow one, so every move that keeps the queen stays.
  EXPECT_EQ(result.keep.count, LegalMoves(board).count - 4);
}

TEST_F(TablebaseRoot, LeavesEveryMoveWhereTheTablesCannotRank) {
  TablebaseSettings noProbes = settings;
  noProbes.probeLimit = 0;
  const Tablebases none;
  struct Case {
    const char* fen;
    const Tablebases* tables;
    const TablebaseSettings* settings;
  };
  // Each case gives one reason not to rank. The result must then hold as many moves as were passed
  // in, not an empty list.
  const Case cases[] = {
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", tables, &settings},    // castling rights
      {"4k3/8/8/8/8/8/8/RQQ1K3 w - - 0 1", tables, &settings},  // five pieces
      {"4k3/8/8/8/8/8/8/1R2K2b w - - 0 1", tables, &settings},  // no KRvKB table
      {QueenCanHang, &none, &settings},                         // no tables at all
      {QueenCanHang, tables, &noProbes},                        // SyzygyProbeLimit 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const Board board = ParseFen(c.fen);
    const MoveList moves = LegalMoves(board);
    const RootTablebaseResult result = RankRootMoves(*c.tables, board, moves, *c.settings);
    EXPECT_FALSE(result.ranked);
    EXPECT_EQ(result.keep.count, moves.count);
  }
}

TEST_F(TablebaseRoot, ProbesRightAfterZeroingWithinTheLimits) {
  TablebaseSettings deep = settings;
  deep.probeDepth = 6;
  struct Case {
    const char* fen;
    int depthLeft;
    const TablebaseSettings* settings;
    bool probes;
  };
  // The two deep cases at depth 5 and 6 fix the limit as inclusive: with probeDepth 6, depth 6
  // probes and 5 does not. The cases with depth 9 show that depth does not lift the other
  // conditions.
  const Case cases[] = {
      {"8/8/8/8/8/2k5/8/3QK3 w - - 0 1", 1, &settings, true},
      {"8/8/8/8/8/2k5/8/3QK3 w - - 3 1", 1, &settings, false},    // not after a zeroing move
      {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 9, &settings, false},    // castling rights
      {"4k3/8/8/8/8/8/8/RQQ1K3 w - - 0 1", 9, &settings, false},  // beyond the tables
      {"8/8/8/8/8/1k6/1r6/4K2R w - - 0 1",
       5,
       &deep,
       false},  // as many pieces as the tables, too shallow
      {"8/8/8/8/8/1k6/1r6/4K2R w - - 0 1", 6, &deep, true},
      {"8/8/8/8/8/2k5/8/3QK3 w - - 0 1", 1, &deep, true},  // fewer pieces: at any depth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    EXPECT_EQ(ShouldProbe(*tables, *c.settings, ParseFen(c.fen), c.depthLeft), c.probes);
  }
}

TEST_F(TablebaseRoot, ASearchNodeGetsItsScoreAndBound) {
  TablebaseSettings noRule = settings;
  noRule.rule50 = false;
  struct Case {
    const char* fen;
    int depthLeft;
    const TablebaseSettings* settings;
    bool found;
    std::int32_t score;
    TablebaseBound bound;
  };
  // All cases are probed at ply 5, so a win scores 5 below TablebaseWinScore and a loss 5 above
  // its negative. A win is only a lower bound because a mate scores higher still; a loss mirrors
  // this, and a draw is exact.
  const Case cases[] = {
      {QueenCanHang, 3, &settings, true, TablebaseWinScore - 5, TablebaseBound::Lower},
      {"8/8/8/8/8/2k5/8/3QK3 b - - 0 1",
       3,
       &settings,
       true,
       5 - TablebaseWinScore,
       TablebaseBound::Upper},
      {"8/8/8/8/8/1k6/1r6/4K2R w - - 0 1", 3, &settings, true, 0, TablebaseBound::Exact},
      {"8/8/8/8/8/1k6/1r6/4K2R w - - 0 1", 3, &noRule, true, 0, TablebaseBound::Exact},
      {"8/8/8/8/8/2k5/8/3QK3 w - - 7 1", 3, &settings, false, 0, TablebaseBound::Exact},
  };
  std::uint64_t expectedHits = 0;
  // Shared by all the calls, so the hits add up: four of the five cases are found, and the one
  // with counter 7 must not count.
  TablebaseHits hits;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const TablebaseNodeValue value =
        ProbeSearchNode(*tables, *c.settings, ParseFen(c.fen), c.depthLeft, 5, hits);
    expectedHits += c.found ? 1 : 0;
    EXPECT_EQ(value.found, c.found);
    EXPECT_EQ(value.score, c.score);
    EXPECT_EQ(value.bound, c.bound);
  }
  EXPECT_EQ(TablebaseHitCount(hits), expectedHits);
}

TEST(TablebaseScore, WinsAndLossesLieBelowTheMatesAndAboveTheRest) {
  struct Case {
    TbWdl wdl;
    int ply;
    bool rule50;
    std::int32_t score;
  };
  // The ply makes nearer wins score higher and later losses less bad. Cursed wins and blessed
  // losses score 1 and -1 whatever the ply while the rule holds, and count as full wins and losses
  // without it.
  const Case cases[] = {
      {TbWdl::Win, 0, true, TablebaseWinScore},
      {TbWdl::Win, 7, true, TablebaseWinScore - 7},
      {TbWdl::Loss, 7, true, 7 - TablebaseWinScore},
      {TbWdl::CursedWin, 3, true, 1},
      {TbWdl::CursedWin, 3, false, TablebaseWinScore - 3},
      {TbWdl::BlessedLoss, 3, true, -1},
      {TbWdl::BlessedLoss, 3, false, 3 - TablebaseWinScore},
      {TbWdl::Draw, 5, true, 0},
      {TbWdl::Unknown, 5, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TablebaseScore(c.wdl, c.ply, c.rule50), c.score);
  }
  EXPECT_EQ(TablebaseWinScore, MateScore - LongestMate - 1);
  EXPECT_FALSE(IsMateScore(TablebaseScore(TbWdl::Win, 0, true)));
  // Even a loss moved toward zero by 2 * MaxPly must still be recognised, while mates and an
  // ordinary score such as 3000 must not.
  EXPECT_TRUE(IsTablebaseScore(TablebaseScore(TbWdl::Loss, 2 * MaxPly, true)));
  EXPECT_FALSE(IsTablebaseScore(MateScore - 5));
  EXPECT_FALSE(IsTablebaseScore(3000));
}

}  // namespace
}  // namespace quendle::test
