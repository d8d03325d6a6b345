// Iterative deepening: what a "go" runs.
#pragma once

#include "board/game.h"
#include "search/limits.h"
#include "search/search_state.h"
#include "search/tt.h"

namespace quendle {

// What a search prints: nothing (the bench), the engine's own "info" lines,
// or those of standard UCI ("--strict": mate scores, nps, hashfull, a pv
// that ends where the game would). StandardUciSilent searches by the rules
// of standard UCI and prints nothing (the bench of "--strict").
enum class SearchOutput { Silent, Plain, StandardUci, StandardUciSilent };

// Searches the game's board within the limits, with the table cleared
// first, printing one "info" line per completed iteration unless silent;
// returns the text of the move to play, which the state holds beside the
// reply its pv expects. A search with limits.untilStop returns only after
// "stop" (or "ponderhit").
const char* Think(SearchState& state, TranspositionTable& table, const Game& game,
                  const SearchLimits& limits, SearchOutput output);

}  // namespace quendle
