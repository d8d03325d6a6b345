// "go" over real pipes: exact search output, results, and how a running
// search answers "stop", "quit" and other lines.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/reference_blocks.h"
#include "support/session_steps.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

// Time fields vary from run to run; everything else must match exactly.
std::string MaskTimes(const std::string& line) {
  const std::string elapsed = "elapsed time: ", ms = " ms";
  // The size check demands at least one character between prefix and suffix and keeps the
  // subtraction below from wrapping. For "elapsed time: 42 ms", 19 characters less 14 and 3 leaves
  // the two digits. A malformed time is returned unchanged, so that the exact comparison fails on
  // it.
  if (line.rfind(elapsed, 0) == 0 && line.size() > elapsed.size() + ms.size() &&
      line.compare(line.size() - ms.size(), ms.size(), ms) == 0 &&
      AllDigits(line.substr(elapsed.size(), line.size() - elapsed.size() - ms.size()))) {
    return "elapsed time: 0 ms";
  }
  if (line.rfind("info depth ", 0) != 0) return line;
  const std::size_t time = line.find(" time ");
  if (time == std::string::npos) return line;
  // Six is the length of " time ". In "info depth 1 time 37 nodes 1" the match is at 12, so start
  // is 18 and end is 20, and the result is "info depth 1 time 0 nodes 1".
  const std::size_t start = time + 6, end = line.find(' ', start);
  if (end == std::string::npos || !AllDigits(line.substr(start, end - start))) return line;
  return line.substr(0, start) + "0" + line.substr(end);
}

// Protocol replies end in "\r\n", everything else in "\n" only.
void ExpectLineEnds(const std::vector<std::string>& lines) {
  // This needs the raw lines: after StripReturns each reply would fail here. The check works both
  // ways, so a "\r" on a line other than bestmove or readyok fails as well.
  for (const std::string& line : lines) {
    const bool reply = line.rfind("bestmove ", 0) == 0 || line.rfind("readyok", 0) == 0;
    const bool hasReturn = !line.empty() && line.back() == '\r';
    EXPECT_EQ(hasReturn, reply) << "line end of: " << line;
  }
}

std::vector<std::string> StripReturns(std::vector<std::string> lines) {
  for (std::string& line : lines) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
  }
  return lines;
}

TEST(GoReference, DepthLimitedSearchesPrintExactlyTheReferenceLines) {
  const std::vector<ReferenceBlock> blocks = ReadReferenceBlocks("search-reference.txt");
  ASSERT_EQ(blocks.size(), 4u);
  for (const ReferenceBlock& block : blocks) {
    SCOPED_TRACE(block.commands);
    // End of input ends the engine: a "quit" sent along would already stop
    // the first search, since a running search reads ahead for "stop" and "quit".
    const EngineRun run = RunEngine(block.commands);
    EXPECT_EQ(run.exitCode, 0);
    const std::vector<std::string> raw = SplitLines(run.out);
    ExpectLineEnds(raw);
    std::vector<std::string> got = StripReturns(raw);
    for (std::string& line : got) line = MaskTimes(line);
    EXPECT_EQ(got, block.expected);
  }
}

// The last "info" line before "bestmove" and the bestmove itself.
struct GoResult {
  // Holds each "info depth" line in the order printed, so its size tells how many iterations
  // reported.
  std::vector<std::string> infos;
  std::string bestmove;
  // Stays 0 when no line carried a score, so a case that expects exactly 0 proves something only
  // together with its count of info lines.
  int lastScore = 0;
};

// Each call runs a fresh engine, so no game history or search state passes from one case to the
// next. No "quit" is sent, for the reason given in the reference test above.
GoResult RunGo(const std::string& setup, const std::string& go) {
  const EngineRun run = RunEngine(setup + "\n" + go + "\n");
  GoResult result;
  for (const std::string& line : StripReturns(SplitLines(run.out))) {
    if (line.rfind("info depth ", 0) == 0) {
      result.infos.push_back(line);
      const std::size_t at = line.find(" score cp ");
      // Ten is the length of " score cp ", and stoi stops at the blank after the number: " score
      // cp -10000 pv " gives -10000. Later lines overwrite earlier ones, which leaves the score of
      // the deepest iteration.
      if (at != std::string::npos) result.lastScore = std::stoi(line.substr(at + 10));
    } else if (line.rfind("bestmove ", 0) == 0) {
      result.bestmove = line.substr(9);
    }
  }
  return result;
}

