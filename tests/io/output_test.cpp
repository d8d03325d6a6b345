#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "io/output.h"

namespace quendle {
namespace {

// Every call the writer makes to its sink, one string per write.
std::vector<std::string> Writes;

void Record(const char* data, std::size_t length) { Writes.emplace_back(data, length); }

// Runs write with the writer's output recorded; the writes it made.
std::vector<std::string> Recorded(bool lineFeedOnly, const std::function<void()>& write) {
  Writes.clear();
  SetOutputSink(Record);
  SetLineFeedOnly(lineFeedOnly);
  write();
  SetLineFeedOnly(false);
  SetOutputSink(nullptr);
  return Writes;
}

std::string Joined(const std::vector<std::string>& writes) {
  std::string bytes;
  for (const std::string& w : writes) bytes += w;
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

// Each of these is one line or one text of whole lines: one write in either
// mode, so that a reader never sees a line without its end.
TEST_P(Output, ExactBytesInOneWriteAndLineFeedOnly) {
  for (const bool lineFeedOnly : {false, true}) {
    const std::vector<std::string> writes = Recorded(lineFeedOnly, GetParam().write);
    EXPECT_EQ(Joined(writes), lineFeedOnly ? GetParam().lineFeed : GetParam().exact)
        << (lineFeedOnly ? "--lf" : "default");
    EXPECT_EQ(writes.size(), 1U) << (lineFeedOnly ? "--lf" : "default");
  }
}

const std::string Long(1000, 'x');
const std::string Huge(10000, 'y');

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
                   "readyok\n"},
        OutputCase{"bestmove",
                   [] { PrintFormatted("bestmove %s\r\n", "d2d4"); },
                   "bestmove d2d4\r\n",
                   "bestmove d2d4\n"},
        OutputCase{"perft_line",
                   [] { PrintFormatted("%s: %llu\r\n", "e2e4", 20ULL); },
                   "e2e4: 20\r\n",
                   "e2e4: 20\n"}));

// A text longer than the writer's buffer (never one of the engine's lines)
// goes out in pieces that each end at a line end, and no "\r\n" pair is cut.
TEST(OutputPieces, TextLongerThanTheBufferIsCutAtLineEnds) {
  std::string text;
  for (int i = 0; text.size() < 200000; ++i) text += "line " + std::to_string(i) + "\r\n";
  std::string lineFeed = text;
  for (std::size_t at; (at = lineFeed.find("\r\n")) != std::string::npos;) lineFeed.erase(at, 1);
  const std::vector<std::string> writes =
      Recorded(true, [&text] { WriteText(text.data(), text.size()); });
  EXPECT_EQ(Joined(writes), lineFeed);
  EXPECT_GT(writes.size(), 1U);
  for (const std::string& w : writes) EXPECT_EQ(w.back(), '\n');
  // One line longer than the buffer: pieces, with its pair kept together.
  const std::string longLine = std::string(65535, 'z') + "\r\n";
  EXPECT_EQ(Joined(Recorded(true, [&longLine] { WriteText(longLine.c_str()); })),
            std::string(65535, 'z') + "\n");
  EXPECT_EQ(Joined(Recorded(false, [&longLine] { WriteText(longLine.c_str()); })), longLine);
}

}  // namespace
}  // namespace quendle
