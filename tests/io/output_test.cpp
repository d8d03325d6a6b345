/*
 * Checks the exact bytes that the output writers put on standard output, by default and in
 * line-feed-only mode. Each table row holds one writer call and the two byte strings it should
 * give. The test runs the call once per mode through a helper that swaps descriptor 1 for a pipe.
 * Mode and descriptor outlive a call, so the helper puts both back before anything is compared.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "io/output.h"

namespace quendle {
namespace {

// Runs write with standard output sent into a pipe; returns the bytes.
std::string Captured(bool lineFeedOnly, const std::function<void()>& write) {
  int fds[2];
  if (::pipe(fds) != 0) return "<pipe failed>";
  // Text still held by stdio must go to the old descriptor now, or a later flush would carry it
  // into the pipe and the compared bytes.
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(fds[1], STDOUT_FILENO);
  ::close(fds[1]);
  SetLineFeedOnly(lineFeedOnly);
  // Nothing drains the pipe until the call returns, so a case must fit the pipe's capacity; the
  // largest here is 3 + 10000 + 2 = 10005 bytes.
  write();
  SetLineFeedOnly(false);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  std::string bytes;
  char buffer[4096];
  ssize_t count;
  // The loop ends at end of file, which needs both write ends gone: fds[1] was closed above and
  // the second dup2 replaced descriptor 1.
  while ((count = ::read(fds[0], buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<std::size_t>(count));
  ::close(fds[0]);
  return bytes;
}

struct OutputCase {
  const char* name;
  std::function<void()> write;
  std::string exact;     // as written by default
  std::string lineFeed;  // with --lf
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class Output : public ::testing::TestWithParam<OutputCase> {};

TEST_P(Output, ExactBytesAndLineFeedOnly) {
  EXPECT_EQ(Captured(false, GetParam().write), GetParam().exact);
  EXPECT_EQ(Captured(true, GetParam().write), GetParam().lineFeed);
}

const std::string Long(1000, 'x');
const std::string Huge(10000, 'y');

// The length case passes 9 of 13 bytes, "readyok" plus CR and LF, so "rest" must not appear.
INSTANTIATE_TEST_SUITE_P(
    Writers, Output,
    ::testing::Values(
        OutputCase{"reply_line", [] { WriteLine("uciok\r"); }, "uciok\r\n", "uciok\n"},
        OutputCase{"plain_line",
                   [] { WriteLine("cls: clear the screen"); },
                   "cls: clear the screen\n",
                   "cls: clear the screen\n"},
        OutputCase{"empty_line", [] { WriteLine(""); }, "\n", "\n"},
        OutputCase{"lone_cr_line", [] { WriteLine("\r"); }, "\r\n", "\n"},
        OutputCase{"text_of_lines",
                   [] { WriteLine("8| r |\r\n1| R |\r\n"); },
                   "8| r |\r\n1| R |\r\n\n",
                   "8| r |\n1| R |\n\n"},
        OutputCase{"line_longer_than_the_stack_buffer",
                   [] { WriteLine((Long + "\r").c_str()); },
                   Long + "\r\n",
                   Long + "\n"},
        OutputCase{"formatted",
                   [] { PrintFormatted("bestmove %s\r\n", "e2e4"); },
                   "bestmove e2e4\r\n",
                   "bestmove e2e4\n"},
        OutputCase{"formatted_longer_than_its_buffer",
                   [] { PrintFormatted("pv %s\r\n", Huge.c_str()); },
                   "pv " + Huge + "\r\n",
                   "pv " + Huge + "\n"},
        OutputCase{"cr_not_before_lf_is_kept", [] { WriteText("a\rb\r"); }, "a\rb\r", "a\rb\r"},
        OutputCase{"text_with_length",
                   [] { WriteText("readyok\r\nrest", 9); },
                   "readyok\r\n",
                   "readyok\n"}));

}  // namespace
}  // namespace quendle
