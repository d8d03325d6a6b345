// Perft speed: nodes per second of the generator and the move maker together.
#include <benchmark/benchmark.h>

#include "board/fen.h"
#include "board/keys.h"
#include "board/make_move.h"
#include "engine/perft.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"

namespace quendle {
namespace {

// Times whole Perft runs from one position and checks the count once, after the loop, so the check
// costs no measured time.
void RunPerft(benchmark::State& state, const char* fen, int depth, std::uint64_t expected) {
  InitAttackTables();
  const Board board = ParseFen(fen);
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    nodes = Perft(board, depth);
    benchmark::DoNotOptimize(nodes);
  }
  if (nodes != expected) state.SkipWithError("wrong perft count");
  state.counters["nodes"] = static_cast<double>(nodes);
  // The variable nodes holds the count of the last run, so multiplying by the iterations gives the
  // total that kIsRate divides by the time: 3 runs of 119060324 make 357180972 nodes.
  state.counters["nodes_per_second"] =
      benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

void BM_PerftStartDepth6(benchmark::State& state) {
  RunPerft(state, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 119060324);
}

void BM_PerftMiddlegameDepth5(benchmark::State& state) {
  RunPerft(
      state, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 193690690);
}

// The same count with the key-updating move maker that the search uses.
std::uint64_t KeyedPerft(const Board& board, PositionKey key, int depth) {
  // A leaf counts as one node, so the moves at depth 1 are also made and their keys updated rather
  // than just counted from the list.
  if (depth == 0) return 1;
  MoveList list;
  list.count = 0;
  GenerateMoves(board, &list);
  std::uint64_t total = 0;
  for (int i = 0; i < list.count; ++i) {
    // Each move starts from a fresh copy of board and key, so nothing has to be taken back between
    // siblings.
    Board child = board;
    PositionKey childKey = key;
    MakeMove(child, list.moves[i], childKey);
    // The count does not depend on the key, so this keeps the key updates from being dropped as
    // unused work.
    benchmark::DoNotOptimize(childKey);
    total += KeyedPerft(child, childKey, depth - 1);
  }
  return total;
}

void BM_KeyedPerftMiddlegameDepth4(benchmark::State& state) {
  InitAttackTables();
  const Board board =
      ParseFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    nodes = KeyedPerft(board, ComputeKey(board), 4);
    benchmark::DoNotOptimize(nodes);
  }
  if (nodes != 4085603) state.SkipWithError("wrong perft count");
  state.counters["nodes_per_second"] =
      benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PerftStartDepth6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PerftMiddlegameDepth5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_KeyedPerftMiddlegameDepth4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quendle
