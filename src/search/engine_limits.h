// The engine-wide limits and score constants, in one place: the deepest ply
// a search reaches, the sizes of the ply-indexed tables that follow from it,
// and the mate scores with the bounds that tell them from other scores.
// Every table and every check uses these names; the asserts below keep the
// sizes and the scores consistent when a limit is changed.
#pragma once

#include <cstdint>
#include <limits>

namespace quendle {

// The deepest iteration the engine runs ("go depth" in standard UCI goes up
// to it), and so the deepest ply whose nodes update the principal variation
// and the quiet-move counts.
inline constexpr int MaxPly = 64;
// The default protocol's own caps on "go depth" and on any time budget.
// Its searches also read the counts of plies past its depth from this ply,
// so that they stay what they are whatever the size of the tables.
inline constexpr int DefaultMaxDepth = 12;
inline constexpr int DefaultMaxMoveTimeMs = 5500;

// Triangular principal variation: row r holds the line from ply r, in
// slots for plies r, r + 1, ...; a row is one slot longer than the deepest
// updating ply, and lengths are kept for plies that only extensions reach.
inline constexpr int PvRowLength = MaxPly + 1;
inline constexpr int PvRows = 2 * MaxPly + 1;
inline constexpr int PvSlots = PvRows * PvRowLength;
// The quiet-move counts have one table per updating ply, 0 to MaxPly.
inline constexpr int CountPlies = MaxPly + 1;

// MultiPV: the most lines a search shows, and the longest line it keeps
// of each (a row of the principal variation holds at most this many).
inline constexpr int MaxMultiPv = 256;
inline constexpr int LongestLine = PvRowLength + 1;

// A side checkmated at ply p scores p - MateScore in the main search, and in
// the quiescence search of standard UCI; the default protocol's quiescence
// search scores every mate as MatedInQuiescence, whatever its ply.
inline constexpr std::int32_t MateScore = 10000;
inline constexpr std::int32_t MatedInQuiescence = 1 - MateScore;
// The largest score a node at the root can be given by a mate-distance
// window: mating at ply 1.
inline constexpr std::int32_t MaxMateScore = MateScore - 1;
// Scores within this many plies of MateScore are reported as mates.
inline constexpr std::int32_t LongestMate = 256;
// A mate for either side, as scores within LongestMate of MateScore are.
constexpr bool IsMateScore(std::int32_t score) {
  return score >= MateScore - LongestMate || score <= LongestMate - MateScore;
}
// The moves to a mate, as "score mate N" gives them: mating at ply p
// (10000 - p) is a mate in (p + 1) / 2, being mated at ply p (p - 10000)
// a mate in -p / 2.
constexpr std::int32_t MateInMoves(std::int32_t score) {
  return score > 0 ? (MateScore - score + 1) / 2 : -(MateScore + score) / 2;
}
// The bound of the root window, beyond every score.
inline constexpr std::int32_t InfiniteScore = std::numeric_limits<std::int32_t>::max();

static_assert(DefaultMaxDepth <= MaxPly, "the default protocol's depth must fit the tables");
static_assert(PvRowLength == MaxPly + 1 && CountPlies == MaxPly + 1);
// The deepest update (row MaxPly, one past ply MaxPly) reads row MaxPly + 1.
static_assert((MaxPly + 1) * PvRowLength + MaxPly + 1 < PvSlots);
static_assert(PvRows > MaxPly + 1, "a length is kept one ply past the deepest update");
// Every mate the search can find is inside the reported band, and the band
// stays clear of the root window's bound and of the table's 16-bit scores.
static_assert(MaxPly < LongestMate);
static_assert(MatedInQuiescence <= LongestMate - MateScore);
static_assert(MateScore <= std::numeric_limits<std::int16_t>::max());
static_assert(MateScore < InfiniteScore);

}  // namespace quendle
