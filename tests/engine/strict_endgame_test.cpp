// What --strict knows about endgames, over real pipes: a search of a dead
// draw scores every iteration 0, and a capture into one is taken as a draw
// rather than as the piece it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

// The "score cp N" or "score mate N" of each iteration's line.
std::vector<std::string> IterationScores(const std::string& out) {
  std::vector<std::string> scores;
  for (const std::string& line : SplitLines(out)) {
    if (!StartsWith(line, "info depth ")) continue;
    const std::size_t at = line.find(" score ");
    if (at == std::string::npos) continue;
    const std::size_t end = line.find(' ', line.find(' ', at + 7) + 1);
    scores.push_back(line.substr(at + 1, end - at - 1));
  }
  return scores;
}

TEST(StrictEndgameSearch, DeadDrawsScoreZeroAtEveryDepth) {
  for (const char* fen : {"8/8/4k3/8/8/3BK3/8/8 w - - 0 1",
                          "8/8/4k3/8/8/3NK3/8/8 b - - 0 1",
                          "5b2/8/4k3/8/8/4K3/8/2B5 w - - 0 1"}) {
    SCOPED_TRACE(fen);
    const EngineRun run =
        RunEngine("position fen " + std::string(fen) + "\ngo depth 8\n", {"--strict"});
    const std::vector<std::string> scores = IterationScores(run.out);
    ASSERT_EQ(scores.size(), 8u) << run.out;
    for (const std::string& score : scores) EXPECT_EQ(score, "score cp 0");
  }
}

TEST(StrictEndgameSearch, ACaptureIntoADeadDrawIsADraw) {
  // Taking the rook leaves king and bishop against king: nothing but a
  // draw, and the best there is for the side down a rook for a bishop.
  const std::string input = "position fen 8/8/4k3/8/2r5/3B4/4K3/8 w - - 0 1\ngo depth 6\n";
  const std::vector<std::string> strict = IterationScores(RunEngine(input, {"--strict"}).out);
  ASSERT_FALSE(strict.empty());
  EXPECT_EQ(strict.back(), "score cp 0");
}

}  // namespace
}  // namespace quendle::test
