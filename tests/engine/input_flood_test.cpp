// A client that floods the engine with "isready" during a search: the search
// still ends at its movetime, every "isready" is answered afterwards, and the
// engine's memory stays bounded (the input waits in the pipe meanwhile).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "support/engine_process.h"
#include "support/sanitizers.h"

namespace quendle::test {
namespace {

constexpr int MoveTimeMs = 300;
// Room for a loaded machine that holds the engine off the processor a while;
// a search held up by its input overshoots by more.
constexpr int MarginMs = 100;
// More than the engine queues during a search: the rest must wait in the
// pipe. The writer also stops once the search is over.
constexpr std::size_t FloodLimitBytes = std::size_t{64} << 20;
// Little more than the transposition table's 512 MiB and the search's own
// tables: no room for a queue that grows with the flood.
constexpr std::uint64_t TightAddressSpace = 546000ULL * 1024;

struct FloodOutcome {
  std::optional<int> elapsedMs;  // from the engine's "elapsed time" line
  bool bestMove = false;
  long isreadySent = 0;
  long readyokSeen = 0;
  int exitCode = -1;
};

long CountOf(const std::string& text, const std::string& word) {
  long count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
    ++count;
  return count;
}

// Starts a search, floods it with "isready" from a second thread until its
// "bestmove" arrives, then sends "quit" and collects every reply.
FloodOutcome RunFlood(std::uint64_t addressSpaceBytes) {
  EngineSession engine({}, OutputTo::Pipe, addressSpaceBytes);
  FloodOutcome outcome;
  if (!engine.started()) return outcome;
  engine.SendLine("position startpos");
  engine.SendLine("go movetime " + std::to_string(MoveTimeMs));
  std::atomic<bool> searchOver{false};
  std::thread writer([&engine, &searchOver, &outcome] {
    std::string block;
    for (int i = 0; i < 8192; ++i) block += "isready\n";
    for (std::size_t written = 0; written < FloodLimitBytes && !searchOver;
         written += block.size()) {
      if (!engine.Send(block)) return;
      outcome.isreadySent += 8192;
    }
    engine.SendLine("quit");
  });
  const std::optional<std::string> best = engine.WaitForPrefix("bestmove ", 60000);
  searchOver = true;
  const std::optional<std::string> elapsed = engine.WaitForPrefix("elapsed time: ", 1000);
  outcome.exitCode = engine.WaitForExit(120000);  // a hung engine is killed: the writer ends
  writer.join();
  outcome.bestMove = best.has_value();
  if (elapsed) outcome.elapsedMs = std::atoi(elapsed->c_str() + 14);
  outcome.readyokSeen = CountOf(engine.out(), "readyok\r\n");
  return outcome;
}

void ExpectSearchEndedAndEveryIsreadyAnswered(const FloodOutcome& outcome) {
  EXPECT_TRUE(outcome.bestMove);
  ASSERT_TRUE(outcome.elapsedMs.has_value());
  EXPECT_GE(*outcome.elapsedMs, MoveTimeMs);
  EXPECT_LE(*outcome.elapsedMs, MoveTimeMs + MarginMs);
  EXPECT_GT(outcome.isreadySent, 100000);  // a flood, not a trickle
  EXPECT_EQ(outcome.readyokSeen, outcome.isreadySent);
  EXPECT_EQ(outcome.exitCode, 0);
}

TEST(InputFlood, SearchEndsAtItsMoveTimeAndEveryIsreadyIsAnswered) {
  ExpectSearchEndedAndEveryIsreadyAnswered(RunFlood(0));
}

TEST(InputFlood, MemoryStaysBoundedUnderATightAddressSpace) {
  if (AddressSanitized) GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
  ExpectSearchEndedAndEveryIsreadyAnswered(RunFlood(TightAddressSpace));
}

// A search that waits for "stop" cannot read the "stop" behind a flood that
// fills the queue: it ends as at the end of input, and every line still runs.
TEST(InputFlood, SearchUntilStopEndsWhenTheFloodFillsTheQueue) {
  std::string input = "position startpos\ngo infinite\n";
  const std::string line = "setoption name Move Overhead value 10\n";
  while (input.size() < (std::size_t{6} << 20)) input += line;
  input += "isready\nstop\n";
  const EngineRun run = RunEngine(input, {"--strict"});
  EXPECT_EQ(run.exitCode, 0);
  const std::size_t best = run.out.find("bestmove ");
  ASSERT_NE(best, std::string::npos);
  EXPECT_NE(run.out.find("readyok\n", best), std::string::npos);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace quendle::test
