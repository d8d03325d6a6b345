// Probing positions in the Syzygy tables: the win/draw/loss value and the
// distance to the next capture or pawn move, with captures and en passant
// resolved as the tables need. Every function here only reads the tables
// and its own locals, so any number of search threads may probe at once.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/board.h"
#include "search/tablebases.h"

namespace quendle {

// The value of a position for the side to move, the fifty-move rule
// counted from a capture or pawn move just played: a cursed win is a win
// the rule turns into a draw, a blessed loss a loss it saves.
enum class TbWdl : std::int8_t {
  Loss = -2,
  BlessedLoss = -1,
  Draw = 0,
  CursedWin = 1,
  Win = 2,
  Unknown = 3,  // no table, castling rights, too many pieces, or a corrupt file
};

// The WDL value as if the position had just been reached by a capture or a
// pawn move (its fifty-move counter is not read): what a search wants right
// after such a move.
TbWdl ProbeWdl(const Tablebases& tablebases, const Board& board);

// The distance to zeroing: plies to the next capture or pawn move on the
// tables' best line, signed for the side to move (positive when it wins),
// beyond 100 for a cursed win or blessed loss, 0 for a draw. The tables
// round: the true distance may be one ply more, so a win is kept within
// the fifty-move rule by keeping |dtz| plus the counter within 99. Needs
// the WDL tables of the position and of every ending a capture reaches,
// and its DTZ table.
struct TbDtz {
  bool found = false;
  int plies = 0;
};
TbDtz ProbeDtz(const Tablebases& tablebases, const Board& board);

// The value of a WDL result, -2 to 2.
constexpr int WdlValue(TbWdl wdl) { return static_cast<int>(wdl); }

// A worker's count of the probes that found a value, for "tbhits": kept as
// the node count is, written by its worker alone with a relaxed load and
// store (no locked instruction on the hot path) and read by the main worker
// to sum every worker's.
struct TablebaseHits {
  std::atomic<std::uint64_t> count{0};
  TablebaseHits() = default;
  // A search state is copied (a test's fresh start) only while no worker runs.
  TablebaseHits(const TablebaseHits& other) : count(other.count.load()) {}
  TablebaseHits& operator=(const TablebaseHits& other) {
    count.store(other.count.load());
    return *this;
  }
};
inline void CountTablebaseHit(TablebaseHits& hits) {
  hits.count.store(hits.count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
inline std::uint64_t TablebaseHitCount(const TablebaseHits& hits) {
  return hits.count.load(std::memory_order_relaxed);
}

}  // namespace quendle
