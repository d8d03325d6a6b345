// The reader on real descriptors: pipes as a GUI gives them, a regular file
// and /dev/null as a shell redirection gives them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "io/input.h"

namespace quendle {
namespace {

// Feeds bytes to the process-wide input reader through a descriptor and compares the lines that
// come out with those expected. Lines leave by two routes: ReadCommandLine hands them over one at
// a time as the command loop would, and PollInput looks ahead as a search does, swallowing a
// "stop" and moving other lines to a queue that ReadCommandLine empties first. The reader's state
// lives outside the fixtures, so they attach a descriptor before use and go back to descriptor 0
// afterwards. The expected lengths follow from a limit of 16383 characters to a line.
std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

// A pipe attached to the reader, written by the test.
class ReaderOnPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(fds_), 0);
    AttachInput(fds_[0]);
  }
  void TearDown() override {
    CloseWriter();
    ::close(fds_[0]);
    AttachInput(0);
  }
  void Write(const std::string& bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void CloseWriter() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    fds_[1] = -1;
  }
  // Every line the command loop would get until the end of input.
  std::vector<std::string> ReadAll() {
    CloseWriter();
    std::vector<std::string> lines;
    static char buffer[MaxLineLength + 1];
    while (ReadCommandLine(buffer, sizeof buffer)) lines.emplace_back(buffer);
    return lines;
  }
  // A search polls again and again, each poll reading at most once: the
  // weightiest thing the polls saw.
  static PolledInput PollTimes(int times) {
    PolledInput seen = PolledInput::Nothing;
    for (int i = 0; i < times; ++i) {
      const PolledInput now = PollInput();
      if (now > seen) seen = now;
    }
    return seen;
  }
  std::vector<std::string> PopQueue() {
    std::vector<std::string> lines;
    static char buffer[MaxLineLength + 1];
    while (QueuePop(buffer, sizeof buffer)) lines.emplace_back(buffer);
    return lines;
  }
  int fds_[2] = {-1, -1};
};

using Lines = std::vector<std::string>;

// ---- Line cutting, as the command loop sees it ----

struct CutCase {
  const char* name;
  std::string input;
  Lines expected;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class LineCutting : public ReaderOnPipe, public ::testing::WithParamInterface<CutCase> {};

TEST_P(LineCutting, CommandLoopGetsTheseLines) {
  Write(GetParam().input);
  EXPECT_EQ(ReadAll(), GetParam().expected);
}

// The long cases show that an overlong line is split, not cut off: 40000 characters come back as
// 16383 + 16383 + 7234. With 16382 characters before a CRLF, the line end straddles the limit and
// must still add no empty line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineCutting,
    ::testing::Values(
        CutCase{"lf", "uci\nisready\n", {"uci", "isready"}},
        CutCase{"crlf", "uci\r\nisready\r\n", {"uci", "isready"}},
        CutCase{"lone_cr_ends_a_line", "uci\risready\r", {"uci", "isready"}},
        CutCase{"empty_lines_vanish", "\n\r\n\r\r\nuci\n\n\n", {"uci"}},
        CutCase{"nothing_at_all", "", {}},
        CutCase{"blanks_are_kept", "  go depth 3  \n\t\n", {"  go depth 3  ", "\t"}},
        CutCase{"last_line_without_end", "uci\nisready", {"uci", "isready"}},
        CutCase{"exactly_max_length", Repeat('a', 16383) + "\nuci\n", {Repeat('a', 16383), "uci"}},
        CutCase{"one_over_max_length", Repeat('a', 16384) + "\n", {Repeat('a', 16383), "a"}},
        CutCase{
            "max_length_then_crlf", Repeat('a', 16382) + "\r\nuci\n", {Repeat('a', 16382), "uci"}},
        CutCase{"long_line_in_pieces",
                Repeat('b', 40000),
                {Repeat('b', 16383), Repeat('b', 16383), Repeat('b', 7234)}}));

