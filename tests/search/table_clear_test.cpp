// A cleared table is as good as a new one: searches in an engine whose table
// a long search has filled print exactly what the same searches print in a
// freshly started engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quendle::test {
namespace {

struct SearchCase {
  const char* setup;  // the lines before "go", which clear the table too
  const char* go;
};

const SearchCase Cases[] = {
    {"position startpos moves e2e4 e7e5", "go depth 6"},
    {"position fen r2q1rk1/1p1nbppp/p2pbn2/4p3/4P3/1NN1BP2/PPPQ2PP/2KR1B1R w - - 0 11",
     "go depth 5"},
    {"position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "go depth 9"},
    {"ucinewgame\nposition fen 6k1/5ppp/8/8/8/8/1r3PPP/3R2K1 w - - 0 1", "go depth 8"},
};

// The search's lines up to "bestmove", with the time fields taken out (the
// elapsed-time line after it is waited for, so that the next search's lines
// start clean).
std::vector<std::string> SearchLines(EngineSession& engine, const std::string& go) {
  const std::size_t from = engine.out().size();
  engine.SendLine(go);
  if (!engine.WaitForPrefix("elapsed time: ", 120000)) return {"no bestmove"};
  std::vector<std::string> lines;
  std::size_t start = from;
  const std::string& out = engine.out();
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    std::string line = out.substr(start, end - start);
    start = end + 1;
    const std::size_t time = line.find(" time ");
    if (line.rfind("info depth ", 0) == 0 && time != std::string::npos) {
      line.erase(time, line.find(" nodes ") - time);
    }
    lines.push_back(line);
    if (line.rfind("bestmove ", 0) == 0) break;
  }
  return lines;
}

std::vector<std::string> FreshEngineLines(const SearchCase& c) {
  EngineSession engine;
  engine.SendLine(c.setup);
  return SearchLines(engine, c.go);
}

// A search that runs for a second stores far more than any of the cases.
void FillTable(EngineSession& engine) {
  engine.SendLine("go movetime 1000");
  ASSERT_TRUE(engine.WaitForPrefix("elapsed time: ", 60000));
}

TEST(TableClear, SearchesAfterAFilledTableMatchAFreshEngine) {
  EngineSession engine;
  engine.SendLine(
      "position fen r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8");
  for (const SearchCase& c : Cases) {
    SCOPED_TRACE(std::string(c.setup) + " / " + c.go);
    FillTable(engine);
    engine.SendLine(c.setup);
    EXPECT_EQ(SearchLines(engine, c.go), FreshEngineLines(c));
  }
  // The clear of "go" alone: the same position, no command in between.
  const SearchCase& same = Cases[0];
  engine.SendLine(same.setup);
  FillTable(engine);
  EXPECT_EQ(SearchLines(engine, same.go), FreshEngineLines(same));
}

}  // namespace
}  // namespace quendle::test
