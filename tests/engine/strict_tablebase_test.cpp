// The Syzygy options over a pipe: what setting the path says, and the root
// moves a "go" keeps when the tables know the position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/fen.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "search/tablebase_root.h"
#include "support/engine_process.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

const std::vector<std::string> Strict = {"--strict"};
const std::string TableDirectory = std::string(QUENDLE_TEST_DATA) + "/syzygy";

std::vector<std::string> InfoStrings(const std::string& out) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(out)) {
    if (StartsWith(line, "info string ")) lines.push_back(line);
  }
  return lines;
}

std::string Bestmove(const std::string& out) {
  for (const std::string& line : SplitLines(out)) {
    if (StartsWith(line, "bestmove ")) return line.substr(9, line.find(' ', 9) - 9);
  }
  return "";
}

TEST(StrictTablebases, SettingThePathSaysWhatItFound) {
  const std::string missing = TableDirectory + "/none-here";
  struct Case {
    std::string value;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {TableDirectory,
       {"info string found 32 tablebases: 16 WDL and 16 DTZ files, up to 4 pieces"}},
      {missing + ":" + TableDirectory,
       {"info string directory " + missing + " cannot be read",
        "info string found 32 tablebases: 16 WDL and 16 DTZ files, up to 4 pieces"}},
      {missing,
       {"info string directory " + missing + " cannot be read",
        "info string found 0 tablebases in " + missing}},
      {"<empty>", {"info string found 0 tablebases: SyzygyPath is empty"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const EngineRun run =
        RunEngine("setoption name SyzygyPath value " + c.value + "\nisready\n", Strict);
    EXPECT_EQ(InfoStrings(run.out), c.said);
    EXPECT_EQ(run.exitCode, 0);
  }
}

// Black wins only by Kd2 (the king shepherds the e-pawn); a plain search
// of two plies plays a drawing move here. With the tables the search looks
// at the winning move alone, whether "searchmoves" names others or not.
TEST(StrictTablebases, GoSearchesOnlyTheMovesTheTablesKeep) {
  const EngineRun run = RunEngine("setoption name SyzygyPath value " + TableDirectory +
                                      "\nposition fen 8/8/8/4p3/8/2k3P1/8/5K2 b - - 0 1\n"
                                      "go depth 2\n"
                                      "go depth 2 searchmoves e5e4 c3d2 c3b3\n"
                                      "go depth 2 searchmoves e5e4\nisready\n",
                                  Strict);
  std::vector<std::string> moves;
  for (const std::string& line : SplitLines(run.out)) {
    if (StartsWith(line, "bestmove ")) moves.push_back(line.substr(9, 4));
  }
  // A lone drawing move is still the one searched: the tables keep the best
  // of the moves named.
  EXPECT_EQ(moves, (std::vector<std::string>{"c3d2", "c3d2", "e5e4"}));
}

// Forty-nine moves since the last capture or pawn move: every queen move
// but the hanging ones wins, but only those that reach a capture soonest
// are searched (the rule ends the game first, so the tables call it a
// cursed win).
TEST(StrictTablebases, LateInTheFiftyMovesTheNearestZeroingMoveIsPlayed) {
  InitAttackTables();
  const char* fen = "8/8/8/8/8/2k5/8/3QK3 w - - 98 80";
  Tablebases tables;
  LoadTablebases(tables, TableDirectory);
  const Board board = ParseFen(fen);
  const RootTablebaseResult kept =
      RankRootMoves(tables, board, LegalMoves(board), TablebaseSettings{});
  ClearTablebases(tables);
  ASSERT_TRUE(kept.ranked);
  EXPECT_EQ(kept.wdl, TbWdl::CursedWin);
  ASSERT_LT(kept.keep.count, LegalMoves(board).count - 4);
  const EngineRun run = RunEngine("setoption name SyzygyPath value " + TableDirectory +
                                      "\nposition fen " + fen + "\ngo depth 2\nisready\n",
                                  Strict);
  EXPECT_NE(FindMoveInList(kept.keep, TextToMove(Bestmove(run.out))), 0u) << run.out;
}

// Inside the search the tables score the positions a capture or a pawn
// move reaches: a capture into a won ending scores as a tablebase win (a
// large cp value below the mates), one into a dead draw as 0, and the
// lines count the probes in "tbhits". Without the tables neither.
TEST(StrictTablebases, TheSearchScoresWhatACaptureReachesByTheTables) {
  struct Case {
    const char* fen;
    const char* move;  // the capture
    int least, most;   // the last line's score, in cp
  };
  const Case cases[] = {
      {"8/8/8/3k4/8/8/r7/R3K3 w - - 0 1", "a1a2", 9743 - 64, 9743},  // into KRvK
      {"8/8/8/1k6/8/n7/8/1R2K3 b - - 0 1", "a3b1", 0, 0},            // into KNvK, a dead draw
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const EngineRun run = RunEngine("setoption name SyzygyPath value " + TableDirectory +
                                        "\nposition fen " + c.fen + "\ngo depth 8\nisready\n",
                                    Strict);
    std::string last;
    for (const std::string& line : SplitLines(run.out)) {
      if (StartsWith(line, "info depth ") && line.find(" score ") != std::string::npos) last = line;
    }
    ASSERT_FALSE(last.empty()) << run.out;
    EXPECT_NE(last.find(" tbhits "), std::string::npos) << last;
    const std::size_t at = last.find(" score cp ");
    ASSERT_NE(at, std::string::npos) << last;
    const int score = std::stoi(last.substr(at + 10));
    EXPECT_GE(score, c.least) << last;
    EXPECT_LE(score, c.most) << last;
    EXPECT_EQ(Bestmove(run.out), c.move);
  }
  const EngineRun plain = RunEngine(
      "position fen 8/8/8/3k4/8/8/r7/R3K3 w - - 0 1\ngo depth 8\n"
      "isready\n",
      Strict);
  EXPECT_EQ(plain.out.find(" tbhits "), std::string::npos) << plain.out;
}

}  // namespace
}  // namespace quendle::test
