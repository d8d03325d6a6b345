// Command soup: long runs of random, mostly malformed command lines sent to
// the real binary. Whatever arrives, the engine must keep running, answer
// every "go" with exactly one "bestmove", print nothing on standard error and
// end with exit code 0; in the sanitizer build this also proves that no
// board a FEN or a move token can produce makes it read or write outside its
// tables.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "movegen/perft_positions.h"
#include "support/engine_process.h"

namespace quendle::test {
namespace {

// Seeded generator of input lines. A seed gives the same lines only while every branch makes the
// same draws in the same order, so a new choice or an extra draw changes everything after it.
class CommandSoup {
 public:
  explicit CommandSoup(unsigned seed) : random_(seed), fens_(LoadFens()) {}

  // One draw from 0 to 99 picks the kind: below 35 a position, 35 to 49 a go, 50 to 57 a perft, 58
  // to 61 a run of up to 19999 x's, and the rest a fixed entry.
  std::string Line() {
    const int kind = Below(100);
    if (kind < 35) return PositionLine();
    if (kind < 50) {
      ++goLines_;
      return std::string("go ").append(Pick({"depth 1",
                                             "depth 2",
                                             "depth 3",
                                             "movetime 15",
                                             "wtime 150 btime 150",
                                             "depth 2 movetime 40",
                                             "movetime 0 depth 1",
                                             "winc 5 wtime 90"}));
    }
    if (kind < 58)
      return std::string("perft ").append(Pick({"-1", "0", "1", "2", "x", "", "-9999999999"}));
    if (kind < 62) return std::string(static_cast<std::size_t>(Below(20000)), 'x');
    // The tabbed and upper-case go lines do not add to goLines_, so the test's count holds only if
    // the engine prints no bestmove for them.
    return Pick({"movlist",
                 "sortedmoves",
                 "boardscore",
                 "boardkey",
                 "printboard",
                 "ucinewgame",
                 "isready",
                 "uci",
                 "help",
                 "cls",
                 "stop",
                 "setoption name Hash value 1",
                 "\t",
                 "go\tdepth 1",
                 "GO depth 1",
                 "position",
                 "position fen",
                 ""});
  }

  int GoLines() const { return goLines_; }

 private:
  static std::vector<std::string> LoadFens() {
    std::vector<std::string> fens;
    for (const PerftPosition& p : LoadPerftPositions()) fens.push_back(p.fen);
    return fens;
  }

  // Needs n of at least 1: for 0 the range would run from 0 to -1, which the distribution does not
  // allow.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  std::string Pick(std::initializer_list<const char*> choices) {
    return *(choices.begin() + Below(static_cast<int>(choices.size())));
  }

  // A real position with a few pieces, flags or fields spoilt, or plain junk.
  std::string Fen() {
    if (Below(10) < 3) {
      std::string junk;
      const int length = Below(40);
      for (int i = 0; i < length; ++i) junk += "pnbrqkPNBRQK12345678/x -"[Below(24)];
      return junk;
    }
    // Relies on a non-empty list and on a space after each FEN's piece placement, since the edits
    // below draw only from the indexes before that space.
    std::string fen = fens_[static_cast<std::size_t>(Below(static_cast<int>(fens_.size())))];
    const std::size_t placementEnd = fen.find(' ');
    for (int n = Below(4); n > 0; --n) {
      const std::size_t i = static_cast<std::size_t>(Below(static_cast<int>(placementEnd)));
      // Slashes stay, so the number of ranks holds, but their width may not: an 8 turned into p
      // describes one square instead of eight.
      if (fen[i] != '/') fen[i] = "pnbrqkPNBRQK1"[Below(13)];
    }
    if (Below(2) == 0) fen.append(" ").append(Pick({"KQkq", "Kk", "Qq", "-", "q"}));
    if (Below(2) == 0) fen.append(" ").append(Pick({"-", "a3", "b6", "d6", "e3", "h6", "z9"}));
    // Keeps between 0 and size + 7 characters, and the eight draws from size upwards leave the
    // text whole. For 56 characters that is 8 draws of 64, so one in eight is uncut.
    return fen.substr(0, static_cast<std::size_t>(Below(static_cast<int>(fen.size()) + 8)));
  }

  std::string MoveToken() {
    std::string token;
    for (int i = 0; i < 2; ++i) {
      token += "abcdefghAHz"[Below(11)];
      token += "123456780"[Below(9)];
    }
    // The empty suffix is listed three times in nine, so a third of the tokens have the plain
    // four-character form.
    return token.append(Pick({"", "", "", "q", "Q", "n", "k", "p", "qq"}));
  }

  std::string PositionLine() {
    std::string line = "position startpos";
    if (Below(3) != 0) line = std::string("position fen ").append(Fen());
    if (Below(10) < 7) {
      line += " moves";
      // Real opening moves first, so that some replays get somewhere.
      static const char* const Opening[] = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6"};
      for (int i = Below(7); i > 0; --i) line.append(" ").append(Opening[6 - i]);
      for (int i = Below(5); i > 0; --i) line.append(" ").append(MoveToken());
    }
    return line;
  }

  std::mt19937 random_;
  std::vector<std::string> fens_;
  int goLines_ = 0;
};

// A prefix counts only at the start of a line, and a last line without a newline is counted too.
int CountLinesStartingWith(const std::string& text, const std::string& prefix) {
  int count = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.compare(start, prefix.size(), prefix) == 0) ++count;
    start = end + 1;
  }
  return count;
}

class RandomInput : public ::testing::TestWithParam<unsigned> {};

// The soup has no quit, so the engine has to end on its own when the input runs out. GoLines() is
// read only after all 150 lines are made, as the count grows with each Line() call.
TEST_P(RandomInput, EngineSurvivesAndAnswersEveryGo) {
  CommandSoup soup(GetParam());
  std::string input;
  for (int i = 0; i < 150; ++i) input.append(soup.Line()).append("\n");
  const EngineRun run = RunEngine(input);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(CountLinesStartingWith(run.out, "bestmove "), soup.GoLines());
}

// Range leaves out its end, so the seeds are 1 to 12.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomInput, ::testing::Range(1u, 13u));

}  // namespace
}  // namespace quendle::test
