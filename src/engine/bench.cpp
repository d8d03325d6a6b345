// A fixed set of depth-limited searches, run by the default protocol's
// rules and by those of "--strict". Each node total changes whenever the
// search or anything it calls computes differently, so it is a signature of
// the search; the speed is the node total over the time taken.
#include "engine/bench.h"

#include <memory>
#include <new>

#include "board/fen.h"
#include "board/game.h"
#include "io/output.h"
#include "platform/platform.h"
#include "search/think.h"

namespace quendle {

namespace {

struct BenchPosition {
  const char* fen;
  int depth;
};

// Openings, middlegames with both kings castled or not, and endgames with
// passed pawns, so that every pruning and extension rule gets exercised.
inline constexpr BenchPosition BenchPositions[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 8},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 6},
    {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", 7},
    {"rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 4", 7},
    {"r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8", 7},
    {"r2q1rk1/1p1nbppp/p2pbn2/4p3/4P3/1NN1BP2/PPPQ2PP/2KR1B1R w - - 0 11", 6},
    {"2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 12", 6},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 6},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 9},
    {"8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1", 12},
    {"6k1/5ppp/8/8/8/8/1r3PPP/3R2K1 w - - 0 1", 8},
    {"8/5pk1/6p1/7p/1P5P/6P1/5PK1/8 w - - 0 1", 10},
    {"4r1k1/pp3ppp/8/3q4/8/1P3Q2/P4PPP/4R1K1 b - - 0 1", 7},
};

struct BenchResult {
  std::uint64_t nodes;
  std::uint64_t milliseconds;
};

// The selective search of "--strict" reaches these many plies deeper in the
// time the default protocol's search takes for its depths.
inline constexpr int StrictExtraDepth = 6;

// The default protocol's rules empty the table for each search; those of
// "--strict" keep it from one position to the next, as a game keeps it.
BenchResult RunSearches(TranspositionTable& table, const SearchRules& rules) {
  // Allocated once per bench: the history and the count tables are large.
  // Without the memory the bench counts no nodes instead of ending the engine.
  const std::unique_ptr<Game> game(new (std::nothrow) Game());
  const std::unique_ptr<SearchState> search(new (std::nothrow) SearchState());
  BenchResult result{0, 0};
  if (game == nullptr || search == nullptr) {
    WriteLine("info string bench: not enough memory");
    return result;
  }
  const std::uint64_t start = MonotonicMs();
  for (const BenchPosition& position : BenchPositions) {
    StartGame(*game, ParseFen(position.fen));
    const int depth = position.depth + (rules.selectiveSearch ? StrictExtraDepth : 0);
    Think(*search, table, *game, SearchLimits{depth, 0, false}, rules);
    result.nodes += search->nodes;
  }
  result.milliseconds = MonotonicMs() - start;
  return result;
}

// On a table of the bench's own, given back afterwards.
BenchResult RunSearchesOnOwnTable(std::uint64_t bytes, const SearchRules& rules) {
  TranspositionTable table;
  if (!TTResize(table, bytes)) {
    WriteLine("info string bench: not enough memory");
    return {0, 0};
  }
  const BenchResult result = RunSearches(table, rules);
  TTRelease(table);
  return result;
}

void PrintResult(const char* label, const BenchResult& result) {
  const std::uint64_t ms = result.milliseconds > 0 ? result.milliseconds : 1;
  PrintFormatted("%s%llu nodes %llu nps\n",
                 label,
                 static_cast<unsigned long long>(result.nodes),
                 static_cast<unsigned long long>(result.nodes * 1000 / ms));
}

}  // namespace

void RunBenchCommand(Engine& engine) {
  if (!engine.standardUci) {
    // The default protocol's table has the bench's size and keeps nothing
    // from one search to the next: the bench may search on it.
    PrintResult("", RunSearches(engine.table, DefaultSearchRules));
    return;
  }
  // "--strict" keeps its table for the game, in the size the user chose.
  PrintResult("", RunSearchesOnOwnTable(BenchTableBytes, DefaultSearchRules));
  PrintResult("strict bench: ", RunSearchesOnOwnTable(StrictBenchTableBytes, StrictSearchRules));
}

}  // namespace quendle
