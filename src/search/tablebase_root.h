// The tables at the root and in the scores: which root moves keep a
// tablebase win within the fifty-move rule (or never give a draw away),
// and how a tablebase result is scored.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/engine_limits.h"
#include "search/tablebase_probe.h"
#include "search/tablebase_settings.h"
#include "search/tablebases.h"

namespace quendle {

// A tablebase win for the side to move at `ply` from the root scores
// TablebaseWinScore - ply: below every mate (MateScore - LongestMate is the
// lowest mate score) and above every evaluation, so that a mate is shown
// as a mate only when a line plays it out, and a nearer tablebase win is
// preferred to a farther one. Under the fifty-move rule a cursed win
// scores 1 and a blessed loss -1: drawn, but better (worse) than a draw.
inline constexpr std::int32_t TablebaseWinScore = MateScore - LongestMate - 1;
// The least a tablebase win scores: one found at the deepest ply a search
// reaches, quiescence included.
inline constexpr std::int32_t LowestTablebaseWin = TablebaseWinScore - 2 * MaxPly;
static_assert(!IsMateScore(TablebaseWinScore) && IsMateScore(TablebaseWinScore + 1));
static_assert(LowestTablebaseWin > 5000, "a tablebase win stays above any evaluation");

constexpr std::int32_t TablebaseScore(TbWdl wdl, int ply, bool rule50) {
  switch (wdl) {
    case TbWdl::Win: return TablebaseWinScore - ply;
    case TbWdl::CursedWin: return rule50 ? 1 : TablebaseWinScore - ply;
    case TbWdl::BlessedLoss: return rule50 ? -1 : ply - TablebaseWinScore;
    case TbWdl::Loss: return ply - TablebaseWinScore;
    case TbWdl::Draw:
    case TbWdl::Unknown: break;
  }
  return 0;
}
// True for the score of a tablebase win or loss (not a mate).
constexpr bool IsTablebaseScore(std::int32_t score) {
  return !IsMateScore(score) && (score >= LowestTablebaseWin || score <= -LowestTablebaseWin);
}

// True when a search should probe the board at this depth left: right
// after a capture or pawn move (its fifty-move counter 0, as ProbeWdl
// assumes), without castling rights, within the probe limit and the
// largest tables held, and at least SyzygyProbeDepth deep unless it has
// fewer pieces than that limit.
bool ShouldProbe(const Tablebases& tablebases, const TablebaseSettings& settings,
                 const Board& board, int depthLeft);

// What a search node learns from the tables: nothing (found false), or
// the score of its result at this ply and how far it binds. A win is a
// lower bound (a line may still find the mate, which scores more), a loss
// an upper bound, a draw (cursed and blessed results under the rule
// included) exact. The probe is counted in `hits` when it finds a value.
enum class TablebaseBound : std::uint8_t { Exact, Lower, Upper };
struct TablebaseNodeValue {
  bool found = false;
  TbWdl wdl = TbWdl::Unknown;
  std::int32_t score = 0;
  TablebaseBound bound = TablebaseBound::Exact;
};
// Probes when ShouldProbe says so; safe from every search thread, each
// with its own hits.
TablebaseNodeValue ProbeSearchNode(const Tablebases& tablebases, const TablebaseSettings& settings,
                                   const Board& board, int depthLeft, int ply, TablebaseHits& hits);

struct RootTablebaseResult {
  bool ranked = false;         // false: no tables for the root, every move stays
  bool byDtz = false;          // ranked by DTZ; false when only WDL tables were found
  MoveList keep{};             // the moves to search, in the order they came
  TbWdl wdl = TbWdl::Unknown;  // the root's result, by its best kept move
  std::int32_t score = 0;      // TablebaseScore of that result at the root (ply 0)
  std::uint64_t probes = 0;    // tables probed, for "tbhits"
};

// Ranks `moves` (the root's legal moves, or those "searchmoves" left) of
// `root`, whose fifty-move counter is its own, and keeps the best: of the
// moves that win within the fifty-move rule, those nearest their zeroing
// move (the distance falls with every move, so the win is had and no
// position repeats); else, of the wins the rule would end first (cursed,
// or too late in the count), the nearest; else every draw; else the
// longest resistance. By DTZ where every move's DTZ can be had, else by
// WDL alone (every win, else every draw, else every loss); ranked false
// (keep holds every move) when neither can.
RootTablebaseResult RankRootMoves(const Tablebases& tablebases, const Board& root,
                                  const MoveList& moves, const TablebaseSettings& settings);

}  // namespace quendle
