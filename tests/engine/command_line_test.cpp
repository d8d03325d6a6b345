// The command line over real process runs: the flags that answer at once,
// and refused arguments. The engine's input stays open in each run, so an
// engine that started instead of answering would not exit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command_line.h"
#include "support/engine_process.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

struct ArgumentsCase {
  const char* name;
  std::vector<std::string> args;
  std::string out;
  std::string err;
  int exitCode;
};

void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

std::string Refusal(const std::string& argument) {
  return "quendle: unknown argument '" + argument + "'\n" + UsageText();
}

class CommandLineRuns : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(CommandLineRuns, AnswerAndExitWithoutReadingInput) {
  const ArgumentsCase& c = GetParam();
  EngineSession engine(c.args);
  ASSERT_TRUE(engine.started());
  EXPECT_EQ(engine.WaitForExit(5000), c.exitCode);
  EXPECT_EQ(engine.out(), c.out);
  EXPECT_EQ(engine.err(), c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineRuns,
    ::testing::Values(
        ArgumentsCase{"help", {"--help"}, UsageText(), "", 0},
        ArgumentsCase{"short_help", {"-h"}, UsageText(), "", 0},
        ArgumentsCase{"version", {"--version"}, "Quendle 1.0\n", "", 0},
        ArgumentsCase{"version_after_a_flag", {"--lf", "--version"}, "Quendle 1.0\n", "", 0},
        ArgumentsCase{"help_after_strict", {"--strict", "--help"}, UsageText(), "", 0},
        ArgumentsCase{"unknown_flag", {"--bogus"}, "", Refusal("--bogus"), 2},
        ArgumentsCase{"unknown_word", {"go"}, "", Refusal("go"), 2},
        ArgumentsCase{"flags_are_case_sensitive", {"--LF"}, "", Refusal("--LF"), 2},
        ArgumentsCase{"empty_argument", {""}, "", Refusal(""), 2},
        // The first argument that decides wins; a refused one stops the bench.
        ArgumentsCase{"refused_before_bench", {"--x", "bench"}, "", Refusal("--x"), 2},
        ArgumentsCase{"refused_after_bench", {"bench", "--x"}, "", Refusal("--x"), 2},
        ArgumentsCase{"refused_before_help", {"--x", "--help"}, "", Refusal("--x"), 2},
        ArgumentsCase{"help_before_refused", {"--help", "--x"}, UsageText(), "", 0}));

TEST(Usage, NamesEveryFlagAndTheBench) {
  const std::string usage = UsageText();
  for (const char* word : {"--strict", "--lf", "bench", "--help", "--version"}) {
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(usage.back(), '\n');
}

// The usage lists the options standard UCI offers, every one "uci" prints.
TEST(Usage, NamesEveryOptionOfStrictUci) {
  std::string usage;
  for (const char c : std::string(UsageText())) {
    if (c != ' ' && c != '\n') usage += c;
  }
  const EngineRun run = RunEngine("uci\n", {"--strict"});
  const std::string prefix = "option name ", suffix = " type ";
  int options = 0;
  for (const std::string& line : SplitLines(run.out)) {
    if (!StartsWith(line, prefix)) continue;
    ++options;
    std::string name;
    for (const char c : line.substr(prefix.size(), line.find(suffix) - prefix.size())) {
      if (c != ' ') name += c;
    }
    EXPECT_NE(usage.find(name), std::string::npos) << name;
  }
  EXPECT_GT(options, 0) << run.out;
}

// The flags that start the engine are taken, alone and together.
TEST(EngineFlags, StartTheEngine) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--lf"}, {"--strict"}, {"--lf", "--strict"}}) {
    const EngineRun run = RunEngine("isready\n", args);
    EXPECT_EQ(run.out, "readyok\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exitCode, 0);
  }
}

}  // namespace
}  // namespace quendle::test