// Exact compares with the score of the case, Negative asks for less than -500, and Any leaves the
// score unchecked.
enum class Score { Any, Exact, Negative };

TEST(GoResults, MatesDrawsAndSingleReplies) {
  struct Case {
    const char* name;
    std::string position;
    const char* go;
    const char* bestmove;  // nullptr: any
    Score check;
    int score;
    int infoLines;  // -1: any number
  };
  // Black without its queen is lost, unless a draw rule saves it.
  const std::string noQueen = "position fen rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR ";
  // The start position has stood twice after the first f6g8, and Black is to move again with the
  // knight on f6. Playing f6g8 brings it up a third time for a score of 0, which beats playing on
  // without a queen.
  const std::string repeated =
      "position fen rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 moves g1f3 g8f6 "
      "f3g1 f6g8 g1f3 g8f6 f3g1";
  // Mate scores count plies down from 10000: mate in 1 is one ply, 9999, mate in 2 is three plies,
  // 9997, and being mated at the root is -10000. A mate found early does not shorten the output,
  // so depth 3 still expects three info lines, while a single legal reply expects none even at
  // depth 6.
  const Case cases[] = {
      {"mate in 1 by the rook",
       "position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1",
       "go depth 3",
       "a1a8",
       Score::Exact,
       9999,
       3},
      {"mate in 2 by two rooks",
       "position fen 7k/8/8/8/8/8/R7/1R4K1 w - - 0 1",
       "go depth 4",
       nullptr,
       Score::Exact,
       9997,
       4},
      {"black mates in 1",
       "position fen r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1",
       "go depth 2",
       "a8a1",
       Score::Exact,
       9999,
       2},
      {"checkmated at the root",
       "position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",
       "go depth 3",
       "0000",
       Score::Exact,
       -10000,
       3},
      {"stalemated at the root",
       "position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",
       "go depth 3",
       "0000",
       Score::Exact,
       0,
       3},
      {"one legal move is played at once",
       "position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1",
       "go depth 6",
       "h1g2",
       Score::Any,
       0,
       0},
      {"depth 1 prints one line", "position startpos", "go depth 1", nullptr, Score::Any, 0, 1},
      {"third repetition through the game history",
       repeated,
       "go depth 1",
       "f6g8",
       Score::Exact,
       0,
       1},
      {"fifty-move counter reaching 50",
       noQueen + "b KQkq - 49 1",
       "go depth 1",
       nullptr,
       Score::Exact,
       0,
       1},
      {"fifty-move counter reaching 49",
       noQueen + "b KQkq - 48 1",
       "go depth 1",
       nullptr,
       Score::Negative,
       0,
       1},
      {"fifty-move counter already past 50",
       noQueen + "b KQkq - 51 1",
       "go depth 1",
       nullptr,
       Score::Negative,
       0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GoResult result = RunGo(c.position, c.go);
    if (c.bestmove != nullptr) {
      EXPECT_EQ(result.bestmove, c.bestmove);
    }
    // Holds for each case, also those that accept different moves: with no legal move the engine
    // still answers "0000".
    EXPECT_FALSE(result.bestmove.empty());
    if (c.check == Score::Exact) {
      EXPECT_EQ(result.lastScore, c.score);
    } else if (c.check == Score::Negative) {
      EXPECT_LT(result.lastScore, -500);
    }
    if (c.infoLines >= 0) {
      EXPECT_EQ(static_cast<int>(result.infos.size()), c.infoLines);
    }
  }
}

TEST(GoResults, MateAtTheRootPrintsAnEmptyLine) {
  const GoResult result = RunGo("position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "go depth 1");
  ASSERT_EQ(result.infos.size(), 1u);
  // With no move to show, the line still ends in "pv " and its blank, which is part of the
  // expected text.
  EXPECT_EQ(MaskTimes(result.infos[0]), "info depth 1 time 0 nodes 1 score cp -10000 pv ");
}

TEST(GoResults, UnsupportedBoardAnswersWithoutSearching) {
  const EngineRun run = RunEngine("position fen 8/8/8/8/8/8/8/8 w - - 0 1\ngo depth 3\n");
  std::vector<std::string> lines = StripReturns(SplitLines(run.out));
  // The position command may have complained already; the last three lines are the go's.
  ASSERT_GE(lines.size(), 3u) << run.out;
  // The size check above makes end() - 3 valid. Only the tail is kept, so the indexes below do not
  // depend on what the position command printed.
  lines.erase(lines.begin(), lines.end() - 3);
  EXPECT_EQ(lines[0].rfind("info string ", 0), 0u);
  EXPECT_EQ(lines[1], "bestmove 0000");
  EXPECT_EQ(MaskTimes(lines[2]), "elapsed time: 0 ms");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(GoResults, SortedMovesMarksTheBestMoveOfTheLastSearch) {
  const EngineRun before = RunEngine("sortedmoves\n");
  const std::vector<std::string> beforeLines = SplitLines(before.out);
  // The start position has 20 legal moves, and without a search before it none may be marked as
  // best. Eight is the length of "   False", three blanks and the word.
  ASSERT_EQ(beforeLines.size(), 20u);
  for (const std::string& line : beforeLines) {
    EXPECT_EQ(line.substr(line.size() - 8), "   False") << line;
  }

  const EngineRun after = RunEngine("go depth 2\nsortedmoves\n");
  const std::vector<std::string> lines = StripReturns(SplitLines(after.out));
  std::string bestmove;
  std::vector<std::string> sorted;
  for (const std::string& line : lines) {
    if (line.rfind("bestmove ", 0) == 0) bestmove = line.substr(9);
    // Move lines are recognised by their ": ". The elapsed-time line contains one too, so it has
    // to be excluded by its prefix, or the count of 20 would be wrong.
    if (line.find(": ") != std::string::npos && line.rfind("info", 0) != 0 &&
        line.rfind("elapsed", 0) != 0) {
      sorted.push_back(line);
    }
  }
  ASSERT_EQ(sorted.size(), 20u);
  // The best move must come first in the list as well as carry the mark, and the loop below makes
  // sure no second move is marked.
  EXPECT_EQ(sorted[0], bestmove + ": 12000   True");
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    EXPECT_EQ(sorted[i].substr(sorted[i].size() - 8), "   False") << sorted[i];
  }
}

// --- a search in progress ---

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Starts a depth-12 search and waits until it has printed its third line,
// so the "go" has surely been read and the search is deep in its work.
std::string StartLongSearch(EngineSession& engine) {
  engine.SendLine("position startpos");
  engine.SendLine("go depth 12");
  std::string info;
  for (int i = 0; i < 3; ++i) {
    // Each wait moves on to the next info line, so these three are not seen again by later reads;
    // the caller gets the third one back for that reason. A timeout gives an empty string, which
    // the tests assert against.
    const auto line = engine.WaitForPrefix("info depth ", 30000);
    if (!line) return "";
    info = *line;
  }
  return info;
}

std::string FirstPvMove(const std::string& info) {
  const std::size_t at = info.find(" pv ");
  if (at == std::string::npos) return "";
  // A line of play with a single move has no blank after it, so the rest of the line is taken.
  // From " pv e2e4 e7e5" the result is "e2e4".
  const std::size_t end = info.find(' ', at + 4);
  return info.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4);
}

TEST(GoInterrupt, StopEndsTheSearchWithTheMoveOfTheLastCompletedIteration) {
  EngineSession engine;
  std::string lastInfo = StartLongSearch(engine);
  ASSERT_FALSE(lastInfo.empty());
  ASSERT_TRUE(engine.SendLine("stop"));
  const Clock::time_point sent = Clock::now();
  const std::vector<std::string> seen = StripReturns(LinesUntil(engine, "bestmove ", 20000));
  ASSERT_TRUE(StartsWith(seen.back(), "bestmove ")) << seen.back();
  // Generous bound: a stop that is not seen until depth 12 ends takes minutes.
  EXPECT_LT(MillisecondsSince(sent), 10000);
  // More iterations may have finished between the third line and the stop. The last info line
  // before bestmove is the one that counts, and the line from StartLongSearch serves only if none
  // followed.
  for (const std::string& line : seen) {
    if (line.rfind("info depth ", 0) == 0) lastInfo = line;
  }
  EXPECT_EQ(seen.back(), "bestmove " + FirstPvMove(lastInfo));
  EXPECT_TRUE(engine.WaitForPrefix("elapsed time: ", 5000));
  EXPECT_EQ(Quit(engine), 0);
}

TEST(GoInterrupt, StopInCapitalsStopsToo) {
  EngineSession engine;
  ASSERT_FALSE(StartLongSearch(engine).empty());
  EXPECT_TRUE(SendAndWaitFor(engine, "STOP\n", "bestmove ", 20000));
  EXPECT_EQ(Quit(engine), 0);
}

// Lines that arrive during a search wait until its bestmove and elapsed-time
// lines, then run in the order sent; a "stop" behind them still ends it.
TEST(GoInterrupt, LinesDuringASearchAreAnsweredAfterItsBestmoveInOrder) {
  struct Case {
    const char* what;
    const char* duringSearch;
    // Empty when the stop is already part of duringSearch; the check for early output is then
    // skipped, since replies may come at once.
    const char* thenStop;            // sent once nothing but search output has come
    std::vector<std::string> after;  // the lines after bestmove and elapsed time
  };
  const Case cases[] = {
      {"isready, then stop", "isready\n", "stop\n", {"readyok"}},
      {"isready, stop and uci in one write",
       "isready\nstop\nuci\n",
       "",
       {"readyok", "id name Quendle 1.0 ", "id author Ostrevan", "uciok"}},
  };
  for (const Case& c : cases) {
    EngineSession engine;
    ASSERT_FALSE(StartLongSearch(engine).empty()) << c.what;
    ASSERT_TRUE(engine.Send(c.duringSearch)) << c.what;
    if (*c.thenStop != '\0') {
      // Nothing but search output may come while the search runs.
      const auto early = engine.WaitForLine(
          [](const std::string& line) { return line.rfind("info depth ", 0) != 0; }, 300);
      // The message is built only when the check fails, so early is not dereferenced when it is
      // empty.
      EXPECT_FALSE(early) << c.what << ": " << *early;
      ASSERT_TRUE(engine.Send(c.thenStop)) << c.what;
    }
    const std::vector<std::string> seen = StripReturns(LinesUntil(engine, c.after.back(), 20000));
    ASSERT_TRUE(StartsWith(seen.back(), c.after.back())) << c.what;
    ASSERT_GE(seen.size(), c.after.size() + 2) << c.what;
    // The replies are counted from the end, because the number of info lines before them varies.
    // With four replies in six lines, first is 2, bestmove is at 0 and the elapsed time at 1. The
    // size check above keeps first - 2 from wrapping.
    const std::size_t first = seen.size() - c.after.size();
    EXPECT_EQ(seen[first - 2].rfind("bestmove ", 0), 0u) << c.what;
    EXPECT_EQ(seen[first - 1].rfind("elapsed time: ", 0), 0u) << c.what;
    EXPECT_EQ(std::vector<std::string>(seen.begin() + static_cast<long>(first), seen.end()),
              c.after)
        << c.what;
    EXPECT_EQ(Quit(engine), 0) << c.what;
  }
}

// The search's reply is finished, then the engine ends: nothing queued
// behind the quit runs.
TEST(GoInterrupt, QuitDuringASearchStillAnswersAndExitsCleanly) {
  EngineSession engine;
  ASSERT_FALSE(StartLongSearch(engine).empty());
  // Both lines go out in one write, so isready is already waiting behind the quit when the search
  // ends.
  ASSERT_TRUE(engine.Send("quit\nisready\n"));
  const std::vector<std::string> seen = LinesUntil(engine, "elapsed time: ", 20000);
  ASSERT_TRUE(StartsWith(seen.back(), "elapsed time: ")) << seen.back();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2].rfind("bestmove ", 0), 0u);
  EXPECT_EQ(engine.WaitForExit(10000), 0);
  // Checked after the exit, when no late "readyok" can still be printed.
  EXPECT_EQ(engine.out().find("readyok"), std::string::npos) << engine.out();
}

TEST(GoInterrupt, MoveTimeEndsTheSearchInTime) {
  EngineSession engine;
  engine.SendLine("position startpos");
  // Taken before the command is sent, so wall also includes the way through the pipes and can only
  // overstate the search time.
  const Clock::time_point start = Clock::now();
  engine.SendLine("go movetime 200");
  ASSERT_TRUE(engine.WaitForPrefix("bestmove ", 30000));
  const long long wall = MillisecondsSince(start);
  const auto elapsed = engine.WaitForPrefix("elapsed time: ", 5000);
  ASSERT_TRUE(elapsed);
  // Loose on purpose: a slow or busy machine must not fail this.
  EXPECT_LT(wall, 5000);
  // Fourteen is the length of "elapsed time: ", and stoll stops at the blank before "ms". The
  // lower bound shows that the search used its 200 ms and did not give up early.
  EXPECT_GE(std::stoll(elapsed->substr(14)), 200);
  EXPECT_EQ(Quit(engine), 0);
}

}  // namespace
}  // namespace quendle::test
