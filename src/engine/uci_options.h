// The UCI options of "--strict": Hash, Clear Hash, Move Overhead, Ponder, MultiPV.
#pragma once

#include <cstdint>
#include <string_view>

#include "search/tt.h"

namespace quendle {

inline constexpr std::uint32_t DefaultHashMiB = 512;
inline constexpr std::uint32_t MaxHashMiB = sizeof(void*) == 4 ? 1024 : 2048;
inline constexpr int DefaultMoveOverheadMs = 10;
inline constexpr int MaxMoveOverheadMs = 5000;

struct UciOptions {
  std::uint32_t hashMiB = DefaultHashMiB;
  int moveOverheadMs = DefaultMoveOverheadMs;
  bool ponder = false;
  int multiPv = 1;
};

// The "option" lines of the "uci" reply.
void PrintOptions();
// One whole "setoption" line: sets the option it names (a new Hash size
// resizes the table), or says in an "info string" why it cannot.
void SetOption(UciOptions& options, TranspositionTable& table, std::string_view line);

}  // namespace quendle
