// Input that arrives while a search runs, over real pipes. "go depth 12" has
// no time limit, so only the input can end it early.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_process.h"

namespace quendle::test {
namespace {

constexpr int ReplyTimeoutMs = 20000;

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The first iteration's line: the search has started and is still going.
bool SearchIsRunning(EngineSession& engine) {
  return engine.WaitForPrefix("info depth 1 ", ReplyTimeoutMs).has_value();
}

TEST(SearchInput, StopInTheSameWriteAsGoEndsTheSearch) {
  EngineSession engine;
  ASSERT_TRUE(engine.Send("position startpos\ngo depth 12\nstop\n"));
  ASSERT_TRUE(engine.WaitForPrefix("bestmove ", ReplyTimeoutMs)) << engine.out();
  ASSERT_TRUE(engine.WaitForPrefix("elapsed time: ", ReplyTimeoutMs));
  ASSERT_TRUE(engine.SendLine("quit"));
  EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(SearchInput, StopInCapitalsSentLaterEndsTheSearch) {
  EngineSession engine;
  ASSERT_TRUE(engine.SendLine("go depth 12"));
  ASSERT_TRUE(SearchIsRunning(engine)) << engine.out();
  ASSERT_TRUE(engine.SendLine("STOP"));
  ASSERT_TRUE(engine.WaitForPrefix("bestmove ", ReplyTimeoutMs)) << engine.out();
  ASSERT_TRUE(engine.SendLine("quit"));
  EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(SearchInput, LinesDuringTheSearchRunAfterItsBestMove) {
  EngineSession engine;
  ASSERT_TRUE(engine.SendLine("go depth 12"));
  ASSERT_TRUE(SearchIsRunning(engine)) << engine.out();
  ASSERT_TRUE(engine.Send("isready\nstop\nuci\n"));
  ASSERT_TRUE(engine.WaitForPrefix("uciok", ReplyTimeoutMs)) << engine.out();
  const std::string& out = engine.out();
  const std::size_t best = out.find("bestmove ");
  const std::size_t ready = out.find("readyok\r\n");
  const std::size_t id = out.find("id name Quendle 1.0 \r\n");
  ASSERT_NE(best, std::string::npos);
  EXPECT_LT(best, ready);  // answered only after the search
  EXPECT_LT(ready, id);    // and in the order sent
  ASSERT_TRUE(engine.SendLine("quit"));
  EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(SearchInput, QuitDuringTheSearchFinishesItsReplyAndEnds) {
  EngineSession engine;
  ASSERT_TRUE(engine.SendLine("go depth 12"));
  ASSERT_TRUE(SearchIsRunning(engine)) << engine.out();
  ASSERT_TRUE(engine.Send("quit\nisready\n"));
  EXPECT_EQ(engine.WaitForExit(ReplyTimeoutMs), 0);
  const std::string& out = engine.out();
  const std::size_t best = out.rfind("bestmove ");
  ASSERT_NE(best, std::string::npos) << out;
  EXPECT_TRUE(best == 0 || out[best - 1] == '\n');
  EXPECT_TRUE(StartsWith(out.substr(out.find('\n', best) + 1), "elapsed time: "));
  EXPECT_EQ(out.find("readyok"), std::string::npos);  // nothing runs after quit
}

TEST(SearchInput, QuitInCapitalsStopsTheSearchButNotTheEngine) {
  EngineSession engine;
  ASSERT_TRUE(engine.SendLine("go depth 12"));
  ASSERT_TRUE(SearchIsRunning(engine)) << engine.out();
  ASSERT_TRUE(engine.SendLine("QUIT"));
  ASSERT_TRUE(engine.WaitForPrefix("bestmove ", ReplyTimeoutMs)) << engine.out();
  ASSERT_TRUE(engine.SendLine("isready"));
  EXPECT_TRUE(engine.WaitForPrefix("readyok", ReplyTimeoutMs));
  ASSERT_TRUE(engine.SendLine("quit"));
  EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(SearchInput, EndOfInputDuringTheSearchStillGivesItsBestMove) {
  const EngineRun run = RunEngine("position startpos\ngo depth 3\n");
  const std::size_t best = run.out.rfind("bestmove ");
  ASSERT_NE(best, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("elapsed time: ", best), std::string::npos);
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
}  // namespace quendle::test
