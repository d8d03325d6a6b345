// The --strict search in-process: a table of tactical positions whose
// mates, won material and promotions a modest fixed depth finds.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "board/fen.h"
#include "board/game.h"
#include "movegen/attack_tables.h"
#include "search/engine_limits.h"
#include "search/search_rules.h"
#include "search/search_state.h"
#include "search/think.h"
#include "search/tt.h"

namespace quendle {
namespace {

// The last iteration reported: the reporter is a plain function.
IterationReport& LastReport() {
  static IterationReport report{};
  return report;
}

class SelectiveSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitAttackTables();
    ASSERT_TRUE(TTResize(table_, std::uint64_t{16} << 20));
  }
  static void TearDownTestSuite() { TTRelease(table_); }

  struct Outcome {
    std::string move;
    std::int32_t score;
    bool mate;
    int depth;
  };

  // A search of the position to the depth, on an emptied table, as a
  // "ucinewgame" and "go depth" of --strict would run it.
  static Outcome Search(const char* fen, int depth) {
    TTClear(table_);
    auto state = std::make_unique<SearchState>();
    auto game = std::make_unique<Game>();
    StartGame(*game, ParseFen(fen));
    SearchReporter reporter;
    reporter.iteration = [](const IterationReport& report) { LastReport() = report; };
    LastReport() = IterationReport{};
    SearchLimits limits{depth, 0, false};
    const SearchResult result = Think(*state, table_, *game, limits, StrictSearchRules, &reporter);
    char text[8] = "0000";
    if (result.best != 0) MoveToText(result.best, text);
    return {text, LastReport().score, LastReport().mate, LastReport().depth};
  }

  static TranspositionTable table_;
};

TranspositionTable SelectiveSearch::table_;

struct Tactic {
  const char* name;
  const char* fen;
  std::set<std::string> moves;  // every first move that reaches the result
  int mateIn;                   // 0: no mate, the score is at least minScore
  std::int32_t minScore;
};

const Tactic Tactics[] = {
    {"back-rank mate in one", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", {"d1d8"}, 1, 0},
    {"black's back-rank mate in one", "3r2k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", {"d8d1"}, 1, 0},
    {"two rooks mate in two", "7k/8/8/8/8/8/R7/1R4K1 w - - 0 1", {"a2a7", "b1b7"}, 2, 0},
    {"queen sacrifice, then the rook mates",
     "r1b2k1r/ppp1bppp/8/1B1Q4/5q2/2P5/PPP2PPP/R3R1K1 w - - 1 1",
     {"d5d8"},
     2,
     0},
    {"knight check opens the bishop's mate",
     "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1",
     {"d5f6"},
     2,
     0},
    {"bishop sacrifice draws the king into a mate in three",
     "r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1",
     {"f8c5"},
     3,
     0},
    // Pawns stay on the board: a lone minor piece cannot win, and the
    // evaluation knows it.
    {"knight fork of king and queen", "q3k3/7p/8/3N4/8/8/7P/4K3 w - - 0 1", {"d5c7"}, 0, 200},
    {"pawn wins the pinned knight", "4k3/1p4pp/2n5/1B6/3P4/8/6PP/4K3 w - - 0 1", {"d4d5"}, 0, 150},
    {"promotion", "8/1P6/8/8/8/8/6k1/K7 w - - 0 1", {"b7b8q"}, 0, 700},
};

TEST_F(SelectiveSearch, FindsTheMatesAndTheWonMaterial) {
  constexpr int Depth = 6;
  for (const Tactic& t : Tactics) {
    SCOPED_TRACE(t.name);
    const Outcome found = Search(t.fen, Depth);
    EXPECT_EQ(found.depth, Depth);
    EXPECT_EQ(t.moves.count(found.move), 1u) << "played " << found.move;
    if (t.mateIn != 0) {
      EXPECT_TRUE(found.mate);
      EXPECT_EQ(found.score, MateScore - (2 * t.mateIn - 1));
    } else {
      EXPECT_FALSE(found.mate);
      EXPECT_GE(found.score, t.minScore);
    }
  }
}

}  // namespace
}  // namespace quendle
