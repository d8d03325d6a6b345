// "position", "boardkey" and "ucinewgame" driven over real pipes.
#include <gtest/gtest.h>

#include <string>

#include "board/fen.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "support/engine_process.h"

namespace quendle::test {
namespace {

std::string KeyLines(const std::string& hex) {
  return "static  key: " + hex + "\ncurrent key: " + hex + "\n";
}

// The hexadecimal text of the first "static  key" line.
std::string StaticKey(const std::string& out) {
  const std::string label = "static  key: ";
  if (out.rfind(label, 0) != 0) return "";
  return out.substr(label.size(), out.find('\n') - label.size());
}

TEST(BoardKey, RightAfterStartUpShowsTheStartKeyTwice) {
  const EngineRun run = RunEngine("boardkey\n");
  EXPECT_EQ(run.out, KeyLines("463b96181691fc9c"));
  EXPECT_EQ(run.exitCode, 0);
}

TEST(BoardKey, PolyglotKeysOfGamesFromTheStart) {
  struct Game {
    const char* moves;
    const char* key;  // lower case, no leading zeros
  };
  const Game games[] = {
      {"", "463b96181691fc9c"},
      {"e2e4", "823c9b50fd114196"},
      {"e2e4 d7d5", "756b94461c50fb0"},
      {"e2e4 d7d5 e4e5", "662fafb965db29d4"},
      {"e2e4 d7d5 e4e5 f7f5", "22a48b5a8e47ff78"},
      {"e2e4 d7d5 e4e5 f7f5 e1e2", "652a607ca3f242c1"},
      {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", "fdd303c946bdd9"},
      {"a2a4 b7b5 h2h4 b5b4 c2c4", "3c8123ea7b067637"},
      {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3", "5c3f9b829b279560"},
  };
  std::string input;
  std::string expected;
  for (const Game& g : games) {
    input += std::string("position startpos moves ") + g.moves + "\nboardkey\n";
    expected += KeyLines(g.key);
  }
  const EngineRun run = RunEngine(input);
  EXPECT_EQ(run.out, expected);
}

TEST(BoardKey, FenPositionsGiveTheSameKeysAsTheGames) {
  const std::string afterE2E4Fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";
  const EngineRun fromFen = RunEngine(
      "position fen rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3\nboardkey\n"
      "position fen " +
      afterE2E4Fen +
      "\nboardkey\n"
      "position fen " +
      afterE2E4Fen + " 0 1 moves g8f6\nboardkey\n");
  const EngineRun fromGame = RunEngine("position startpos moves e2e4 g8f6\nboardkey\n");
  EXPECT_EQ(fromFen.out,
            KeyLines("22a48b5a8e47ff78") + KeyLines("823c9b50fd114196") + fromGame.out);
  // Both ways of reaching it agree on one key, incrementally and from scratch.
  EXPECT_EQ(fromGame.out, KeyLines(StaticKey(fromGame.out)));
}

TEST(UciNewGame, KeepsTheBoardAndPrintsNothing) {
  const EngineRun run =
      RunEngine("position startpos moves e2e4\nucinewgame\nboardkey\nucinewgame\nquit\n");
  EXPECT_EQ(run.out, KeyLines("823c9b50fd114196"));
  EXPECT_EQ(run.exitCode, 0);
}

TEST(PositionOverPipe, RefusedMovesAreNamedOnAnInfoLine) {
  const EngineRun run = RunEngine(
      "position startpos moves e2e4 e2e4 d7d5\nboardkey\n"
      "position startpos moves zz\nboardkey\n"
      "position startpos moves e2e4 e7e5 e1g1\n");
  EXPECT_EQ(
      run.out,
      "info string move e2e4 refused: not a legal move here\n" + KeyLines("823c9b50fd114196") +
          "info string move zz refused: not a legal move here\n" + KeyLines("463b96181691fc9c") +
          "info string move e1g1 refused: not a legal move here\n");
}

TEST(PositionOverPipe, ShortFenIsReportedAndLeavesTheEmptyBoard) {
  const EngineRun run = RunEngine(
      "position fen 4k3/8/8/8/8/8/8/4K3 w -\nboardkey\nposition fen\nboardkey\n"
      "position fen 8/8 w moves e2e4\nboardkey\n");
  const std::string notUnderstood =
      "info string fen not understood: fewer than four fields, empty board set up\n";
  EXPECT_EQ(run.out,
            notUnderstood + KeyLines("0") + notUnderstood + KeyLines("0") + notUnderstood +
                "info string move e2e4 refused: " + UnsupportedBoardReason(Board{}) + "\n" +
                KeyLines("0"));
}

TEST(PositionOverPipe, UnsupportedBoardIsReportedAndGetsNoMoves) {
  const char* fens[] = {
      "8/8/8/8/8/8/4P3/8 w - - 0 1",
      "4k3/8/8/8/8/8/4P3/3KK3 w - - 0 1",
      "4k3/8/8/8/8/8/8/P3K3 w - - 0 1",
      "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1",
  };
  InitAttackTables();  // the check test of this process needs them
  for (const char* fen : fens) {
    const char* reason = UnsupportedBoardReason(ParseFen(fen));
    ASSERT_NE(reason, nullptr) << fen;
    const std::string unsupported = std::string("info string position not supported: ") + reason;
    const EngineRun run = RunEngine(std::string("position fen ") + fen + "\nboardkey\n" +
                                    "position fen " + fen + " moves e2e3 e7e6\nboardkey\n");
    const std::string key = StaticKey(run.out.substr(run.out.find("static")));
    EXPECT_EQ(run.out,
              unsupported + "\n" + KeyLines(key) + unsupported + "\n" +
                  "info string move e2e3 refused: " + reason + "\n" + KeyLines(key))
        << fen;
  }
}

TEST(PositionOverPipe, WellFormedPositionsPrintNothing) {
  const EngineRun run = RunEngine(
      "position startpos\nposition startpos moves e2e4 e7e5 g1f3\n"
      "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1e2\n"
      "position fen 4k3/8/8/8/8/8/8/4K3 w - -\n"
      "position startpos moves\n");
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace quendle::test
