// The search of standard UCI ("--strict"): a principal variation search on
// the bucketed table, ordered by the staged picker and the histories, with
// the pruning, reductions and extensions of current engines. The iteration
// driver (think.cpp) calls it for the root with the window of its
// aspiration; what it leaves for the driver is what the plain search
// leaves: the principal variation's row 0, the root's score, the node
// counts and the stop.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/search_state.h"

namespace quendle {

// The root's score within (alpha, beta) for the state's root moves (the
// limits' "searchmoves", less the MultiPV lines' excluded moves); `first`,
// when not 0, is searched first (the move of the iteration before).
std::int32_t SelectiveSearchRoot(SearchState& state, const Board& root, PositionKey key, int depth,
                                 std::int32_t alpha, std::int32_t beta, Move first);

// A new search: its frames emptied; the histories kept from the searches
// before on the same table, and emptied with it ("ucinewgame", `Clear
// Hash`, a new size), so that a game's searches learn from each other and
// a fresh table gives a fresh engine's search.
void PrepareSelectiveSearch(SearchState& state, const TranspositionTable& table);

}  // namespace quendle
