// Iterative deepening: what a "go" runs.
#pragma once

#include "board/game.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/tt.h"

namespace quendle {

// Searches the game's board within the limits, with the table cleared
// first, printing one "info" line per completed iteration when printInfo
// is set (the bench runs silent); returns the text of the move to play,
// which the state holds.
const char* Think(SearchState& state, TranspositionTable& table, const Game& game,
                  const SearchLimits& limits, bool printInfo);

}  // namespace quendle
