// Iterative deepening: what a "go" runs.
#pragma once

namespace quendle {

inline constexpr int BestMoveTextSize = 64;
extern char BestMoveText[BestMoveTextSize];

// Searches the current Board within the SearchLimits, printing one "info"
// line per completed iteration; returns the text of the move to play.
const char* Think();

}  // namespace quendle
