// The Threads option of "--strict" over real pipes: one thread searches as
// the engine always has, and several answer every command a GUI sends
// during and between their searches.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/fen.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"
#include "support/engine_process.h"
#include "support/session_steps.h"
#include "support/text_lines.h"

namespace quendle {
namespace {

using test::EngineRun;
using test::EngineSession;
using test::LinesUntil;
using test::RunEngine;
using test::SendAndWaitFor;
using test::StartsWith;

const std::vector<std::string> Strict = {"--strict"};
// Long enough for a ThreadSanitizer build on a loaded machine.
constexpr int ReplyMs = 120000;

constexpr const char* Middlegame =
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8";

// The lines of a search's output that do not depend on the clock: every
// "info depth" line but currmove, without its time and nps.
std::string WithoutClockWords(std::string line) {
  for (const std::string key : {" time ", " nps "}) {
    const std::size_t at = line.find(key);
    if (at == std::string::npos) continue;
    const std::size_t end = line.find(' ', at + key.size());
    line.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return line;
}

std::vector<std::string> ClockFreeLines(const std::string& out) {
  std::vector<std::string> kept;
  for (const std::string& line : test::SplitLines(out)) {
    if (line.find("currmove") != std::string::npos) continue;
    kept.push_back(WithoutClockWords(line));
  }
  return kept;
}

// The word after `key` in an info line, or "" without one.
std::string WordAfter(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(" " + key + " ");
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size() + 2;
  return line.substr(start, line.find(' ', start) - start);
}

bool IsLegalIn(const char* fen, const std::string& word) {
  InitAttackTables();
  const MoveList moves = LegalMoves(ParseFen(fen));
  for (int i = 0; i < moves.count; ++i) {
    char text[8];
    MoveToText(moves.moves[i], text);
    if (word == text) return true;
  }
  return false;
}

std::string BestMoveOf(const std::string& line) { return WordAfter(" " + line + " ", "bestmove"); }

const std::string Searches =
    "position fen " + std::string(Middlegame) +
    "\ngo depth 9\n"
    "ucinewgame\nposition fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\ngo depth 12\n"
    "ucinewgame\nposition startpos moves e2e4 e7e5 g1f3\ngo nodes 30000\n";

// Threads 1, set or never set, and after threaded searches, is the search
// of one thread: the same lines, node counts included.
TEST(StrictThreads, OneThreadSearchesAsAlways) {
  const EngineRun alone = RunEngine(Searches, Strict);
  const EngineRun set = RunEngine("setoption name Threads value 1\n" + Searches, Strict);
  const EngineRun after = RunEngine(
      "setoption name Threads value 4\nposition startpos\ngo depth 8\nucinewgame\n"
      "setoption name Threads value 1\n" +
          Searches,
      Strict);
  for (const EngineRun* run : {&alone, &set, &after}) EXPECT_EQ(run->exitCode, 0) << run->err;
  const std::vector<std::string> expected = ClockFreeLines(alone.out);
  ASSERT_GE(expected.size(), 10u);
  EXPECT_EQ(ClockFreeLines(set.out), expected);
  const std::vector<std::string> afterLines = ClockFreeLines(after.out);
  const auto threaded =
      std::find_if(afterLines.begin(), afterLines.end(), [](const std::string& line) {
        return StartsWith(line, "bestmove");
      });
  ASSERT_NE(threaded, afterLines.end());
  EXPECT_EQ(std::vector<std::string>(threaded + 1, afterLines.end()), expected);
}

class ThreadedSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine_.started());
    ASSERT_TRUE(SendAndWaitFor(
        engine_, "uci\nsetoption name Threads value 4\nisready\n", "readyok", ReplyMs));
  }
  EngineSession engine_{Strict};
};

TEST_F(ThreadedSession, StopDuringInfiniteAnswersAtOnceWithALegalMove) {
  ASSERT_TRUE(SendAndWaitFor(engine_,
                             "position fen " + std::string(Middlegame) + "\ngo infinite\n",
                             "info depth 6",
                             ReplyMs));
  const auto best = test::StopAndWaitForBestmove(engine_, ReplyMs);
  ASSERT_TRUE(best.has_value());
  EXPECT_TRUE(IsLegalIn(Middlegame, BestMoveOf(*best))) << *best;
  EXPECT_EQ(test::Quit(engine_), 0);
}

