// "UCI_LimitStrength", "UCI_Elo" and "UCI_ShowWDL" over real pipes: a weak
// rating still plays a legal move from its lines and shows that move's true
// score, every scored line carries its chances with UCI_ShowWDL, and with
// both off a search prints what it printed before they came.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/reference_blocks.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

const std::vector<std::string> Strict = {"--strict"};

// The line with the digits after " time " and " nps " shown as 0, byte for
// byte otherwise.
std::string MaskTimeAndNps(std::string line) {
  for (const std::string key : {" time ", " nps "}) {
    const std::size_t at = line.find(key);
    if (at == std::string::npos) continue;
    const std::size_t start = at + key.size();
    std::size_t end = start;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    if (end > start) line = line.substr(0, start) + "0" + line.substr(end);
  }
  return line;
}

TEST(StrengthOptionsOff, SearchesPrintWhatTheyPrintedBefore) {
  const std::vector<ReferenceBlock> blocks = ReadReferenceBlocks("strict-reference.txt");
  ASSERT_EQ(blocks.size(), 3u);
  for (const ReferenceBlock& block : blocks) {
    SCOPED_TRACE(block.commands);
    const EngineRun run = RunEngine(block.commands, Strict);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> got = SplitLines(run.out);
    for (std::string& line : got) line = MaskTimeAndNps(line);
    EXPECT_EQ(got, block.expected);
  }
}

// An iteration's line: its depth, first move and score ("cp N", "mate N").
struct InfoLine {
  int depth = 0;
  std::string move;
  std::string score;
  std::string wdl;  // "W D L", empty without
};

bool ReadInfo(const std::string& text, InfoLine& info) {
  if (!StartsWith(text, "info depth ") || text.find(" score ") == std::string::npos) return false;
  std::istringstream in(text);
  std::string word;
  in >> word >> word >> info.depth;
  while (in >> word) {
    if (word == "score") {
      std::string kind, value;
      in >> kind >> value;
      info.score = kind + " " + value;
    } else if (word == "wdl") {
      std::string win, draw, loss;
      in >> win >> draw >> loss;
      info.wdl = win + " " + draw + " " + loss;
    } else if (word == "pv") {
      in >> info.move;  // none for a mated root
      return true;
    }
  }
  return false;
}

// Each search of a run: its info lines and its move.
struct Search {
  std::vector<InfoLine> infos;
  std::string bestmove;
};

std::vector<Search> Searches(const std::string& out) {
  std::vector<Search> searches(1);
  for (const std::string& text : SplitLines(out)) {
    InfoLine info;
    if (ReadInfo(text, info)) {
      searches.back().infos.push_back(info);
    } else if (StartsWith(text, "bestmove ")) {
      std::istringstream in(text.substr(9));
      in >> searches.back().bestmove;
      searches.emplace_back();
    }
  }
  searches.pop_back();
  return searches;
}

std::string Repeated(const std::string& commands, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += commands;
  return all;
}

// At the lowest rating, each search plays one of the four lines the full
// engine finds with MultiPV 4 at the depth it completed, and its last info
// line is that move with the score the full engine gives it. A hanging
// queen is taken; among close quiet moves the choice varies. With helper
// threads set, the rating's search still runs alone: the same holds.
TEST(LimitStrength, LowestRatingPlaysOneOfItsLinesWithItsTrueScore) {
  for (const char* threads : {"", "setoption name Threads value 4\n"}) {
    SCOPED_TRACE(threads);
    struct Case {
      const char* fen;
      const char* capture;  // the move every search should play; nullptr: none
    };
    const Case cases[] = {
        {"4k3/8/8/8/q7/8/8/R3K3 w - - 0 1", "a1a4"},
        {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 1", nullptr},
    };
    constexpr int Runs = 12;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.fen);
      const std::string search =
          "ucinewgame\nposition fen " + std::string(c.fen) + "\ngo depth 3\n";
      const std::vector<Search> full =
          Searches(RunEngine("setoption name MultiPV value 4\n" + search, Strict).out);
      ASSERT_EQ(full.size(), 1u);
      std::map<std::pair<int, std::string>, std::string> scores;  // (depth, move): score
      for (const InfoLine& info : full[0].infos) scores[{info.depth, info.move}] = info.score;

      const EngineRun run = RunEngine(std::string(threads) +
                                          "setoption name UCI_LimitStrength value true\n"
                                          "setoption name UCI_Elo value 1000\n" +
                                          Repeated(search, Runs),
                                      Strict);
      EXPECT_EQ(run.err, "");
      const std::vector<Search> weak = Searches(run.out);
      ASSERT_EQ(weak.size(), static_cast<std::size_t>(Runs)) << run.out;
      int captures = 0, notFirst = 0;
      for (const Search& played : weak) {
        ASSERT_FALSE(played.infos.empty());
        const InfoLine& last = played.infos.back();
        EXPECT_EQ(last.move, played.bestmove);
        const auto found = scores.find({last.depth, played.bestmove});
        ASSERT_NE(found, scores.end()) << played.bestmove << " at depth " << last.depth;
        EXPECT_EQ(last.score, found->second) << played.bestmove;
        captures += c.capture != nullptr && played.bestmove == c.capture;
        notFirst += played.bestmove != full[0].bestmove;
      }
      if (c.capture != nullptr) {
        EXPECT_GE(captures, Runs - 2);
      } else {
        EXPECT_GT(notFirst, 0);  // twelve times the best of four close lines: no noise
      }
    }
  }
}

// With UCI_ShowWDL every scored line carries three numbers summing to
// 1000; a mate for the side to move is a certain win, a mate against it a
// certain loss.
TEST(ShowWdl, EveryScoredLineCarriesItsChances) {
  const EngineRun run = RunEngine(
      "setoption name UCI_ShowWDL value true\nsetoption name MultiPV value 3\n"
      "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 1\n"
      "go depth 4\n"
      "setoption name MultiPV value 1\n"
      "position fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1\ngo depth 3\n"
      "position fen k7/8/1K6/8/8/8/8/7R b - - 0 1\ngo depth 3\n"
      "position fen R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1\ngo depth 2\n"
      "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1200\n"
      "position startpos\ngo depth 3\n",
      Strict);
  int scored = 0;
  for (const std::string& text : SplitLines(run.out)) {
    if (text.find(" score ") == std::string::npos) continue;
    ++scored;
    InfoLine info;
    ASSERT_TRUE(ReadInfo(text, info)) << text;
    ASSERT_FALSE(info.wdl.empty()) << text;
    std::istringstream in(info.wdl);
    int win = -1, draw = -1, loss = -1;
    in >> win >> draw >> loss;
    EXPECT_EQ(win + draw + loss, 1000) << text;
    EXPECT_GE(std::min({win, draw, loss}), 0) << text;
    if (info.score == "mate 1") {
      EXPECT_EQ(info.wdl, "1000 0 0") << text;
    }
    if (StartsWith(info.score, "mate -") || info.score == "mate 0") {
      EXPECT_EQ(info.wdl, "0 0 1000") << text;
    }
  }
  EXPECT_GT(scored, 12);
  const std::vector<Search> searches = Searches(run.out);
  ASSERT_EQ(searches.size(), 5u);
  EXPECT_EQ(searches[1].infos.back().score, "mate 1");
  EXPECT_EQ(searches[2].infos.back().score, "mate -1");
  EXPECT_EQ(searches[3].infos.back().score, "mate 0");
}

}  // namespace
}  // namespace quendle::test
