// The limits of a "go" command.
#pragma once

#include "search/limits.h"

namespace quendle {

// Turns a whole "go" line into limits; whiteToMove chooses the clock.
SearchLimits ParseGoLimits(const char* line, bool whiteToMove);

}  // namespace quendle