TEST_F(ReaderOnPipe, LinesAcrossManyReadsKeepTheirOrder) {
  // More than one read's worth of lines, with ends split across reads.
  Lines expected;
  std::string input;
  for (int i = 0; i < 3000; ++i) {
    expected.push_back("setoption name n" + std::to_string(i));
    input += expected.back() + "\r\n";
  }
  Write(input.substr(0, 30001));
  static char buffer[MaxLineLength + 1];
  ASSERT_TRUE(ReadCommandLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "setoption name n0");
  Write(input.substr(30001));
  Lines got = ReadAll();
  got.insert(got.begin(), buffer);
  EXPECT_EQ(got, expected);
}

TEST_F(ReaderOnPipe, SmallBufferGetsTheStartOfTheLine) {
  Write("isready\nuci\n");
  char small[4];
  ASSERT_TRUE(ReadCommandLine(small, sizeof small));
  EXPECT_STREQ(small, "isr");
  // A buffer of one byte has room for the terminator only. The refusal must not use up a line,
  // since "uci" is still expected next; the "eady" cut from the first line is gone.
  EXPECT_FALSE(ReadCommandLine(small, 1));
  EXPECT_EQ(ReadAll(), Lines{"uci"});
}

// ---- The command queue ----

TEST_F(ReaderOnPipe, QueueRefusesOnlyNullAndEmptyLines) {
  EXPECT_FALSE(QueuePush(nullptr));
  EXPECT_FALSE(QueuePush(""));
  // Nothing is popped in between, so the queue has to hold all thousand lines at once.
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(QueuePush(("line " + std::to_string(i)).c_str())) << i;
  }
  const Lines popped = PopQueue();
  ASSERT_EQ(popped.size(), 1000U);
  EXPECT_EQ(popped.front(), "line 0");
  EXPECT_EQ(popped[64], "line 64");
  EXPECT_EQ(popped.back(), "line 999");
}

TEST_F(ReaderOnPipe, QueueIsBoundedAndKeepsLinesWhole) {
  // Full: a few megabytes of long lines, then no more.
  const std::string longLine = Repeat('f', 10000);
  std::size_t pushed = 0;
  while (QueuePush(longLine.c_str())) ++pushed;
  EXPECT_GT(pushed, 64U);             // megabytes of lines fit
  EXPECT_LT(pushed, 1024U);           // but not without bound
  EXPECT_TRUE(QueuePush("isready"));  // a short line still fits
  const Lines queued = PopQueue();
  ASSERT_EQ(queued.size(), pushed + 1);
  EXPECT_EQ(queued.front(), longLine);
  EXPECT_EQ(queued.back(), "isready");
  // Lines that run across the end of the ring come back whole, in order.
  for (int i = 0; i < 1000; ++i) {
    const std::string line = std::to_string(i) + Repeat('w', 9000) + std::to_string(i);
    ASSERT_TRUE(QueuePush(line.c_str())) << i;
    ASSERT_EQ(PopQueue(), Lines{line}) << i;
  }
}

TEST_F(ReaderOnPipe, QueuePopRefusesBadBuffersAndTruncates) {
  char buffer[8] = "unused";
  EXPECT_FALSE(QueuePop(buffer, sizeof buffer));  // empty
  ASSERT_TRUE(QueuePush("position startpos"));
  // Both refusals leave the line in the queue, and the next pop with a usable buffer still gets
  // it: seven characters and the terminator in eight bytes.
  EXPECT_FALSE(QueuePop(nullptr, 8));
  EXPECT_FALSE(QueuePop(buffer, 1));
  EXPECT_TRUE(QueuePop(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "positio");
  EXPECT_FALSE(QueuePop(buffer, sizeof buffer));  // the rest of a truncated line is not kept
}

// Unlike the reader, which splits a long line, the queue accepts the push and drops the 3617
// characters beyond the limit.
TEST_F(ReaderOnPipe, QueueKeepsAtMostMaxLengthCharacters) {
  const std::string line = Repeat('q', 20000);
  ASSERT_TRUE(QueuePush(line.c_str()));
  EXPECT_EQ(PopQueue(), Lines{Repeat('q', 16383)});
}

// Queued lines normally left the descriptor earlier than anything still unread, so serving them
// first keeps the order in which they were typed.
TEST_F(ReaderOnPipe, QueuedLinesComeBeforeUnreadInput) {
  Write("isready\n");
  QueuePush("uci");
  EXPECT_EQ(ReadAll(), (Lines{"uci", "isready"}));
}

// ---- The poll ----

struct PollCase {
  const char* name;
  std::string input;
  PolledInput seen;
  Lines queued;
};

void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name; }

