// The poll in standard UCI ("--strict") on a real pipe: "isready" answered
// at once, "ponderhit" reported, everything else as without the mode; and
// the blocking wait of a search that holds its bestmove.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "io/input.h"

namespace quendle {
namespace {

using Lines = std::vector<std::string>;

// Each test plays both ends of the engine: one pipe feeds the input code and another stands in for
// standard output. The mode is on from the start, and a test that wants it off says so.
class StandardUciPoll : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(in_), 0);
    ASSERT_EQ(::pipe(out_), 0);
    ::fcntl(out_[0], F_SETFL, O_NONBLOCK);
    // Earlier buffered text would otherwise turn up in Printed().
    std::fflush(stdout);
    savedOut_ = ::dup(STDOUT_FILENO);
    ::dup2(out_[1], STDOUT_FILENO);
    AttachInput(in_[0]);
    SetStandardUciInput(true);
  }
  void TearDown() override {
    SetStandardUciInput(false);
    // Input goes back to descriptor 0 before the pipe is closed, so the input code is not left on
    // a closed descriptor.
    AttachInput(0);
    ::dup2(savedOut_, STDOUT_FILENO);
    ::close(savedOut_);
    CloseWriter();
    for (int fd : {in_[0], out_[0], out_[1]}) ::close(fd);
  }
  void Write(const std::string& bytes) {
    ASSERT_EQ(::write(in_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Can run twice, from a test and again from TearDown; the -1 keeps a number from being closed
  // again after the system may have reused it.
  void CloseWriter() {
    if (in_[1] >= 0) ::close(in_[1]);
    in_[1] = -1;
  }
  // What the engine has printed so far; the read end does not wait.
  std::string Printed() {
    std::string bytes;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(out_[0], buffer, sizeof buffer)) > 0)
      bytes.append(buffer, static_cast<std::size_t>(count));
    return bytes;
  }
  // Empties the queue, so a second call sees only newer lines. The buffer is reused, and each line
  // is copied out before the next pop.
  Lines Queued() {
    Lines lines;
    static char buffer[MaxLineLength + 1];
    while (QueuePop(buffer, sizeof buffer)) lines.emplace_back(buffer);
    return lines;
  }
  int in_[2] = {-1, -1};
  int out_[2] = {-1, -1};
  int savedOut_ = -1;
};

TEST_F(StandardUciPoll, IsReadyIsAnsweredAndNotQueued) {
  // The first word decides: "isready now" is answered too, which makes two replies and leaves only
  // "uci".
  Write("isready\nuci\nisready now\n");
  EXPECT_EQ(PollInput(), PolledInput::LinesQueued);
  EXPECT_EQ(Queued(), Lines{"uci"});
  EXPECT_EQ(Printed(), "readyok\r\nreadyok\r\n");
}

TEST_F(StandardUciPoll, OnlyTheExactWordCounts) {
  Write("ISREADY\nisreadyx\n\tisready\nponderhitx\n");
  EXPECT_EQ(PollInput(), PolledInput::LinesQueued);
  EXPECT_EQ(Queued(), (Lines{"ISREADY", "isreadyx", "\tisready", "ponderhitx"}));
}

TEST_F(StandardUciPoll, PonderhitIsReportedAndStopOutweighsIt) {
  Write("ponderhit\n");
  EXPECT_EQ(PollInput(), PolledInput::PonderHit);
  // Both lines are in the pipe before the poll, so one call has to weigh them against each other.
  Write("ponderhit\nstop\n");
  EXPECT_EQ(PollInput(), PolledInput::Stop);
  EXPECT_EQ(Queued(), Lines{});
}

TEST_F(StandardUciPoll, WithoutTheModeBothAreQueued) {
  SetStandardUciInput(false);
  Write("isready\nponderhit\n");
  EXPECT_EQ(PollInput(), PolledInput::LinesQueued);
  EXPECT_EQ(Queued(), (Lines{"isready", "ponderhit"}));
}

TEST_F(StandardUciPoll, AwaitInputTakesOneLineAtATimeAndSeesTheEnd) {
  // The first wait stops after "go depth 1" and leaves "stop" to the second. "quit" has no line
  // end, so it becomes a line only when the writer closes. It is then both reported and queued,
  // while "stop" is only reported.
  Write("go depth 1\nstop\nquit");
  EXPECT_EQ(AwaitInput(), PolledInput::LinesQueued);
  EXPECT_EQ(AwaitInput(), PolledInput::Stop);
  EXPECT_FALSE(InputEnded());
  CloseWriter();
  EXPECT_EQ(AwaitInput(), PolledInput::Quit);  // the last line, without its line end
  EXPECT_TRUE(InputEnded());
  EXPECT_EQ(AwaitInput(), PolledInput::Nothing);
  EXPECT_EQ(Queued(), (Lines{"go depth 1", "quit"}));
}

}  // namespace
}  // namespace quendle
