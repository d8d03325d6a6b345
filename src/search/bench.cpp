// Placeholder until this module is written.
#include "search/bench.h"

namespace quendle {

BenchResult RunBench() { return {0, 0}; }

}  // namespace quendle
