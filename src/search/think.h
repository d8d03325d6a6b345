// Iterative deepening: what a "go" runs.
#pragma once

namespace quendle {

inline constexpr int BestMoveTextSize = 64;
extern char BestMoveText[BestMoveTextSize];

// Searches the current Board within the SearchLimits, printing one "info"
// line per completed iteration; returns the text of the move to play.
const char* Think();
// The same search; printInfo 0 keeps it silent (bench).
const char* ThinkWith(bool printInfo);

}  // namespace quendle
