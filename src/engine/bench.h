// The "bench" command: fixed sets of searches whose node totals are the
// signatures of the search, by the default protocol's rules and by those
// of "--strict".
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "engine/uci_options.h"
#include "search/tt.h"

namespace quendle {

// The sizes of the tables the totals were taken with: the default
// protocol's table, and the one "--strict" starts with.
inline constexpr std::uint64_t BenchTableBytes = TTDefaultBytes;
inline constexpr std::uint64_t StrictBenchTableBytes = std::uint64_t{DefaultHashMiB} << 20;

// Prints "<nodes> nodes <nps> nps" for the default protocol's searches and,
// with "--strict", "strict bench: <nodes> nodes <nps> nps" for its own
// after it. The searches run on a game and a search state of their own:
// the engine's game, search state, options and kept table stay as they are.
void RunBenchCommand(Engine& engine);

}  // namespace quendle