TEST_F(ThreadedSession, PonderhitLetsThePonderSearchAnswer) {
  ASSERT_TRUE(SendAndWaitFor(engine_,
                             "position startpos moves e2e4\ngo ponder wtime 3000 btime 3000\n",
                             "info depth 4",
                             ReplyMs));
  const auto best = SendAndWaitFor(engine_, "ponderhit\n", "bestmove", ReplyMs);
  ASSERT_TRUE(best.has_value());
  EXPECT_TRUE(
      IsLegalIn("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", BestMoveOf(*best)))
      << *best;
}

TEST_F(ThreadedSession, MultiPvLinesStartWithDistinctMoves) {
  engine_.Send("setoption name MultiPV value 3\nposition fen " + std::string(Middlegame) +
               "\ngo depth 7\n");
  const std::vector<std::string> lines = LinesUntil(engine_, "bestmove", ReplyMs);
  std::set<std::string> firstMoves;
  for (const std::string& line : lines) {
    if (WordAfter(line, "depth") != "7" || WordAfter(line, "multipv").empty()) continue;
    EXPECT_EQ(WordAfter(line, "multipv"), std::to_string(firstMoves.size() + 1)) << line;
    firstMoves.insert(WordAfter(line, "pv"));
  }
  EXPECT_EQ(firstMoves.size(), 3u);
  ASSERT_TRUE(StartsWith(lines.back(), "bestmove"));
  EXPECT_EQ(BestMoveOf(lines.back()), WordAfter(lines[lines.size() - 4], "pv"));
}

// Every worker's nodes count toward the limit: no line reports more than a
// little past it, and the search ends by itself.
TEST_F(ThreadedSession, GoNodesCountsAllWorkers) {
  constexpr long long Limit = 400000;
  engine_.Send("position fen " + std::string(Middlegame) + "\ngo nodes " + std::to_string(Limit) +
               "\n");
  const std::vector<std::string> lines = LinesUntil(engine_, "bestmove", ReplyMs);
  ASSERT_TRUE(StartsWith(lines.back(), "bestmove")) << lines.back();
  long long most = 0;
  for (const std::string& line : lines) {
    const std::string nodes = WordAfter(line, "nodes");
    if (!nodes.empty()) most = std::max(most, std::stoll(nodes));
  }
  EXPECT_GT(most, 0);
  EXPECT_LE(most, Limit + Limit / 10);
}

// The pool is rebuilt between searches; each search still answers, and
// "ucinewgame", Hash and Clear Hash find the workers idle.
TEST_F(ThreadedSession, ThreadsTableAndGameChangeBetweenSearches) {
  const char* steps[] = {
      "setoption name Threads value 1\n",
      "setoption name Threads value 8\n",
      "ucinewgame\n",
      "setoption name Hash value 16\n",
      "setoption name Threads value 2\n",
      "setoption name Clear Hash\n",
  };
  for (const char* step : steps) {
    engine_.Send(std::string(step) + "position fen " + Middlegame + "\ngo depth 6\n");
    const std::vector<std::string> lines = LinesUntil(engine_, "bestmove", ReplyMs);
    ASSERT_TRUE(StartsWith(lines.back(), "bestmove")) << step;
    EXPECT_TRUE(IsLegalIn(Middlegame, BestMoveOf(lines.back()))) << step << lines.back();
    for (const std::string& line : lines) EXPECT_FALSE(StartsWith(line, "info string")) << line;
  }
  EXPECT_TRUE(SendAndWaitFor(engine_, "isready\n", "readyok", ReplyMs));
  EXPECT_EQ(test::Quit(engine_), 0);
}

// "quit" during a threaded search ends the engine: the helpers are joined.
TEST_F(ThreadedSession, QuitDuringASearchEndsTheEngine) {
  ASSERT_TRUE(SendAndWaitFor(engine_, "position startpos\ngo infinite\n", "info depth 5", ReplyMs));
  EXPECT_EQ(test::Quit(engine_), 0);
}

}  // namespace
}  // namespace quendle
