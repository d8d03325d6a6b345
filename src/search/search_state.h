// Everything a search writes as it runs, in one record: the counters, the
// principal variation and quiet-move count tables, the move it settles on,
// its limits, clock and stop flag, and the line of keys from the game's
// start for repetitions. The engine owns the record of the command loop;
// the bench has one of its own.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/board.h"
#include "board/keys.h"
#include "platform/invariants.h"
#include "search/engine_limits.h"
#include "search/history.h"
#include "search/limits.h"
#include "search/search_report.h"
#include "search/search_rules.h"
#include "search/tablebase_probe.h"
#include "search/tt.h"

namespace quendle {

// One line of a MultiPV search as it was last shown: its moves, its score
// as the root chose it and as it is reported, and whether its moves end in
// the checkmate a mate score reports (only then is it shown as a mate).
struct RootLine {
  Move moves[LongestLine];
  int count;
  std::int32_t score;
  std::int32_t reported;
  bool mateShown;
};

using MoveCounts = std::int32_t[CountPlies][64][64];

// An atomic that a copy of its record copies by value: a state is copied
// (a test's or the fuzzer's fresh start) only while no worker runs.
template <typename T>
struct CopyableAtomic : std::atomic<T> {
  using std::atomic<T>::atomic;
  using std::atomic<T>::operator=;
  CopyableAtomic(const CopyableAtomic& other) : std::atomic<T>(other.load()) {}
  CopyableAtomic& operator=(const CopyableAtomic& other) {
    this->store(other.load());
    return *this;
  }
};

// The selective search's deepest ply: far inside the principal variation's
// rows and the plies a mate score can tell.
inline constexpr int SelectiveMaxPly = 120;
static_assert(SelectiveMaxPly + 2 < PvRows && SelectiveMaxPly < LongestMate);

// What the selective search keeps of each ply of the line it searches.
struct PlyFrame {
  std::int32_t staticEval;
  Move move;  // the move played from this ply; 0 for a null move
  // The continuation history of that move, null for a null move.
  const ContinuationRow* continuation;
  Move killers[2];
  Move excluded;  // the move a singular test leaves out, or 0
};

// Frames start two plies before the root, so that a node reads the two
// plies above it without a test.
inline constexpr int FrameOffset = 2;

// The selective search's scratch: its histories, kept while the table is,
// and its frames, emptied for each search.
struct SelectiveScratch {
  History history;
  PlyFrame frames[SelectiveMaxPly + FrameOffset + 2];
  Move rootFirst;    // the root move searched first
  bool historyKept;  // the histories belong to the table's epoch below
  std::uint32_t tableEpoch;
};

// One worker of a search. A threaded search has one state per worker: the
// main worker's is the engine's, and only it reads the input and the clock,
// writes the stop flag and prints; a helper's is its own pool's. What the
// workers share is the table and the main worker's stop flag.
struct SearchState {
  TranspositionTable* table = nullptr;  // shared, not owned
  SearchLimits limits = DefaultLimits;
  SearchRules rules{};
  // The main worker's stop flag, written by that worker alone.
  CopyableAtomic<bool> stop{false};
  // A helper's: the main worker's flag, which it stops on; null for the
  // main worker, which stops on its own.
  const std::atomic<bool>* stopSignal = nullptr;
  // Only the main worker polls the input and the clock.
  bool pollsInput = true;
  // 0 for the main worker; helpers count from 1 and spread over depths.
  int helperIndex = 0;
  // The main worker's helpers, whose nodes count toward its own.
  SearchState* const* helpers = nullptr;
  int helperCount = 0;
  double startMs = 0;         // whole milliseconds, for the "time" of info lines
  std::uint64_t startUs = 0;  // the same moment, for the time check
  // Written by its worker alone, read by the main worker for the totals.
  CopyableAtomic<std::uint64_t> nodes{0};
  std::int32_t iterationDepth = 0;
  bool singleReply = false;
  // The driver's, or null for a silent search.
  const SearchReporter* reporter = nullptr;
  // Standard UCI's "info currmove" lines, once a search has run a second.
  bool showsCurrentMove = false;
  // The deepest ply a node of the search reached, quiescence included.
  std::int32_t selectiveDepth = 0;
  // The root's best score in the last completed search call, without the
  // development adjustment that chose the move.
  std::int32_t rootScore = 0;
  // MultiPV: root moves left out of the line being searched, the first
  // moves of the better lines.
  MoveList excludedRootMoves{};
  RootLine lines[MaxMultiPv] = {};
  // Triangular principal variation: row r, ply j is slot PvRowLength * r + j.
  Move pv[PvSlots] = {};
  std::int32_t pvLength[PvRows] = {};
  MoveCounts alphaRaiseCounts = {};
  MoveCounts cutoffCounts = {};
  // The move of the last completed iteration; 0 before one completes.
  Move bestMove = 0;
  // The reply the pv of the last completed iteration expects; 0 when it
  // has none.
  Move ponderMove = 0;
  // Counts every quiescence node and move across searches, so that its
  // polls of the clock and the input fall every 32nd time however the
  // searches before have ended.
  unsigned quiescencePolls = 0;
  // Counts the steps of search work toward the regular time check.
  unsigned clockSteps = 0;
  // The game's keys, then those of the line being searched.
  GameHistory line = {};
  DrawRules draws{};
  SelectiveScratch selective{};
  // The tables' results this worker's search used, written by it alone.
  TablebaseHits tablebaseHits{};
};

inline Move& PvSlot(SearchState& state, int row, int ply) {
  const int slot = row * PvRowLength + ply;
  if constexpr (InvariantChecks) {
    CheckInvariant(row >= 0 && ply >= 0 && slot < PvSlots, "a pv slot inside the table");
  }
  return state.pv[slot];
}

inline bool Stopped(const SearchState& state) {
  const std::atomic<bool>& flag = state.stopSignal != nullptr ? *state.stopSignal : state.stop;
  return flag.load(std::memory_order_relaxed);
}

inline void Stop(SearchState& state) { state.stop.store(true, std::memory_order_relaxed); }

// One more node of this worker's: only it writes the count, so a load and a
// store serve, with no locked instruction on the hot path.
inline void CountNode(SearchState& state) {
  state.nodes.store(state.nodes.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// The nodes of the worker and of its helpers.
std::uint64_t TotalNodes(const SearchState& state);
// The same for the tables' results the workers used.
std::uint64_t TotalTablebaseHits(const SearchState& state);
// "go nodes": true once the search has searched more nodes than the limit,
// counted over all workers (the helpers' looked at every few nodes).
bool NodeLimitPassed(const SearchState& state);

void ClearOrderingTables(SearchState& state);
void ClearPrincipalVariation(SearchState& state);

// Notes the start of a search in startMs and startUs, from one reading.
void StartClock(SearchState& state);
// Sets the stop flag when the search has a time limit and it is spent.
void CheckTime(SearchState& state);
// Counts one step of search work (a node, a quiescence poll, an evaluation
// for move ordering) and checks the time on every 8th: the clock is then
// read every few microseconds of search, at a cost too small to see.
void CheckTimeRegularly(SearchState& state);
// The clock, then the input: a "stop" or a "quit" ends the search too, a
// "ponderhit" starts the clock of a ponder search, and the end of the input
// ends a search that waits for a "stop" (none can come any more).
void PollClockAndInput(SearchState& state);
// "go infinite" and "go ponder": after the search, waits for the "stop" (or
// "ponderhit") that lets it answer.
void AwaitStop(SearchState& state);

}  // namespace quendle
