// The "pv" of an "info" line, over real pipes: it is a line that can be
// played from the position, and it ends where the search stopped looking or
// the game ends, however many moves the principal-variation row holds
// beyond that.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/fen.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "support/engine_process.h"

namespace quendle::test {
namespace {

// A game in the middle of a knight's shuffle: e6c5 d6d8 repeats a
// position for the third time, and the row still holds f2f7 after it.
const std::string ShuffleGame =
    "position startpos moves d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 g1f3 e7e6 e2e3 f8d6 f4d6 d8d6 f1d3 "
    "f5d3 d1d3 e8c8 e1c1 d6d7 f3e5 c6e5 d4e5 g8e7 h2h4 e7c6 f2f4 h7h5 d3d2 d5d4 e3d4 d7d4 d2d4 "
    "c6d4 c1b1 f7f6 c3e4 f6e5 f4e5 d8d5 c2c4 d5d8 e4c5 c8b8 d1d3 g7g6 h1f1 a7a6 b2b3 d4f5 c5d7 "
    "b8a8 f1d1 d8c8 g2g3 f5e7 d3f3 h8g8 d1d3 e7c6 d3d2 g6g5 f3f1 g5h4 g3h4 g8g4 d2f2 g4h4 d7c5 "
    "c8e8 f2f7 c6e5 f7c7 h4h2 b1a1 e8b8 c7e7 e5c6 e7f7 c6b4 f7f2 h2f2 f1f2 b8d8 a1b2 b7b6 c5e6 "
    "d8d1 b2a3 a6a5 c4c5 b6c5 e6c5 d1d8 c5e6 d8d6 e6c5 d6d8 c5e6 d8d6";

struct PvCase {
  const char* name;
  std::string setup;
  const char* go;
  const char* line;  // the "info depth N " line whose pv is checked exactly
  const char* pv;    // what follows " pv "
};

const PvCase Cases[] = {
    // The row holds a3b4 after b8c6, which is not legal there.
    {"a move left over from another line",
     "position startpos moves e2e4 e7e5",
     "go depth 4",
     "info depth 4 ",
     "b1c3 g8f6 d2d4 b8c6 "},
    {"a third repetition", ShuffleGame, "go depth 5", "info depth 5 ", "e6c5 d6d8 "},
    // g4h3 brings the counter to 50; the row holds g2h3 after it.
    {"the fifty-move counter reaching 50",
     "position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 48 70",
     "go depth 4",
     "info depth 4 ",
     "f1e1 g4h3 "},
    // d3f5 is the hundredth ply without a capture or a pawn move, where the
    // game ends; the row holds c7b6 after it.
    {"the hundredth ply without a capture or a pawn move",
     "position fen 8/K6k/p7/P4b1p/7P/2B5/4p3/8 b - - 95 109",
     "go depth 6",
     "info depth 6 ",
     "f5d3 a7b7 h7h6 b7c7 d3f5 "},
};

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

// The position a "position" line sets up, with the keys of the game so far.
struct Game {
  Board board{};
  PositionKey key = 0;
  std::vector<PositionKey> keys;
  std::string fault;

  // False (and the fault noted) when the text is no legal move here.
  bool Play(const std::string& text) {
    const Move move = FindLegalMove(board, TextToMove(text.c_str()));
    if (move == 0) {
      fault = "illegal move " + text;
      return false;
    }
    MakeMove(board, move, key);
    keys.push_back(key);
    return true;
  }
  // The draw rules of the search (the third occurrence, the counter at 50)
  // and the game's end at a counter of 100.
  bool IsDraw() const {
    return std::count(keys.begin(), keys.end(), key) >= 3 || board.fiftyMoveCounter == 50 ||
           board.fiftyMoveCounter >= 100;
  }
};

Game GameAfter(const std::string& setup) {
  const std::vector<std::string> words = Words(setup);
  Game game;
  std::size_t next = 2;
  if (words[1] == "startpos") {
    game.board = StartPosition;
  } else {
    std::string fen;
    for (; next < words.size() && words[next] != "moves"; ++next) fen += words[next] + " ";
    game.board = ParseFen(fen.c_str());
  }
  game.key = ComputeKey(game.board);
  game.keys.push_back(game.key);
  if (next < words.size() && words[next] == "moves") ++next;
  for (; next < words.size(); ++next) game.Play(words[next]);
  return game;
}

// Empty when the pv is a legal line that stops at the first draw.
std::string PvFault(Game game, const std::string& pv) {
  const std::vector<std::string> moves = Words(pv);
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (!game.Play(moves[i])) return game.fault;
    if (game.IsDraw() && i + 1 < moves.size()) return "moves after the draw by " + moves[i];
  }
  return "";
}

TEST(InfoLinePv, EndsAtTheFirstIllegalMoveOrDrawOfTheRow) {
  InitAttackTables();
  for (const PvCase& c : Cases) {
    SCOPED_TRACE(c.name);
    const Game game = GameAfter(c.setup);
    ASSERT_EQ(game.fault, "");
    const EngineRun run = RunEngine(c.setup + "\n" + std::string(c.go) + "\n");
    bool checked = false;
    std::istringstream out(run.out);
    std::string line;
    while (std::getline(out, line)) {
      if (line.rfind("info depth ", 0) != 0) continue;
      const std::size_t at = line.find(" pv ");
      ASSERT_NE(at, std::string::npos) << line;
      const std::string pv = line.substr(at + 4);
      EXPECT_EQ(PvFault(game, pv), "") << line;
      if (line.rfind(c.line, 0) == 0) {
        EXPECT_EQ(pv, c.pv) << line;
        checked = true;
      }
    }
    EXPECT_TRUE(checked) << run.out;
  }
}

}  // namespace
}  // namespace quendle::test
