// "--strict" searches as a current engine's, over real pipes: as deep and as
// long as they are asked, a clock shared out by the time manager, the table
// kept from one search to the next, MultiPV and the info lines GUIs read.
// Times are asserted with wide margins: the machine may be loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/session_steps.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

const std::vector<std::string> Strict = {"--strict"};
constexpr int ReplyTimeoutMs = 60000;
const std::string PawnEndgame = "position fen 8/8/4k3/8/8/4K3/4P3/8 w - - 0 1\n";
const std::string OpenGame = "position startpos moves e2e4 e7e5 g1f3\n";

// An "info" line of a finished iteration, read by its keywords.
struct Line {
  int depth = -1;
  int seldepth = -1;
  int multipv = -1;
  long long nodes = -1;
  long long time = -1;
  std::string score;  // "cp N" or "mate N"
  int scoreValue = 0;
  std::vector<std::string> pv;
};

bool ReadLine(const std::string& text, Line& line) {
  if (!StartsWith(text, "info depth ") || text.find(" pv") == std::string::npos) return false;
  std::istringstream in(text);
  std::string word;
  in >> word;  // info
  while (in >> word) {
    if (word == "pv") {
      while (in >> word) line.pv.push_back(word);
      break;
    }
    std::string value;
    in >> value;
    if (word == "score") {
      in >> line.scoreValue;
      line.score = value + " " + std::to_string(line.scoreValue);
    } else if (word == "depth") {
      line.depth = std::stoi(value);
    } else if (word == "seldepth") {
      line.seldepth = std::stoi(value);
    } else if (word == "multipv") {
      line.multipv = std::stoi(value);
    } else if (word == "nodes") {
      line.nodes = std::stoll(value);
    } else if (word == "time") {
      line.time = std::stoll(value);
    }
  }
  return true;
}

// The searches of one run, each its iteration lines and its bestmove.
struct Searched {
  std::vector<Line> lines;
  std::vector<std::string> currmoves;
  std::string bestmove;
};

std::vector<Searched> ReadSearches(const std::string& out) {
  std::vector<Searched> searches(1);
  for (const std::string& text : SplitLines(out)) {
    Line line;
    if (text.find(" currmove ") != std::string::npos) {
      searches.back().currmoves.push_back(text);
    } else if (ReadLine(text, line)) {
      searches.back().lines.push_back(line);
    } else if (StartsWith(text, "bestmove ")) {
      std::istringstream in(text.substr(9));
      in >> searches.back().bestmove;
      searches.emplace_back();
    }
  }
  searches.pop_back();
  return searches;
}

std::vector<Searched> RunStrictSearches(const std::string& input) {
  const EngineRun run = RunEngine(input, Strict);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  return ReadSearches(run.out);
}

// Everything a search decides, without its times.
std::string Tree(const Searched& search) {
  std::string tree;
  for (const Line& line : search.lines) {
    tree += std::to_string(line.depth) + " " + std::to_string(line.multipv) + " " +
            std::to_string(line.nodes) + " " + line.score;
    for (const std::string& move : line.pv) tree += " " + move;
    tree += "\n";
  }
  return tree + "bestmove " + search.bestmove;
}

using Clock = std::chrono::steady_clock;

long long MsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// --- depth and time without the default protocol's caps ---

TEST(StrictDepth, GoDepthReachesItsDepth) {
  const std::vector<Searched> searches = RunStrictSearches(PawnEndgame + "go depth 20\n");
  ASSERT_EQ(searches.size(), 1u);
  ASSERT_EQ(searches[0].lines.size(), 20u);
  for (int d = 1; d <= 20; ++d) {
    const Line& line = searches[0].lines[static_cast<std::size_t>(d - 1)];
    EXPECT_EQ(line.depth, d);
    EXPECT_GE(line.seldepth, d);  // quiescence and extensions go deeper
    EXPECT_EQ(line.multipv, 1);
  }
  EXPECT_EQ(searches[0].bestmove, searches[0].lines.back().pv.at(0));
}

TEST(StrictDepth, InfiniteGoesPastTheDefaultDepthUntilStop) {
  EngineSession engine(Strict);
  ASSERT_TRUE(
      SendAndWaitFor(engine, PawnEndgame + "go infinite\n", "info depth 13 ", ReplyTimeoutMs));
  EXPECT_EQ(engine.out().find("bestmove"), std::string::npos);
  EXPECT_TRUE(StopAndWaitForBestmove(engine, ReplyTimeoutMs));
  EXPECT_EQ(Quit(engine), 0);
}

