// Input that arrives while a search runs, over real pipes. "go depth 12" has
// no time limit, so only the input can end it early.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_process.h"
#include "support/session_steps.h"

namespace quendle::test {
namespace {

constexpr int ReplyTimeoutMs = 20000;

// The first iteration's line: the search has started and is still going.
bool SearchIsRunning(EngineSession& engine) {
  return engine.WaitForPrefix("info depth 1 ", ReplyTimeoutMs).has_value();
}

TEST(SearchInput, StopInTheSameWriteAsGoEndsTheSearch) {
  EngineSession engine;
  ASSERT_TRUE(engine.Send("position startpos\ngo depth 12\nstop\n"));
  ASSERT_TRUE(engine.WaitForPrefix("bestmove ", ReplyTimeoutMs)) << engine.out();
  ASSERT_TRUE(engine.WaitForPrefix("elapsed time: ", ReplyTimeoutMs));
  EXPECT_EQ(Quit(engine), 0);
}

TEST(SearchInput, QuitInCapitalsStopsTheSearchButNotTheEngine) {
  EngineSession engine;
  ASSERT_TRUE(engine.SendLine("go depth 12"));
  ASSERT_TRUE(SearchIsRunning(engine)) << engine.out();
  ASSERT_TRUE(SendAndWaitFor(engine, "QUIT\n", "bestmove ", ReplyTimeoutMs)) << engine.out();
  EXPECT_TRUE(SendAndWaitFor(engine, "isready\n", "readyok", ReplyTimeoutMs));
  EXPECT_EQ(Quit(engine), 0);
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