class PollLines : public ReaderOnPipe, public ::testing::WithParamInterface<PollCase> {};

TEST_P(PollLines, StopsAndQueuesAsTyped) {
  Write(GetParam().input);
  EXPECT_EQ(PollTimes(3), GetParam().seen);
  EXPECT_EQ(PopQueue(), GetParam().queued);
}

// The poll drops lines of blanks and tabs, whereas ReadCommandLine hands them over. Case is
// ignored in recognising the two words, but queued lines keep their spelling.
INSTANTIATE_TEST_SUITE_P(
    Cases, PollLines,
    ::testing::Values(
        PollCase{"stop", "stop\n", PolledInput::Stop, {}},
        PollCase{"stop_capitals", "STOP\n", PolledInput::Stop, {}},
        PollCase{"stop_mixed_case_with_words", "sToP now please\r\n", PolledInput::Stop, {}},
        PollCase{"stop_after_blanks_and_tabs", " \t stop\t\n", PolledInput::Stop, {}},
        PollCase{"quit_is_queued", "quit\n", PolledInput::Quit, {"quit"}},
        PollCase{"quit_queued_as_typed", "QUIT\n", PolledInput::Quit, {"QUIT"}},
        PollCase{"quit_with_words", "Quit now\n", PolledInput::Quit, {"Quit now"}},
        PollCase{"other_lines_in_order",
                 "isready\nposition startpos\ngo depth 3\n",
                 PolledInput::LinesQueued,
                 {"isready", "position startpos", "go depth 3"}},
        PollCase{"stop_must_be_the_whole_word",
                 "stopp\nstop2\nunstop\n",
                 PolledInput::LinesQueued,
                 {"stopp", "stop2", "unstop"}},
        PollCase{
            "stop_not_first_is_just_a_line", "go stop\n", PolledInput::LinesQueued, {"go stop"}},
        PollCase{
            "quit_must_be_the_whole_word", "quitting\n", PolledInput::LinesQueued, {"quitting"}},
        PollCase{"empty_and_blank_lines_vanish", "\r\n\n\r \t \n", PolledInput::Nothing, {}},
        PollCase{"lines_before_stop_are_queued", "isready\nSTOP\n", PolledInput::Stop, {"isready"}},
        PollCase{"long_line_in_pieces",
                 Repeat('x', 20000) + "\nstop\n",
                 PolledInput::Stop,
                 {Repeat('x', 16383), Repeat('x', 3617)}}));

TEST_F(ReaderOnPipe, PollWithNothingWaitingReturnsAtOnce) {
  // The writer is still open and the pipe empty, so a poll that made a blocking read would hang
  // here.
  EXPECT_EQ(PollInput(), PolledInput::Nothing);
  EXPECT_EQ(PopQueue(), Lines{});
  Write("stop\n");
  EXPECT_EQ(PollInput(), PolledInput::Stop);
}

TEST_F(ReaderOnPipe, LinesAfterStopInTheSameWriteAreKept) {
  Write("isready\nstop\nposition startpos\ngo depth 2\n");
  // The poll ends at the "stop" with "isready" queued; the two lines behind it are left for the
  // next poll, which queues them after it.
  EXPECT_EQ(PollInput(), PolledInput::Stop);
  EXPECT_EQ(PollInput(), PolledInput::LinesQueued);  // the search may poll again while it unwinds
  EXPECT_EQ(ReadAll(), (Lines{"isready", "position startpos", "go depth 2"}));
}

TEST_F(ReaderOnPipe, MoreThan64LinesAreAllKept) {
  Lines expected;
  std::string input;
  for (int i = 0; i < 1500; ++i) {
    expected.push_back("setoption name Line value " + std::to_string(i));
    input += expected.back() + "\n";
  }
  ASSERT_LT(input.size(), 65536U);  // fits in the pipe without a reader
  Write(input);
  EXPECT_EQ(PollTimes(4), PolledInput::LinesQueued);
  EXPECT_EQ(ReadAll(), expected);
}

