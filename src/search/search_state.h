// Everything a search writes as it runs, in one record: the counters, the
// principal variation and quiet-move count tables, the move it settles on,
// its limits, clock and stop flag, and the line of keys from the game's
// start for repetitions. The engine owns the record of the command loop;
// the bench has one of its own.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "board/keys.h"
#include "platform/invariants.h"
#include "search/engine_limits.h"
#include "search/limits.h"
#include "search/search_rules.h"
#include "search/tt.h"

namespace quendle {

inline constexpr int BestMoveTextSize = 64;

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

struct SearchState {
  TranspositionTable* table = nullptr;  // shared, not owned
  SearchLimits limits = DefaultLimits;
  bool stop = false;
  double startMs = 0;         // whole milliseconds, for the "time" of info lines
  std::uint64_t startUs = 0;  // the same moment, for the time check
  std::uint64_t nodes = 0;
  std::int32_t iterationDepth = 0;
  bool singleReply = false;
  // Standard UCI ("--strict"): the table is kept between searches, so what
  // a stop cuts short is written nowhere (no table entry, principal
  // variation or count comes from a score the stop produced), the root
  // takes no cut-off from the table, and mate scores go into the table
  // counted from the node instead of from the root.
  bool standardUci = false;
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
  char bestMoveText[BestMoveTextSize] = {};
  // The reply the pv of the last completed iteration expects; empty when
  // it has none.
  char ponderMoveText[BestMoveTextSize] = {};
  // Counts every quiescence node and move across searches, so that its
  // polls of the clock and the input fall every 32nd time however the
  // searches before have ended.
  unsigned quiescencePolls = 0;
  // Counts the steps of search work toward the regular time check.
  unsigned clockSteps = 0;
  // The game's keys, then those of the line being searched.
  GameHistory line = {};
  DrawRules draws{};
};

inline Move& PvSlot(SearchState& state, int row, int ply) {
  const int slot = row * PvRowLength + ply;
  if constexpr (InvariantChecks) {
    CheckInvariant(row >= 0 && ply >= 0 && slot < PvSlots, "a pv slot inside the table");
  }
  return state.pv[slot];
}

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
