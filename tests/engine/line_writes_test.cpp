// Every line the engine prints leaves in one write, in both line-end modes,
// so that a client that takes each read as whole lines never sees a line
// without its end ("bestmove d2d4" and, later, "\n").
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "io/input.h"
#include "io/output.h"
#include "support/engine_process.h"

namespace quendle {
namespace {

// The commands whose output a client reads line by line.
const char* const Commands[] = {
    "uci",
    "isready",
    "position startpos moves e2e4",
    "go depth 3",
    "perft 2",
    "printboard",
    "boardscore",
    "boardkey",
    "movlist",
    "sortedmoves",
    "help",
    "position startpos moves e2e5",  // a refused move: an info string
};

std::vector<std::string> Writes;

void Record(const char* data, std::size_t length) { Writes.emplace_back(data, length); }

std::string ModeName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "LineFeedOnly" : "Default";
}

class LineWrites : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(InitEngine(*engine_));
    AttachInput(-1);  // the searches here read no input
    Writes.clear();
    SetOutputSink(Record);
    SetLineFeedOnly(GetParam());
  }
  void TearDown() override {
    SetLineFeedOnly(false);
    SetOutputSink(nullptr);
    AttachInput(0);
    ShutdownEngine(*engine_);
  }
  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
};

TEST_P(LineWrites, EveryWriteEndsAtALineEnd) {
  for (const char* command : Commands) DispatchCommand(*engine_, command);
  ASSERT_GT(Writes.size(), 40U);
  int bestMoves = 0;
  for (const std::string& write : Writes) {
    ASSERT_FALSE(write.empty());
    EXPECT_EQ(write.back(), '\n') << write;
    if (GetParam()) {
      EXPECT_EQ(write.find('\r'), std::string::npos) << write;
    }
    if (write.rfind("bestmove ", 0) == 0) {
      ++bestMoves;
      EXPECT_EQ(write.find('\n'), write.size() - 1) << write;  // the whole line, alone
    }
  }
  EXPECT_EQ(bestMoves, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, LineWrites, ::testing::Bool(), ModeName);

// The same seen from the other end of the pipe: every read the client makes
// ends at a line end.
TEST(LineWritesOverAPipe, EveryReadEndsAtALineEnd) {
  std::string input;
  for (const char* command : Commands) input += std::string(command) + "\n";
  for (const bool lineFeedOnly : {false, true}) {
    const test::EngineRun run = test::RunEngine(
        input, lineFeedOnly ? std::vector<std::string>{"--lf"} : std::vector<std::string>{});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.outReadEnds.empty());
    for (const std::size_t end : run.outReadEnds) {
      EXPECT_EQ(run.out[end - 1], '\n') << "read ending at " << end << " with --lf " << lineFeedOnly
                                        << ": " << run.out.substr(end > 40 ? end - 40 : 0, 40);
    }
  }
}

}  // namespace
}  // namespace quendle
