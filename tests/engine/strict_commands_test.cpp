// The commands users of other engines type at "--strict", over real pipes:
// "go perft", "d", a perft that "stop" and "quit" end, and a file as the
// input, whose "stop" reaches the search as a pipe's does.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/session_steps.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

constexpr int ReplyTimeoutMs = 30000;
const std::vector<std::string> Strict = {"--strict"};

// The value of the line that starts with the word, without the word.
std::string LineAfter(const std::string& out, const std::string& word) {
  for (const std::string& line : SplitLines(out)) {
    if (StartsWith(line, word)) return line.substr(word.size());
  }
  return "";
}

TEST(StrictGoPerft, CountsAsPerftDoesWithoutASearch) {
  const EngineRun go = RunEngine("position startpos\ngo perft 3\n", Strict);
  const EngineRun perft = RunEngine("position startpos\nperft 3\n", Strict);
  EXPECT_NE(go.out.find("\n3=8902\n"), std::string::npos) << go.out;
  EXPECT_EQ(go.out.find("bestmove"), std::string::npos) << go.out;
  // Each root move's count, then the total, as "perft" prints them.
  const auto counts = [](const std::string& out) {
    std::vector<std::string> lines = SplitLines(out);
    if (!lines.empty() && StartsWith(lines.back(), "elapsed time: ")) lines.pop_back();
    return lines;
  };
  EXPECT_EQ(counts(go.out), counts(perft.out));
  EXPECT_EQ(LineAfter(go.out, "a2a3: "), "380");
  // The default protocol keeps its own reply to "go perft": a search.
  const EngineRun plain = RunEngine("position startpos\ngo perft 3\n");
  EXPECT_NE(plain.out.find("bestmove"), std::string::npos) << plain.out;
}

struct FenCase {
  const char* name;
  std::string position;
  std::string fen;
};

// "d" draws the board and gives the FEN a GUI can send back.
TEST(StrictShowPosition, GivesTheFenOfTheGame) {
  const FenCase cases[] = {
      {"start", "position startpos", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
      // A double step gives its square only where a pawn can take there.
      {"double_step",
       "position startpos moves e2e4",
       "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1"},
      {"en_passant",
       "position startpos moves e2e4 d7d5 e4e5 f7f5",
       "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3"},
      {"moves_counted",
       "position startpos moves e2e4 e7e5 g1f3 b8c6 e1e2",
       "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPPKPPP/RNBQ1B1R b kq - 3 3"},
      // The FEN's own move number is not read: the game starts at move 1.
      {"black_to_move", "position fen 8/8/8/8/8/8/8/K6k b - - 7 40", "8/8/8/8/8/8/8/K6k b - - 7 1"},
      {"chess960",
       "setoption name UCI_Chess960 value true\n"
       "position fen bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KFkf - 2 9",
       "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 1"},
  };
  for (const FenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const EngineRun run = RunEngine(c.position + "\nd\nboardkey\n", Strict);
    EXPECT_EQ(LineAfter(run.out, "Fen: "), c.fen) << run.out;
    EXPECT_NE(run.out.find("Side To Move"), std::string::npos) << run.out;
    // The key it shows is the game's, and the FEN sent back gives it again.
    const std::string key = LineAfter(run.out, "Key: ");
    EXPECT_EQ(LineAfter(run.out, "static  key: "), key.substr(key.find_first_not_of('0')));
    const std::string rules = c.position.substr(0, c.position.find("position"));
    const EngineRun again = RunEngine(rules + "position fen " + c.fen + "\nd\n", Strict);
    EXPECT_EQ(LineAfter(again.out, "Key: "), key) << again.out;
  }
  // The default protocol has no "d".
  EXPECT_EQ(RunEngine("d\n").out, "");
}

// A count that could run for hours: "stop" ends it, and the engine answers.
TEST(StrictPerft, StopEndsItAndTheEngineAnswers) {
  for (const char* command : {"perft 9", "go perft 9", "perft 20"}) {
    SCOPED_TRACE(command);
    EngineSession engine(Strict);
    ASSERT_TRUE(engine.Send("position startpos\n" + std::string(command) + "\n"));
    ASSERT_TRUE(engine.Send("isready\n"));
    ASSERT_TRUE(engine.WaitForPrefix("readyok", ReplyTimeoutMs));
    ASSERT_TRUE(engine.Send("stop\nisready\n"));
    const std::vector<std::string> seen = LinesUntil(engine, "readyok", ReplyTimeoutMs);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"info string perft stopped before its end: no total",
                                        "readyok"}));
    EXPECT_EQ(Quit(engine), 0);
  }
}

TEST(StrictPerft, QuitEndsItAndTheEngine) {
  EngineSession engine(Strict);
  ASSERT_TRUE(engine.Send("position startpos\nperft 9\nisready\n"));
  ASSERT_TRUE(engine.WaitForPrefix("readyok", ReplyTimeoutMs));
  EXPECT_EQ(Quit(engine, ReplyTimeoutMs), 0);
}

// A file as standard input, as "quendle --strict < commands.txt" gives it.
EngineRun RunFromFile(const std::string& commands, const std::vector<std::string>& args) {
  char path[] = "/tmp/quendle-commands-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return {};
  const bool written =
      ::write(fd, commands.data(), commands.size()) == static_cast<ssize_t>(commands.size());
  ::close(fd);
  EngineRun run;
  if (written) run = RunEngineFromFile(path, args);
  ::unlink(path);
  return run;
}

TEST(StrictInputFromFile, StopFurtherDownEndsAnInfiniteSearch) {
  const EngineRun run =
      RunFromFile("position startpos\ngo infinite\nstop\nisready\nquit\n", Strict);
  EXPECT_EQ(run.exitCode, 0);
  const std::vector<std::string> lines = SplitLines(run.out);
  ASSERT_GE(lines.size(), 2u) << run.out;
  EXPECT_TRUE(StartsWith(lines[lines.size() - 2], "bestmove ")) << run.out;
  EXPECT_EQ(lines.back(), "readyok");
}

// The engine's own protocol leaves a file to the command loop: the search
// runs to its depth, and the "quit" after it is read then.
TEST(StrictInputFromFile, TheDefaultProtocolSearchesToItsLimits) {
  const EngineRun run = RunFromFile("position startpos\ngo depth 4\nquit\n", {});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("info depth 4 "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace quendle::test