TEST(StrictTime, MovetimeIsTheTimeGiven) {
  EngineSession engine(Strict);
  ASSERT_TRUE(SendAndWaitFor(engine, "position startpos\nisready\n", "readyok"));
  const Clock::time_point start = Clock::now();
  ASSERT_TRUE(SendAndWaitFor(engine, "go movetime 7000\n", "bestmove ", 60000));
  const long long ms = MsSince(start);
  EXPECT_GE(ms, 6900);  // the default protocol stops at 5.5 s
  EXPECT_LT(ms, 20000);
  EXPECT_EQ(Quit(engine), 0);
}

TEST(StrictTime, AFortyMoveControlGetsMoreThanTheOldCap) {
  EngineSession engine(Strict);
  ASSERT_TRUE(engine.SendLine("position startpos"));
  // 40 moves in 15 minutes: the time manager plans over 13 s for the move.
  ASSERT_TRUE(engine.SendLine("go wtime 900000 btime 900000 movestogo 40"));
  EXPECT_FALSE(engine.WaitForPrefix("bestmove ", 6000)) << "stopped at the old 5.5 s cap";
  EXPECT_TRUE(StopAndWaitForBestmove(engine, ReplyTimeoutMs));
  EXPECT_EQ(Quit(engine), 0);
}

TEST(StrictTime, APonderSearchCountsItsTimeAfterPonderhit) {
  EngineSession engine(Strict);
  ASSERT_TRUE(
      SendAndWaitFor(engine, "position startpos moves e2e4\nisready\n", "readyok", ReplyTimeoutMs));
  // Two minutes: an optimum of 2 s, which pondering uses up.
  ASSERT_TRUE(engine.SendLine("go ponder wtime 120000 btime 120000"));
  EXPECT_FALSE(engine.WaitForPrefix("bestmove ", 6000));
  const Clock::time_point hit = Clock::now();
  ASSERT_TRUE(SendAndWaitFor(engine, "ponderhit\n", "bestmove ", ReplyTimeoutMs));
  // Counted from the ponderhit, the optimum alone would take 2 s more.
  EXPECT_LT(MsSince(hit), 1500);
  EXPECT_EQ(Quit(engine), 0);
}

// --- the table kept between searches ---

TEST(StrictTable, KeptUntilUcinewgameOrClearHash) {
  const std::string search = OpenGame + "go depth 8\n";
  const std::vector<Searched> searches = RunStrictSearches(
      search + search + "ucinewgame\n" + search + search + "setoption name Clear Hash\n" + search);
  ASSERT_EQ(searches.size(), 5u);
  const std::vector<Searched> fresh = RunStrictSearches(search);
  ASSERT_EQ(fresh.size(), 1u);
  // "ucinewgame" and "Clear Hash" give the fresh engine's search again.
  EXPECT_EQ(Tree(searches[0]), Tree(fresh[0]));
  EXPECT_EQ(Tree(searches[2]), Tree(fresh[0]));
  EXPECT_EQ(Tree(searches[4]), Tree(fresh[0]));
  // "position" and "go" keep the table: the same depth for fewer nodes.
  for (std::size_t kept : {1u, 3u}) {
    SCOPED_TRACE(kept);
    ASSERT_EQ(searches[kept].lines.size(), 8u);
    EXPECT_LT(searches[kept].lines.back().nodes * 2, fresh[0].lines.back().nodes);
  }
}

// --- MultiPV ---

TEST(StrictMultiPv, LinesPerDepthBestFirstWithDistinctMoves) {
  const std::vector<Searched> searches =
      RunStrictSearches("setoption name MultiPV value 3\n" + OpenGame + "go depth 6\n");
  ASSERT_EQ(searches.size(), 1u);
  const Searched& search = searches[0];
  ASSERT_EQ(search.lines.size(), 18u);
  for (int d = 1; d <= 6; ++d) {
    SCOPED_TRACE(d);
    std::set<std::string> firstMoves;
    for (int k = 1; k <= 3; ++k) {
      const Line& line = search.lines[static_cast<std::size_t>(3 * (d - 1) + k - 1)];
      EXPECT_EQ(line.depth, d);
      EXPECT_EQ(line.multipv, k);
      ASSERT_FALSE(line.pv.empty());
      firstMoves.insert(line.pv[0]);
      if (k > 1) {
        EXPECT_LE(line.scoreValue,
                  search.lines[static_cast<std::size_t>(3 * (d - 1) + k - 2)].scoreValue);
      }
    }
    EXPECT_EQ(firstMoves.size(), 3u);
  }
  EXPECT_EQ(search.bestmove, search.lines[15].pv[0]);
}

