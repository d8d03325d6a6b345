// The "bench" command: a fixed set of searches whose node total is a
// signature of the search.
#pragma once

#include <cstdint>

namespace quendle {

struct BenchResult {
  std::uint64_t nodes;
  std::uint64_t milliseconds;
};

BenchResult RunBench();

}  // namespace quendle
