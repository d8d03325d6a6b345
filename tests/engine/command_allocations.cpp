// The command path allocates nothing on the heap: every command the
// dispatcher runs, in both protocols, works on its line in place and in
// fixed buffers, so no failed allocation can end the engine in the middle of
// a game. This program counts, with a replaced global operator new, what is
// allocated while the commands run. "bench" is left out: it allocates its
// own game and search state, and says so when it cannot have them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "io/input.h"
#include "io/output.h"
#include "support/counting_new.h"

namespace quendle::test {
namespace {

// What the commands printed, in a buffer of its own: recording must not
// allocate either.
struct Printed {
  char text[1 << 20];
  std::size_t length = 0;
};

Printed Output;

void Record(const char* data, std::size_t size) {
  const std::size_t room = sizeof Output.text - Output.length;
  const std::size_t kept = size < room ? size : room;
  std::memcpy(Output.text + Output.length, data, kept);
  Output.length += kept;
}

// Lines as long as the reader cuts them.
constexpr auto LineLength = static_cast<std::size_t>(MaxLineLength);

std::string LongMoveList() {
  std::string line = "position startpos moves";
  while (line.size() + 20 < LineLength) line += " g1f3 g8f6 f3g1 f6g8";
  return line;
}

const std::string LongUnknown(LineLength, 'x');
const std::string LongMoves = LongMoveList();
const std::string LongSetOption =
    "setoption name " + std::string(LineLength - 30, 'n') + " value 1";
const std::string LongGo = "go " + std::string(LineLength - 20, ' ') + "depth 2";

// Every command of both protocols, with its odd forms: the standard UCI
// commands mean nothing to the default protocol and run through the same
// path there.
const char* const Script[] = {
    "uci",
    "isready",
    "ucinewgame",
    "",
    "   \t  ",
    "position startpos moves e2e4 e7e5 g1f3 b8c6",
    "position startpos moves e2e4 zz",
    "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1 moves e1g1",
    "position fen 8/8 w",
    "position fen 8/8/8/8/8/8/8/K7 w - - 0 1 moves a1a2",
    "position fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1 moves a7a8q",
    "position startpos",
    "go depth 3",
    "go movetime 30",
    "go wtime 300 btime 300 winc 10 binc 10 movestogo 5",
    "go depth 2 movetime 1000",
    "go nodes 3000",
    "go mate 1 depth 3",
    "go depth 2 searchmoves e2e4 d2d4 zz e2e4",
    "go infinite",
    "go depth 2 ponder",
    "printboard",
    "boardscore",
    "boardkey",
    "perft 2",
    "perft",
    "movlist",
    "sortedmoves",
    "help",
    "cls",
    "stop",
    "setoption name Hash value 8",
    "setoption name Hash value 16",
    "setoption name Hash value x",
    "setoption name Clear Hash",
    "setoption name Move Overhead value 20",
    "setoption name Ponder value true",
    "setoption name An Option Nobody Has  value with   several words",
    "setoption",
    "debug on",
    "xyzzy",
    LongUnknown.c_str(),
    LongMoves.c_str(),
    LongSetOption.c_str(),
    LongGo.c_str(),
    "position fen 8/8/8/8/8/8/8/K7 w - - 0 1",
    "perft 1",
    "movlist",
    "go depth 1",
};

// "go infinite" and "go ponder" wait for a "stop" on the input.
bool WaitsForStop(const char* command) {
  return std::strcmp(command, "go infinite") == 0 || std::strstr(command, "ponder") != nullptr;
}

class CommandPath : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    engine_ = new Engine;
    ASSERT_TRUE(InitEngine(*engine_));
    engine_->standardUci = GetParam();
    SetStandardUciInput(GetParam());
    ASSERT_EQ(::pipe(fds_), 0);
    AttachInput(fds_[0]);
    Output.length = 0;
    SetOutputSink(Record);
  }
  void TearDown() override {
    SetOutputSink(nullptr);
    AttachInput(0);
    ::close(fds_[0]);
    ::close(fds_[1]);
    SetStandardUciInput(false);
    ShutdownEngine(*engine_);
    delete engine_;
  }
  Engine* engine_ = nullptr;
  int fds_[2] = {-1, -1};
};

TEST_P(CommandPath, AllocatesNothing) {
  constexpr std::size_t Commands = sizeof Script / sizeof Script[0];
  long allocated[Commands] = {};
  for (std::size_t i = 0; i < Commands; ++i) {
    if (WaitsForStop(Script[i])) {
      ASSERT_EQ(::write(fds_[1], "stop\n", 5), 5);
    }
    StartCountingAllocations();
    DispatchCommand(*engine_, Script[i]);
    allocated[i] = StopCountingAllocations();
  }
  StartCountingAllocations();
  const bool quit = DispatchCommand(*engine_, "quit");
  EXPECT_EQ(StopCountingAllocations(), 0) << "quit";
  EXPECT_TRUE(quit);
  for (std::size_t i = 0; i < Commands; ++i) {
    EXPECT_EQ(allocated[i], 0) << std::string(Script[i]).substr(0, 60);
  }
  // The commands ran: every "go" ended in its bestmove.
  const std::string printed(Output.text, Output.length);
  std::size_t searches = 0;
  for (const char* command : Script) searches += std::strncmp(command, "go ", 3) == 0 ? 1 : 0;
  std::size_t bestMoves = 0;
  for (std::size_t at = printed.find("bestmove "); at != std::string::npos;
       at = printed.find("bestmove ", at + 1)) {
    ++bestMoves;
  }
  EXPECT_EQ(bestMoves, searches);
}

std::string ProtocolName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "StandardUci" : "Default";
}

INSTANTIATE_TEST_SUITE_P(BothProtocols, CommandPath, ::testing::Bool(), ProtocolName);

}  // namespace
}  // namespace quendle::test
