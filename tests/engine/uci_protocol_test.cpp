// The engine as a GUI sees it: the real binary over real pipes, exact bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/engine_process.h"
#include "support/session_steps.h"

namespace quendle::test {
namespace {

// Without "--strict" the reply has no "option" lines. The space before the first line end is part
// of the expected bytes.
const std::string UciReply = "id name Quendle 1.0 \r\nid author Ostrevan\r\nuciok\r\n";
// The "help" text with the time and depth figures of its two "go" lines.
std::string HelpWith(const std::string& maxMs, const std::string& maxDepth) {
  // Help lines end in a bare "\n" even where other replies end in "\r\n", so the same text serves
  // with and without "--lf".
  return "boardkey: Shows the current board zobrist hash value calculated in incremental and "
         "full methods\n"
         "perft n: perft command inorder to debug move generator bugs\n"
         "movlist: display the current move list (not sorted)\n"
         "sortedmoves: display the sorted current move list by their assigned score\n"
         "boardscore: display the current board evaluation info\n"
         "cls: clear the screen\n"
         "printboard: prints the current board on the screen\n"
         "go: default search limit depth 6 and max " +
         maxMs +
         " ms\n"
         "go depth n: search exactly up to depth n (clamped to " +
         maxDepth +
         ")\n"
         "go movetime n: search for at most n milliseconds\n"
         "go depth n movetime m: stop at whichever limit is reached first\n";
}
const std::string HelpText = HelpWith("10000", "12");

// Checks the shape only, not whether the move is legal: "0000", or two squares and perhaps a
// promotion letter, as in "e7e8q".
bool IsMoveText(const std::string& text) {
  if (text == "0000") return true;
  if (text.size() != 4 && text.size() != 5) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = text[i];
    // Even positions hold files and odd ones ranks, so "e9e4" fails at index 1.
    if (i % 2 == 0 ? (c < 'a' || c > 'h') : (c < '1' || c > '8')) return false;
  }
  // The size test above leaves only 4 or 5, so text[4] is read just when it exists.
  return text.size() == 4 || std::string("qrbn").find(text[4]) != std::string::npos;
}

// The empty text needs its own test, since find_first_not_of finds nothing wrong in it.
bool IsDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// True when out ends with "bestmove <move><bestEnd>elapsed time: <n> ms\n"
// followed by exactly rest, the bestmove line starting a line.
bool EndsWithBestMove(const std::string& out, const std::string& bestEnd, const std::string& rest) {
  // The size comes first because the unsigned subtraction would wrap if out were shorter than
  // rest.
  if (out.size() < rest.size() || out.compare(out.size() - rest.size(), rest.size(), rest) != 0)
    return false;
  const std::string head = out.substr(0, out.size() - rest.size());
  // Takes the last "bestmove ", so whatever the search printed earlier is not examined.
  const std::size_t best = head.rfind("bestmove ");
  if (best == std::string::npos || (best > 0 && head[best - 1] != '\n')) return false;
  const std::size_t moveEnd = head.find(bestEnd, best);
  if (moveEnd == std::string::npos) return false;
  // 9 is the length of "bestmove ". In "bestmove e2e4\r\n" at position 0 the line end is found at
  // 13, and 13 - 0 - 9 leaves the four characters "e2e4".
  const std::string move = head.substr(best + 9, moveEnd - best - 9);
  const std::string elapsed = head.substr(moveEnd + bestEnd.size());
  const std::string prefix = "elapsed time: ", suffix = " ms\n";
  // The length test keeps prefix and suffix from overlapping, so the subtraction in the return
  // cannot wrap. They take 14 and 4 characters: "elapsed time: 5 ms\n" has 19, which leaves one
  // digit.
  if (elapsed.size() < prefix.size() + suffix.size() || elapsed.rfind(prefix, 0) != 0 ||
      elapsed.compare(elapsed.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return false;
  }
  return IsMoveText(move) &&
         IsDigits(elapsed.substr(prefix.size(), elapsed.size() - prefix.size() - suffix.size()));
}

struct ReplyCase {
  const char* name;
  std::string input;
  std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case by name instead
// of dumping the struct's bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class Replies : public ::testing::TestWithParam<ReplyCase> {};

// Runs once for each case of both suites below. Most inputs hold no "quit", so the exit code also
// shows that the end of input is a normal way to finish.
TEST_P(Replies, ExactBytes) {
  const EngineRun run = RunEngine(GetParam().input);
  EXPECT_EQ(run.out, GetParam().expected);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
}

// These cases vary how the input splits into lines and words. In the overlong one, 16383 x's fill
// the first piece, an unknown word that prints nothing, and the command is left whole in the
// second.
INSTANTIATE_TEST_SUITE_P(
    Commands, Replies,
    ::testing::Values(
        ReplyCase{"uci", "uci\n", UciReply}, ReplyCase{"isready", "isready\n", "readyok\r\n"},
        ReplyCase{"help", "help\n", HelpText},
        ReplyCase{"crlf_input", "uci\r\nisready\r\n", UciReply + "readyok\r\n"},
        ReplyCase{"words_after_the_command", "isready now\n", "readyok\r\n"},
        ReplyCase{"leading_blanks", "   isready\n", "readyok\r\n"},
        ReplyCase{"last_line_without_end", "isready", "readyok\r\n"},
        ReplyCase{"repeated", "isready\nisready\n", "readyok\r\nreadyok\r\n"},
        ReplyCase{"uci_isready_quit", "uci\nisready\nquit\n", UciReply + "readyok\r\n"},
        // A line of 16384 characters arrives as two: the second is "isready".
        ReplyCase{"overlong_line_in_pieces", std::string(16383, 'x') + "isready\n", "readyok\r\n"},
        ReplyCase{"quit_ends_at_once", "isready\nquit\nuci\nisready\n", "readyok\r\n"}));

// Every one of these prints nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Silent, Replies,
    ::testing::Values(ReplyCase{"no_input", "", ""}, ReplyCase{"empty_lines", "\n\r\n\r\n\n", ""},
                      ReplyCase{"blank_line", "   \n", ""},
                      ReplyCase{"unknown_word", "hello\nxyzzy 1 2 3\n", ""},
                      ReplyCase{"capitalised_words", "UCI\nIsReady\nHELP\nQuit\n", ""},
                      ReplyCase{"go_with_capital", "Go depth 1\nGO\n", ""},
                      ReplyCase{"go_run_together", "go1\ngodepth\n", ""},
                      ReplyCase{"prefix_of_a_word", "is\nhel\nucinew\n", ""},
                      ReplyCase{"tab_after_the_word", "uci\t\nisready\tnow\nhelp\t\n", ""},
                      ReplyCase{"tab_before_the_word", "\tisready\n", ""},
                      ReplyCase{"stop_while_idle", "stop\n", ""}, ReplyCase{"quit", "quit\n", ""},
                      ReplyCase{"setoption", "setoption name Hash value 64\n", ""},
                      ReplyCase{"ucinewgame", "ucinewgame\n", ""},
                      ReplyCase{"position_without_form", "position\nposition nonsense\n", ""},
                      ReplyCase{"perft_without_depth", "perft\n", ""},
                      ReplyCase{"cls_into_a_pipe", "cls\n", ""}));

// Only the line ends of "uci" and "isready" differ from the default replies; HelpText is expected
// unchanged.
TEST(LineFeedOnly, EveryLineEndsInLineFeedAlone) {
  const EngineRun run = RunEngine("uci\nisready\nhelp\n", {"--lf"});
  EXPECT_EQ(run.out, "id name Quendle 1.0 \nid author Ostrevan\nuciok\nreadyok\n" + HelpText);
  EXPECT_EQ(run.exitCode, 0);
}

// Standard UCI's "go" keeps the 5.5 s cap and goes to depth 64; its help
// says so, with "\n" line ends like every help line, and names the
// commands it alone has.
TEST(StrictHelp, NamesItsOwnLimits) {
  const EngineRun run = RunEngine("help\n", {"--strict"});
  EXPECT_EQ(run.out,
            HelpWith("5500", "64") +
                "go perft n: the same as perft n; stop ends either\n"
                "d: prints the current board, its FEN and its key\n");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(LineFeedOnly, ReachesTheBestMoveLine) {
  const EngineRun run = RunEngine("go depth 1\n", {"--lf"});
  // With "\n" as the line end, a leftover "\r" would count as part of the move: "e2e4\r" has five
  // characters, but its last is no promotion letter, so the check fails.
  EXPECT_TRUE(EndsWithBestMove(run.out, "\n", "")) << run.out;
  // Covers the lines before "bestmove" too, which the check above does not look at.
  EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;
}

// "isready" is already waiting in the input while the search runs, yet its answer must come after
// the elapsed time. The bestmove line ends in "\r\n", the elapsed line in "\n" alone.
TEST(Go, EndsWithBestMoveThenElapsedTime) {
  const EngineRun run = RunEngine("go depth 1\nisready\n");
  EXPECT_TRUE(EndsWithBestMove(run.out, "\r\n", "readyok\r\n")) << run.out;
  EXPECT_EQ(run.exitCode, 0);
}

TEST(StandardInputFromFile, ReadsAllOfItAndEnds) {
  // A writable array, because mkstemp replaces the X's in place with the name it chose.
  char path[] = "/tmp/quendle-commands-XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  // Mixes both line ends, and puts a command after "quit" that must get no answer.
  const std::string commands = "uci\r\nisready\nquit\nisready\n";
  // A short write would run the engine on cut-off commands, so the test stops here instead.
  ASSERT_EQ(::write(fd, commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
  ::close(fd);
  const EngineRun run = RunEngineFromFile(path);
  ::unlink(path);
  EXPECT_EQ(run.out, UciReply + "readyok\r\n");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(StandardInputFromFile, DevNullEndsAtOnce) {
  const EngineRun run = RunEngineFromFile("/dev/null");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.exitCode, 0);
}

// Each reply is awaited before the next command is sent, so an engine that held its output back
// until the input closed would fail here.
TEST(Session, EachReplyArrivesWhileTheInputStaysOpen) {
  EngineSession engine;
  ASSERT_TRUE(engine.started());
  ASSERT_TRUE(engine.SendLine("isready"));
  // The line comes back without its "\n" but with the "\r" before it.
  EXPECT_EQ(engine.WaitForPrefix("readyok"), "readyok\r");
  ASSERT_TRUE(engine.SendLine("uci"));
  EXPECT_EQ(engine.WaitForPrefix("uciok"), "uciok\r");
  // Everything received since the start, so nothing extra was printed between the two replies.
  EXPECT_EQ(engine.out(), "readyok\r\n" + UciReply);
  EXPECT_EQ(Quit(engine), 0);
}

TEST(Session, EndOfInputEndsWithExitCodeZero) {
  EngineSession engine;
  ASSERT_TRUE(engine.SendLine("isready"));
  // Waiting for the reply first shows that the engine is up and reading before its input closes.
  ASSERT_TRUE(engine.WaitForPrefix("readyok"));
  engine.CloseInput();
  EXPECT_EQ(engine.WaitForExit(), 0);
}

TEST(Session, VanishedReaderDoesNotKillTheEngine) {
  // The engine's writes fail with EPIPE; it must go on and end normally.
  EngineSession engine;
  // Closed before the first command, so the replies, the search's included, have no reader. By
  // default SIGPIPE ends a process on such a write, and the exit code would then not be 0.
  engine.CloseOutput();
  ASSERT_TRUE(engine.SendLine("uci"));
  ASSERT_TRUE(engine.SendLine("help"));
  ASSERT_TRUE(engine.SendLine("go depth 1"));
  EXPECT_EQ(Quit(engine), 0);
}

// The counterpart of the cls_into_a_pipe case, where the same command prints nothing.
TEST(Session, ClsClearsATerminalAndHomesTheCursor) {
  EngineSession engine({}, OutputTo::Terminal);
  ASSERT_TRUE(engine.started());
  ASSERT_TRUE(engine.SendLine("cls"));
  // The clearing sequence has no line end of its own, so this reply supplies one to wait for. It
  // shares the line with the escape codes, hence the search for "readyok" anywhere in the line and
  // not as a prefix.
  ASSERT_TRUE(engine.SendLine("isready"));
  ASSERT_TRUE(engine.WaitForLine(
      [](const std::string& line) { return line.find("readyok") != std::string::npos; }));
  // ESC[2J erases the screen and ESC[H moves the cursor to the top left; erasing alone would leave
  // the cursor where it was.
  EXPECT_EQ(engine.out(), "\x1b[2J\x1b[Hreadyok\r\n");
  EXPECT_EQ(Quit(engine), 0);
}

}  // namespace
}  // namespace quendle::test
