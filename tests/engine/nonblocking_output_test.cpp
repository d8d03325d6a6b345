// A client that leaves the engine's standard output non-blocking and stops
// reading for a while: once the pipe is full the engine's writes would block,
// and it must wait for room rather than drop what it had to say. Every reply
// then arrives, whole and in order, once the client reads again.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_process.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

// More replies than a pipe holds (64 KiB), before and after a search.
constexpr std::size_t RepliesBefore = 20001;
constexpr std::size_t RepliesAfter = 11000;
// Close to the 64 KiB a Linux pipe holds: the engine has filled it.
constexpr std::size_t FullPipeBytes = 60000;

std::string Repeated(const std::string& line, std::size_t times) {
  std::string text;
  text.reserve(line.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += line;
  return text;
}

struct Mode {
  const char* name;
  std::vector<std::string> args;
  const char* readyok;       // the reply line as read, its "\r" kept
  bool answersDuringSearch;  // an "isready" during a search is answered at once
};

void PrintTo(const Mode& mode, std::ostream* out) { *out << mode.name; }

std::string ModeName(const ::testing::TestParamInfo<Mode>& info) { return info.param.name; }

class NonBlockingOutput : public ::testing::TestWithParam<Mode> {};

// Sends the whole session from a second thread (the engine stops reading
// while its output is full), waits without reading until the output pipe is
// full, pauses a little longer, then reads everything.
std::vector<std::string> RunWithPausedReader(const Mode& mode) {
  EngineSession engine(mode.args, OutputTo::NonBlockingPipe);
  if (!engine.started()) return {};
  const std::string session = Repeated("isready\n", RepliesBefore) +
                              "position startpos\ngo depth 4\n" +
                              Repeated("isready\n", RepliesAfter) + "go depth 4\nquit\n";
  std::thread writer([&engine, &session] { engine.Send(session); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (engine.UnreadOutputBytes() < FullPipeBytes && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(engine.UnreadOutputBytes(), FullPipeBytes) << "the output pipe never filled";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(engine.WaitForExit(60000), 0);
  writer.join();
  return SplitLines(engine.out());
}

TEST_P(NonBlockingOutput, EveryReplyArrivesInOrderAfterThePause) {
  const Mode& mode = GetParam();
  const std::vector<std::string> lines = RunWithPausedReader(mode);
  ASSERT_GT(lines.size(), RepliesBefore);
  for (std::size_t i = 0; i < RepliesBefore; ++i) ASSERT_EQ(lines[i], mode.readyok) << "line " << i;
  // The readyok replies before the first bestmove, between the two, after.
  std::size_t readyok[3] = {0, 0, 0};
  std::size_t bestMoves = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line == mode.readyok) {
      ++readyok[bestMoves < 2 ? bestMoves : 2];
    } else if (StartsWith(line, "bestmove ")) {
      ++bestMoves;
    } else {
      // Nothing else but the searches' own lines, each whole.
      EXPECT_TRUE(StartsWith(line, "info depth ") || StartsWith(line, "elapsed time: "))
          << "line " << i << ": " << line;
    }
  }
  EXPECT_EQ(bestMoves, 2u);
  EXPECT_EQ(readyok[0] + readyok[1] + readyok[2], RepliesBefore + RepliesAfter);
  if (!mode.answersDuringSearch) {
    EXPECT_EQ(readyok[0], RepliesBefore);
    EXPECT_EQ(readyok[1], RepliesAfter);
  }
  EXPECT_EQ(readyok[2], 0u);
}

// The default answers an "isready" sent during a search after its
// "bestmove"; --strict answers it at once, between the search's lines.
INSTANTIATE_TEST_SUITE_P(Modes, NonBlockingOutput,
                         ::testing::Values(Mode{"Default", {}, "readyok\r", false},
                                           Mode{"Strict", {"--strict"}, "readyok", true}),
                         ModeName);

}  // namespace
}  // namespace quendle::test
