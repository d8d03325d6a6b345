// The "bench" command: a fixed set of searches whose node total is a
// signature of the search.
#pragma once

#include <cstdint>

#include "search/tt.h"

namespace quendle {

struct BenchResult {
  std::uint64_t nodes;
  std::uint64_t milliseconds;
};

// Runs on a game and a search state of its own: the engine's stay as they
// are. Only the table is shared; every search clears it first.
BenchResult RunBench(TranspositionTable& table);

}  // namespace quendle
