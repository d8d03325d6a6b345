// The line shown with a mate score in standard UCI. The principal variation
// of a mate often stops short of it: the quiescence search, which finds
// many of the last checks, keeps no line, and a table cut-off ends the line
// where it took the score. A small search over mating lines alone finds the
// last moves again, so that the line shown ends in checkmate at the
// distance its score gives.
#pragma once

#include "board/board.h"
#include "board/keys.h"
#include "search/limits.h"
#include "search/search_rules.h"

namespace quendle {

// The most plies the small search adds after the moves of the principal
// variation it keeps.
inline constexpr int MateTailPlies = 9;
// The positions the small search may generate moves for, for one line
// (about 10 ms); past them, or once the search's time is up, it gives up.
inline constexpr long MateTailBudget = 20000;

// `moves` holds `count` legal moves from `root` (with room for
// MateTailPlies more): the search's line for its score of a mate `plies`
// plies away, which the side to move at the root gives when rootMates and
// is given otherwise. Returns the plies to the mate along the line as it then
// stands, which ends in checkmate:
// - `plies`, when the line reaches the mate at that distance as it stands,
//   or once a tail of at most MateTailPlies replaces its moves past some
//   ply;
// - the line's own distance when it ends in a mate elsewhere, or when a
//   shorter tail after all its moves (or all but its last few) mates first:
//   the search's distance then came from bounds that do not hold along its
//   line.
// The tails are tried shortest first; a tail is the quickest mate the small
// search finds, the side being mated holding out longest, and keeps the
// line's own moves where they serve. The line's first move is always kept.
// Returns 0 when no tail is found (within the budget and the search's
// time); the line is then cut to fewer than `plies` moves. `line` holds the
// keys of the game up to the root and is left as found: a move after which
// the search's draw rules see a draw is a draw there too.
int CompleteMateLine(const Board& root, PositionKey rootKey, GameHistory& line,
                     const DrawRules& draws, const SearchLimits& limits, std::uint64_t startUs,
                     bool rootMates, int plies, Move* moves, int& count);

}  // namespace quendle
