// "go nodes" of --strict over pipes: with one thread the search is the
// same in every fresh engine, line for line, and it ends with the last
// iteration the node count allows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/text_lines.h"

namespace quendle {
namespace {

using test::EngineRun;
using test::RunEngine;
using test::StartsWith;

const std::vector<std::string> Strict = {"--strict"};

// The word after `key` in a line, or "".
std::string WordAfter(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(" " + key + " ");
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size() + 2;
  return line.substr(start, line.find(' ', start) - start);
}

// A search's lines that do not depend on the clock: the info lines without
// their time and nps, and the bestmove.
std::vector<std::string> ClockFreeLines(const std::string& out) {
  std::vector<std::string> kept;
  for (std::string line : test::SplitLines(out)) {
    if (!StartsWith(line, "info depth") && !StartsWith(line, "bestmove")) continue;
    if (line.find("currmove") != std::string::npos) continue;
    for (const std::string key : {" time ", " nps "}) {
      const std::size_t at = line.find(key);
      if (at == std::string::npos) continue;
      const std::size_t end = line.find(' ', at + key.size());
      line.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    kept.push_back(line);
  }
  return kept;
}

std::vector<std::string> Search(const std::string& position, const std::string& go) {
  const EngineRun run =
      RunEngine("setoption name Threads value 1\nposition " + position + "\n" + go + "\n", Strict);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return ClockFreeLines(run.out);
}

struct NodeCase {
  const char* position;
  long long nodes;
};

const NodeCase Cases[] = {
    {"startpos", 5000},
    {"startpos moves e2e4 c7c5 g1f3 d7d6", 40000},
    {"fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8", 3000},
    {"fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8", 60000},
    {"fen 8/5pk1/6p1/8/3R4/6P1/5PK1/1r6 w - - 0 40", 20000},
};

TEST(StrictNodeLimit, OneThreadPrintsTheSameLinesInEveryFreshEngine) {
  for (const NodeCase& c : Cases) {
    const std::string go = "go nodes " + std::to_string(c.nodes);
    SCOPED_TRACE(std::string(c.position) + " / " + go);
    const std::vector<std::string> first = Search(c.position, go);
    ASSERT_GE(first.size(), 3u);
    EXPECT_TRUE(StartsWith(first.back(), "bestmove ")) << first.back();
    EXPECT_EQ(Search(c.position, go), first);
  }
}

// Every iteration shown stays within the limit, and the next one, which a
// depth limit lets run, would have passed it: the search stopped for the
// nodes, neither later nor much earlier.
TEST(StrictNodeLimit, EndsWithTheLastIterationWithinTheCount) {
  for (const NodeCase& c : Cases) {
    const std::string go = "go nodes " + std::to_string(c.nodes);
    SCOPED_TRACE(std::string(c.position) + " / " + go);
    std::vector<std::string> limited = Search(c.position, go);
    ASSERT_GE(limited.size(), 2u);
    limited.pop_back();  // the bestmove
    for (const std::string& line : limited) {
      EXPECT_LE(std::stoll(WordAfter(line, "nodes")), c.nodes) << line;
    }
    const int depth = std::stoi(WordAfter(" " + limited.back(), "depth"));
    std::vector<std::string> deeper = Search(c.position, "go depth " + std::to_string(depth + 1));
    ASSERT_GE(deeper.size(), limited.size() + 1);
    EXPECT_EQ(std::vector<std::string>(deeper.begin(),
                                       deeper.begin() + static_cast<long>(limited.size())),
              limited);
    const std::string& next = deeper[limited.size()];
    EXPECT_EQ(std::stoi(WordAfter(next, "depth")), depth + 1) << next;
    EXPECT_GT(std::stoll(WordAfter(next, "nodes")), c.nodes) << next;
  }
}

}  // namespace
}  // namespace quendle
