// "boardkey" driven over real pipes: the keys of positions set up by "position".
#include <gtest/gtest.h>

#include <string>

#include "engine/key_lines.h"
#include "support/engine_process.h"

namespace quendle::test {
namespace {

// No position command comes first, so the key belongs to the board the engine starts with; the
// next test gets the same value from an empty move list.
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
  // The later games cover what a key must track besides the pieces: e1e2 and e8f7 give up castling
  // rights, b4c3 takes en passant, and a1a3 gives up one right of White alone.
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
  // The FEN stops after the en passant field, so it is read once without move counters and once
  // with " 0 1". Its e3 must not alter the key, because no black pawn can take there: the game
  // e2e4 gives the same 823c9b50fd114196.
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

}  // namespace
}  // namespace quendle::test