TEST(StrictMultiPv, CombinesWithSearchmovesAndTheMovesThereAre) {
  struct Case {
    std::string input;
    std::set<std::string> allowed;
    std::size_t lines;
  };
  const Case cases[] = {
      {"setoption name MultiPV value 3\nposition startpos\n"
       "go depth 3 searchmoves a2a3 b2b3 c2c3 h2h3\n",
       {"a2a3", "b2b3", "c2c3", "h2h3"},
       3},
      {"setoption name MultiPV value 5\nposition startpos\ngo depth 3 searchmoves a2a3 b2b3\n",
       {"a2a3", "b2b3"},
       2},
      // Two legal moves, however many lines are asked for.
      {"setoption name MultiPV value 256\nposition fen 7k/8/8/8/8/8/6q1/6RK w - - 0 1\n"
       "go depth 3\n",
       {"g1g2", "h1g2"},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const std::vector<Searched> searches = RunStrictSearches(c.input);
    ASSERT_EQ(searches.size(), 1u);
    const Searched& search = searches[0];
    ASSERT_FALSE(search.lines.empty());
    std::set<std::string> last;
    for (const Line& line : search.lines) {
      ASSERT_FALSE(line.pv.empty());
      EXPECT_EQ(c.allowed.count(line.pv[0]), 1u) << line.pv[0];
      EXPECT_LE(static_cast<std::size_t>(line.multipv), c.lines);
      if (line.depth == search.lines.back().depth) last.insert(line.pv[0]);
    }
    EXPECT_EQ(last.size(), c.lines);
    EXPECT_EQ(c.allowed.count(search.bestmove), 1u);
  }
}

TEST(StrictMultiPv, OptionRange) {
  const EngineRun run = RunEngine(
      "setoption name MultiPV value 0\nsetoption name multipv value 257\n"
      "setoption name MultiPV value 256\n",
      Strict);
  EXPECT_EQ(run.out,
            "info string option MultiPV: value 0 refused, it takes 1 to 256\n"
            "info string option MultiPV: value 257 refused, it takes 1 to 256\n");
}

// --- info lines ---

TEST(StrictInfo, CurrentMoveOnlyOnceASearchHasRunASecond) {
  EngineSession engine(Strict);
  ASSERT_TRUE(engine.SendLine(
      "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
  ASSERT_TRUE(SendAndWaitFor(engine, "go movetime 300\n", "bestmove ", ReplyTimeoutMs));
  EXPECT_EQ(engine.out().find("currmove"), std::string::npos) << engine.out();
  ASSERT_TRUE(SendAndWaitFor(engine, "go movetime 2500\n", "bestmove ", ReplyTimeoutMs));
  EXPECT_EQ(Quit(engine), 0);
  int seen = 0, lastDepth = -1, lastNumber = 0;
  for (const std::string& text : SplitLines(engine.out())) {
    if (text.find(" currmove ") == std::string::npos) continue;
    std::istringstream in(text);
    std::string info, depthWord, currmove, move, numberWord;
    int depth = 0, number = 0;
    in >> info >> depthWord >> depth >> currmove >> move >> numberWord >> number;
    EXPECT_EQ(depthWord + currmove + numberWord, "depthcurrmovecurrmovenumber") << text;
    EXPECT_GE(move.size(), 4u);
    // The numbers count the root moves of each iteration from 1 (the
    // first line shown may fall anywhere in its iteration); a root window
    // that fails searches the depth again from its first move.
    if (depth == lastDepth) {
      EXPECT_TRUE(number == lastNumber + 1 || number == 1) << text;
    } else if (lastDepth != -1) {
      EXPECT_EQ(number, 1) << text;
    }
    lastDepth = depth;
    lastNumber = number;
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

TEST(StrictInfo, PvsAreCompletedFromTheTableAsFarAsTheirDepth) {
  const std::vector<Searched> searches = RunStrictSearches(PawnEndgame + "go depth 12\n");
  ASSERT_EQ(searches.size(), 1u);
  // A node of the pv without a table move is searched a ply shallower, and
  // the quiescence search at its end keeps no quiet move: a line may end
  // one move short of its depth.
  for (const Line& line : searches[0].lines) {
    EXPECT_GE(line.pv.size() + 1, static_cast<std::size_t>(line.depth)) << line.depth;
  }
}

// Every move of the root brings the fifty-move count to 100: the search
// scores each as a draw without looking at it, and still plays the best.
TEST(StrictInfo, ARootOfFiftyMoveDrawsShowsAndPlaysItsMove) {
  const std::vector<Searched> searches = RunStrictSearches(
      "position fen 3R4/8/2N5/K4k2/8/2n5/8/8 w - - 99 119\ngo depth 3\n"
      "go wtime 300 btime 300 winc 10 binc 10\n");
  ASSERT_EQ(searches.size(), 2u);
  for (const Searched& search : searches) {
    ASSERT_FALSE(search.lines.empty());
    ASSERT_EQ(search.lines.back().pv.size(), 1u);
    EXPECT_EQ(search.bestmove, search.lines.back().pv[0]);
    EXPECT_EQ(search.bestmove.substr(0, 2),
              "d8");  // the rook: the only piece whose moves are drawn
  }
}

// --- the game's draws ---

// A game as a match runner plays it: one process, no "ucinewgame", the
// table kept from move to move. Black is winning; the earlier searches
// stored scores for positions whose lines held fewer repetitions, and
// h1h2 once walked into the third repetition (b2c1) on their word.
TEST(StrictDraws, AWonGameIsNotRepeatedAway) {
  const std::string start =
      "position fen r1bqk1nr/pppp1ppp/2n5/4p3/1bB1P3/P1N5/1PPP1PPP/R1BQK1NR b KQkq - 0 1 moves";
  const std::vector<std::string> moves = {
      "b4c3", "d1f3", "c3d2", "e1d2", "g8f6", "g1e2", "d7d6", "b2b4", "a7a5", "c1b2", "a5b4",
      "a3b4", "a8a1", "h1a1", "c6b4", "c4f7", "e8f7", "f3b3", "d6d5", "b3b4", "f6e4", "d2d1",
      "d8h4", "b4a5", "e4f2", "d1c1", "h4c4", "a1a4", "c4e2", "c1b1", "e2d1", "b2c1", "f7e6",
      "a5c7", "f2d3", "c2d3", "d1a4", "c1b2", "a4d1", "c7c1", "d1d3", "c1c2", "d3c2", "b1c2",
      "h8f8", "b2c3", "f8f2", "c3d2", "f2g2", "h2h3", "e6d6", "h3h4", "g2h2", "h4h5", "c8f5",
      "c2c1", "h2h1", "c1b2", "h1h2", "b2c1", "h2h1", "c1b2"};
  std::string input = "setoption name Hash value 16\n";
  for (std::size_t played = moves.size() - 8; played <= moves.size(); played += 2) {
    input += start;
    for (std::size_t i = 0; i < played; ++i) input += " " + moves[i];
    input += "\ngo depth 10\n";
  }
  const std::vector<Searched> searches = RunStrictSearches(input);
  ASSERT_EQ(searches.size(), 5u);
  EXPECT_NE(searches.back().bestmove, "h1h2");
  EXPECT_GT(searches.back().lines.back().scoreValue, 300) << searches.back().lines.back().score;
}

// The fifty-move rule holds at 100 plies without a capture or a pawn move,
// and a mate on the hundredth ply is still a mate.
TEST(StrictDraws, TheFiftyMoveRuleCountsAHundredPlies) {
  for (int counter : {0, 45, 46, 47, 48, 49, 97}) {
    SCOPED_TRACE(counter);
    const std::vector<Searched> searches =
        RunStrictSearches("position fen 8/8/8/8/6R1/7k/5K2/8 w - - " + std::to_string(counter) +
                          " 95\ngo depth 14\n");
    ASSERT_EQ(searches.size(), 1u);
    ASSERT_FALSE(searches[0].lines.empty());
    EXPECT_EQ(searches[0].lines.back().score, "mate 2");
  }
  // One move before the hundredth ply with no mate in one: the game is drawn.
  const std::vector<Searched> drawn =
      RunStrictSearches("position fen 8/8/8/8/8/2k5/8/KQ6 w - - 99 120\ngo depth 10\n");
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_FALSE(drawn[0].lines.empty());
  EXPECT_EQ(drawn[0].lines.back().score, "cp 0");
}

// A single legal reply on a clock: a short search that shows its score and
// line, and a ponder move, as a GUI or an analysis library reads them.
TEST(StrictDraws, ASingleReplyOnAClockIsSearchedBriefly) {
  const EngineRun run = RunEngine(
      "position fen rnbqkbnr/ppppp1pp/8/5p1Q/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 1 2\n"
      "go wtime 10000 btime 10000 winc 100 binc 100\n",
      Strict);
  const std::vector<Searched> searches = ReadSearches(run.out);
  ASSERT_EQ(searches.size(), 1u);
  ASSERT_FALSE(searches[0].lines.empty()) << run.out;
  EXPECT_TRUE(StartsWith(searches[0].lines.back().score, "cp ")) << run.out;
  EXPECT_EQ(searches[0].lines.back().pv.at(0), "g7g6");
  EXPECT_NE(run.out.find("bestmove g7g6 ponder "), std::string::npos) << run.out;
}

}  // namespace
}  // namespace quendle::test
