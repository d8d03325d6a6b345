// The limits of a "go" command.
#pragma once

#include "board/board.h"
#include "search/limits.h"

namespace quendle {

// Turns a whole "go" line into limits; whiteToMove chooses the clock.
SearchLimits ParseGoLimits(const char* line, bool whiteToMove);
// The same with the words of standard UCI ("infinite", "ponder", "nodes",
// "mate", "searchmoves"), the move overhead taken off the clock first. The
// moves after "searchmoves" are read against the board; a token that is
// not a legal move there is reported in an "info string" and left out.
SearchLimits ParseStrictGoLimits(const char* line, const Board& board, int moveOverheadMs);

}  // namespace quendle