TEST_F(ReaderOnPipe, OnePollReadsAtMostOnce) {
  // A flood must not hold the search in one poll: each poll takes one read
  // and leaves the rest in the pipe for the next.
  const Lines expected(5000, "isready");
  std::string input;
  for (const std::string& line : expected) input += line + "\n";
  ASSERT_LT(input.size(), 65536U);
  Write(input);
  EXPECT_EQ(PollInput(), PolledInput::LinesQueued);
  Lines got = PopQueue();
  EXPECT_GT(got.size(), 0U);
  EXPECT_LT(got.size(), expected.size());
  EXPECT_EQ(PollTimes(4), PolledInput::LinesQueued);
  const Lines rest = ReadAll();
  got.insert(got.end(), rest.begin(), rest.end());
  EXPECT_EQ(got, expected);
}

TEST_F(ReaderOnPipe, FullQueueLeavesTheInputInThePipe) {
  const std::string longest = Repeat('f', MaxLineLength);
  std::size_t pushed = 0;
  while (QueuePush(longest.c_str())) ++pushed;
  Write("isready\nstop\nuci\n");
  EXPECT_EQ(PollTimes(3), PolledInput::Nothing);  // behind the full queue: not read yet
  EXPECT_TRUE(InputQueueFull());
  EXPECT_EQ(AwaitInput(), PolledInput::Nothing);  // at once: it may not read either
  static char buffer[MaxLineLength + 1];
  ASSERT_TRUE(QueuePop(buffer, sizeof buffer));  // room for lines again
  ASSERT_TRUE(QueuePop(buffer, sizeof buffer));
  EXPECT_FALSE(InputQueueFull());
  EXPECT_EQ(PollInput(), PolledInput::Stop);
  Lines expected(pushed - 2, longest);
  expected.insert(expected.end(), {"isready", "uci"});
  EXPECT_EQ(ReadAll(), expected);
}

// A lone CR completes "isready" at once. The LF that arrives later belongs to the same line end
// and must not count as another, while "st" waits for its remaining letters.
TEST_F(ReaderOnPipe, PartialLineIsCompletedByALaterPoll) {
  Write("is");
  EXPECT_EQ(PollInput(), PolledInput::Nothing);
  Write("ready\r");
  EXPECT_EQ(PollInput(), PolledInput::LinesQueued);
  Write("\nst");
  EXPECT_EQ(PollInput(), PolledInput::Nothing);
  Write("op\n");
  EXPECT_EQ(PollInput(), PolledInput::Stop);
  EXPECT_EQ(PopQueue(), Lines{"isready"});
}

TEST_F(ReaderOnPipe, StopInTheSameReadAsGoIsSeenByTheFirstPoll) {
  Write("position startpos\ngo depth 20\nstop\nisready\n");
  static char buffer[MaxLineLength + 1];
  ASSERT_TRUE(ReadCommandLine(buffer, sizeof buffer));
  ASSERT_TRUE(ReadCommandLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "go depth 20");
  // No new bytes: the "stop" is already in the reader's buffer.
  EXPECT_EQ(PollInput(), PolledInput::Stop);
  // The poll has consumed the "stop", so it does not turn up again as a command.
  EXPECT_EQ(ReadAll(), Lines{"isready"});
}

TEST_F(ReaderOnPipe, EndOfInputDuringASearchDoesNotStopIt) {
  Write("isready\nucinewgame");
  CloseWriter();
  EXPECT_EQ(PollTimes(2), PolledInput::LinesQueued);  // the bytes, then the end of input
  EXPECT_EQ(PollInput(), PolledInput::Nothing);
  EXPECT_EQ(ReadAll(), (Lines{"isready", "ucinewgame"}));
}

