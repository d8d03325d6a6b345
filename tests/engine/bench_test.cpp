// "bench": its node totals are the signatures of the search and the
// evaluation, by the default protocol's rules and by those of "--strict". A
// change that alters one changes what the engine plays, so it must be
// deliberate: update the number here in the same commit and say why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/sanitizers.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

constexpr unsigned long long BenchSignature = 545176;
constexpr unsigned long long StrictBenchSignature = 1085414;
static_assert(StrictBenchSignature != BenchSignature, "the two benches search by other rules");

const std::string StrictLabel = "strict bench: ";

// "<label><nodes> nodes <nps> nps" with a speed above 0: the nodes; 0 for
// any other line.
unsigned long long BenchNodes(const std::string& line, const std::string& label) {
  static const std::regex form("([0-9]+) nodes ([0-9]+) nps");
  std::smatch match;
  if (!StartsWith(line, label)) return 0;
  const std::string rest = line.substr(label.size());
  if (!std::regex_match(rest, match, form) ||
      std::strtoull(match[2].str().c_str(), nullptr, 10) == 0)
    return 0;
  return std::strtoull(match[1].str().c_str(), nullptr, 10);
}

TEST(Bench, PrintsTheSignatureNodeTotalAndSpeedAsItsLastLine) {
  if (AddressSanitized) GTEST_SKIP() << "a full bench is too slow under the sanitizers";
  const EngineRun run = RunEngineFromFile("/dev/null", {"bench"});
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_FALSE(run.out.empty());
  ASSERT_EQ(run.out.back(), '\n');
  const std::size_t start = run.out.rfind('\n', run.out.size() - 2);
  const std::string last = run.out.substr(start == std::string::npos ? 0 : start + 1);
  char* end = nullptr;
  const unsigned long long nodes = std::strtoull(last.c_str(), &end, 10);
  EXPECT_EQ(nodes, BenchSignature) << last;
  const std::string rest(end);
  ASSERT_EQ(rest.rfind(" nodes ", 0), 0u) << last;
  const std::string nps = rest.substr(7);
  EXPECT_GT(std::strtoull(nps.c_str(), nullptr, 10), 0u) << last;
  EXPECT_EQ(nps.substr(nps.find(' ')), " nps\n") << last;
}

struct BenchCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  bool strict;
};

void PrintTo(const BenchCase& c, std::ostream* os) { *os << c.name; }

class BenchTotals : public ::testing::TestWithParam<BenchCase> {};

// Whatever came before it, the bench prints the same totals: the default
// protocol's alone, and with "--strict" its own after it.
TEST_P(BenchTotals, AreTheSignatures) {
  if (AddressSanitized) GTEST_SKIP() << "a full bench is too slow under the sanitizers";
  const EngineRun run = RunEngine(GetParam().input, GetParam().args);
  ASSERT_EQ(run.exitCode, 0);
  std::vector<std::string> benchLines;
  for (const std::string& line : SplitLines(run.out)) {
    if (line.find(" nodes ") != std::string::npos && !StartsWith(line, "info ")) {
      benchLines.push_back(line);
    }
  }
  ASSERT_EQ(benchLines.size(), GetParam().strict ? 2u : 1u) << run.out;
  EXPECT_EQ(BenchNodes(benchLines[0], ""), BenchSignature) << benchLines[0];
  if (GetParam().strict) {
    EXPECT_EQ(BenchNodes(benchLines[1], StrictLabel), StrictBenchSignature) << benchLines[1];
  }
}

const std::string AfterASearch =
    "position fen 6k1/5ppp/8/8/8/8/1r3PPP/3R2K1 w - - 0 1\ngo depth 6\n";

INSTANTIATE_TEST_SUITE_P(
    Bench, BenchTotals,
    ::testing::Values(BenchCase{"typed", {}, AfterASearch + "bench\n", false},
                      BenchCase{"strict_command_line", {"--strict", "bench"}, "", true},
                      BenchCase{"strict_typed_after_a_small_hash_and_a_search",
                                {"--strict"},
                                "setoption name Hash value 1\n" + AfterASearch + "bench\n",
                                true},
                      // What waits behind a typed bench runs after both lines.
                      BenchCase{"strict_typed_then_quit", {"--strict"}, "bench\nquit\n", true},
                      BenchCase{"strict_typed_then_stop_and_quit",
                                {"--strict"},
                                "bench\nstop\nisready\nquit\n",
                                true}));

// The info lines of a session without what changes from run to run.
std::vector<std::string> SearchLines(const std::string& out) {
  static const std::regex clock(" (nps|time) [0-9]+");
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(out)) {
    if (StartsWith(line, "info depth ") || StartsWith(line, "bestmove ")) {
      lines.push_back(std::regex_replace(line, clock, ""));
    }
  }
  return lines;
}

// A bench typed in a game leaves the game's kept table as it was: the next
// search finds it as it would have without the bench.
TEST(StrictBench, LeavesTheKeptTableAsItWas) {
  if (AddressSanitized) GTEST_SKIP() << "a full bench is too slow under the sanitizers";
  const std::string before = "setoption name Hash value 1\nposition startpos\ngo depth 7\n";
  const std::string after = "position startpos moves e2e4\ngo depth 6\n";
  const EngineRun plain = RunEngine(before + after, {"--strict"});
  const EngineRun benched = RunEngine(before + "bench\n" + after, {"--strict"});
  const std::vector<std::string> expected = SearchLines(plain.out);
  ASSERT_FALSE(expected.empty());
  // The table the bench must leave holds something.
  static const std::regex filled(".* hashfull [1-9].*");
  EXPECT_TRUE(std::regex_match(expected[expected.size() - 2], filled)) << expected.back();
  EXPECT_EQ(SearchLines(benched.out), expected);
}

}  // namespace
}  // namespace quendle::test
