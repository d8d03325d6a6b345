// Nanoseconds per Evaluate call (the time per iteration), over fixed sets of
// opening, middlegame and endgame positions and over all of them mixed; and
// per evaluation of a child as the move ordering asks for it, over every
// legal child of the mixed positions, from its parent and in full.
#include <benchmark/benchmark.h>

#include <vector>

#include "board/fen.h"
#include "board/make_move.h"
#include "eval/child_eval.h"
#include "eval/evaluate.h"
#include "movegen/attack_tables.h"
#include "movegen/movegen.h"

namespace quendle {
namespace {

// Each text sets its own side to move, and two of these have Black to move, so both values of
// whiteToMove reach Evaluate.
const char* const Openings[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "rnbqkb1r/ppp1pppp/5n2/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 1 3",
    "r1bqk2r/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQK2R w KQkq - 4 6",
    "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2",
};

const char* const Middlegames[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10",
    "2rq1rk1/pb2bppp/1p2pn2/2pn4/3P4/P1N1PN2/1PQ2PPP/R1B2RK1 w - - 0 13",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "3r1rk1/p4ppp/1qp1b3/4P3/8/1P3Q2/P1B2PPP/R4RK1 w - - 0 20",
    "r1b2rk1/2q1bppp/p2ppn2/1p6/3BPP2/2N2B2/PPP1Q1PP/2KR3R w - - 0 14",
};

const char* const Endgames[] = {
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/4k3/3p4/3P4/4K3/8/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/5pk1/6p1/7p/7P/6P1/5PK1/3r4 b - - 0 40",
    "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
    "8/8/8/4k3/8/2B5/3K4/8 w - - 0 1",
};

// Taking the array by reference lets N be deduced, so the loop covers exactly the listed texts.
template <std::size_t N>
std::vector<Board> Boards(const char* const (&fens)[N]) {
  std::vector<Board> boards;
  for (const char* fen : fens) boards.push_back(ParseFen(fen));
  return boards;
}

// Runs the timed loop shared by the four whole-board benchmarks. The attack tables are set up and
// the boards parsed before the loop, so neither is timed. One iteration evaluates one board, so
// the reported time is an average over the set. The set must not be empty, since boards[0] is read
// at once.
void EvaluateEach(benchmark::State& state, const std::vector<Board>& boards) {
  InitAttackTables();
  std::size_t next = 0;
  for (auto _ : state) {
    const Board& board = boards[next];
    benchmark::DoNotOptimize(Evaluate(board, static_cast<int>(board.whiteToMove), 0));
    // Wraps by comparison, which keeps a division out of the timed loop: with 6 boards next runs
    // from 0 to 5, and at 5 the test 5 + 1 == 6 sends it back to 0.
    next = next + 1 == boards.size() ? 0 : next + 1;
  }
}

void BM_EvaluateOpening(benchmark::State& state) { EvaluateEach(state, Boards(Openings)); }
void BM_EvaluateMiddlegame(benchmark::State& state) { EvaluateEach(state, Boards(Middlegames)); }
void BM_EvaluateEndgame(benchmark::State& state) { EvaluateEach(state, Boards(Endgames)); }
// Joins the three sets into 18 boards, six of each kind, so each kind has the same weight in
// BM_EvaluateMixed.
std::vector<Board> MixedBoards() {
  std::vector<Board> boards = Boards(Openings);
  for (const std::vector<Board>& more : {Boards(Middlegames), Boards(Endgames)}) {
    boards.insert(boards.end(), more.begin(), more.end());
  }
  return boards;
}

void BM_EvaluateMixed(benchmark::State& state) { EvaluateEach(state, MixedBoards()); }

// The parent is held as an index, not a pointer, so that it finds both the parent board and that
// parent's entry in bases.
struct Child {
  std::size_t parent;
  Board board;
};

std::vector<Child> ChildrenOf(const std::vector<Board>& parents) {
  std::vector<Child> children;
  for (std::size_t i = 0; i < parents.size(); ++i) {
    MoveList moves;
    // MoveList has no initialisers, so count is indeterminate until it is set here.
    moves.count = 0;
    GenerateMoves(parents[i], &moves);
    for (int m = 0; m < moves.count; ++m) {
      Child child{i, {}};
      // The child is written to a board of its own, so parents[i] stays unchanged for its
      // remaining moves.
      MakeMoveNoKey(parents[i], moves.moves[m], child.board);
      children.push_back(child);
    }
  }
  return children;
}

// Each iteration evaluates every child once; "per_child" is the time per
// child evaluation. What the children of a parent share is prepared
// beforehand (BM_PrepareChildEvaluations measures that, once per parent).
void SetTimePerChild(benchmark::State& state, std::size_t children) {
  // The library multiplies the count by the iterations, divides by the time and then inverts: 500
  // children over 1000 iterations in 0.05 s give 10,000,000 per second, shown as 100 ns per child.
  state.counters["per_child"] = benchmark::Counter(
      static_cast<double>(children),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EvaluateChildFromParent(benchmark::State& state) {
  InitAttackTables();
  const std::vector<Board> parents = MixedBoards();
  const std::vector<Child> children = ChildrenOf(parents);
  std::vector<ChildEvalBase> bases;
  // Filled in the order of parents, so bases[i] belongs to parents[i]; the lookup by child.parent
  // relies on that.
  for (const Board& parent : parents) bases.push_back(PrepareChildEvaluations(parent));
  for (auto _ : state) {
    for (const Child& child : children) {
      const Board& parent = parents[child.parent];
      // The side flag is the parent's, not the child's, and BM_EvaluateChildInFull passes the same
      // one, so the two timings cover the same requests.
      benchmark::DoNotOptimize(
          EvaluateChild(bases[child.parent], child.board, static_cast<int>(parent.whiteToMove)));
    }
  }
  SetTimePerChild(state, children.size());
}

void BM_EvaluateChildInFull(benchmark::State& state) {
  InitAttackTables();
  const std::vector<Board> parents = MixedBoards();
  const std::vector<Child> children = ChildrenOf(parents);
  for (auto _ : state) {
    for (const Child& child : children) {
      const Board& parent = parents[child.parent];
      benchmark::DoNotOptimize(Evaluate(child.board, static_cast<int>(parent.whiteToMove), 0));
    }
  }
  SetTimePerChild(state, children.size());
}

void BM_PrepareChildEvaluations(benchmark::State& state) {
  InitAttackTables();
  const std::vector<Board> parents = MixedBoards();
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PrepareChildEvaluations(parents[next]));
    next = next + 1 == parents.size() ? 0 : next + 1;
  }
}

BENCHMARK(BM_EvaluateOpening);
BENCHMARK(BM_EvaluateMiddlegame);
BENCHMARK(BM_EvaluateEndgame);
BENCHMARK(BM_EvaluateMixed);
BENCHMARK(BM_EvaluateChildFromParent);
BENCHMARK(BM_EvaluateChildInFull);
BENCHMARK(BM_PrepareChildEvaluations);

}  // namespace
}  // namespace quendle