// A held input is left to the command loop, a "stop" and a "quit" with it.
TEST_F(ReaderOnPipe, HeldInputIsNotPolled) {
  Write("stop\nquit\n");
  HoldInput(true);
  EXPECT_EQ(PollTimes(3), PolledInput::Nothing);
  HoldInput(false);
  EXPECT_EQ(ReadAll(), (Lines{"stop", "quit"}));
}

TEST_F(ReaderOnPipe, UnfinishedStopAtEndOfInputStops) {
  Write("stop");
  CloseWriter();
  EXPECT_EQ(PollTimes(2), PolledInput::Stop);  // the bytes, then the end of input
  EXPECT_EQ(ReadAll(), Lines{});
}

// A regular file or a device holds everything already: the poll leaves it
// alone and the search runs to its limits; the command loop reads it all.
class ReaderOnFile : public ::testing::Test {
 protected:
  void TearDown() override { AttachInput(0); }
};

TEST_F(ReaderOnFile, PollIgnoresARegularFile) {
  // mkstemp writes the chosen name into this array, so it cannot be a pointer to a literal.
  char path[] = "/tmp/quendle-input-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::unlink(path);
  const std::string input = "go depth 5\nstop\nquit\n";
  // The write leaves the file offset at the end, hence the rewind before attaching; otherwise the
  // first read would find no input. The name is already unlinked, so the file disappears once the
  // descriptor is closed.
  ASSERT_EQ(::write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::lseek(fd, 0, SEEK_SET);
  AttachInput(fd);
  static char buffer[MaxLineLength + 1];
  ASSERT_TRUE(ReadCommandLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "go depth 5");
  // The "stop" is next in line but must stay there, to be read below as an ordinary command;
  // acting on it would cut short a search whose script was redirected from a file.
  EXPECT_EQ(PollInput(), PolledInput::Nothing);
  ASSERT_TRUE(ReadCommandLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "stop");
  ASSERT_TRUE(ReadCommandLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "quit");
  EXPECT_FALSE(ReadCommandLine(buffer, sizeof buffer));
  ::close(fd);
}

// Standard UCI reads a file during a search as it reads a pipe: the "stop"
// below a "go infinite" ends it, and what follows waits for the loop.
TEST_F(ReaderOnFile, StandardUciPollReadsARegularFile) {
  char path[] = "/tmp/quendle-input-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  ::unlink(path);
  const std::string input = "go infinite\nucinewgame\nstop\nquit\n";
  ASSERT_EQ(::write(fd, input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::lseek(fd, 0, SEEK_SET);
  SetStandardUciInput(true);
  AttachInput(fd);
  static char buffer[MaxLineLength + 1];
  ASSERT_TRUE(ReadCommandLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "go infinite");
  EXPECT_EQ(PollInput(), PolledInput::Stop);
  ASSERT_TRUE(ReadCommandLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "ucinewgame");
  ASSERT_TRUE(ReadCommandLine(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "quit");
  EXPECT_FALSE(ReadCommandLine(buffer, sizeof buffer));
  SetStandardUciInput(false);
  ::close(fd);
}

TEST_F(ReaderOnFile, StandardUciPollSeesTheEndOfDevNull) {
  const int fd = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  SetStandardUciInput(true);
  AttachInput(fd);
  EXPECT_EQ(PollInput(), PolledInput::Nothing);
  EXPECT_TRUE(InputEnded());
  SetStandardUciInput(false);
  ::close(fd);
}

TEST_F(ReaderOnFile, DevNullIsAnEmptyInput) {
  const int fd = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(fd, 0);
  AttachInput(fd);
  EXPECT_EQ(PollInput(), PolledInput::Nothing);
  static char buffer[64];
  EXPECT_FALSE(ReadCommandLine(buffer, sizeof buffer));
  ::close(fd);
}

// A read from descriptor -1 fails instead of returning zero bytes. The reader has to treat that as
// the end too, or a command loop would never finish.
TEST_F(ReaderOnFile, ClosedDescriptorIsTheEndOfInput) {
  AttachInput(-1);
  EXPECT_EQ(PollInput(), PolledInput::Nothing);
  static char buffer[64];
  EXPECT_FALSE(ReadCommandLine(buffer, sizeof buffer));
}

}  // namespace
}  // namespace quendle
