// The transposition table.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

enum TTBound : std::uint8_t { BoundEmpty = 0, BoundLower = 1, BoundUpper = 2, BoundExact = 3 };

#pragma pack(push, 1)
struct TTEntry {
  std::uint8_t bound;
  std::int16_t score;
  std::uint64_t key;
  std::uint8_t depth;
  std::uint32_t move;
};
#pragma pack(pop)
static_assert(sizeof(TTEntry) == 16);

extern std::uint64_t TTBytes;

// Allocates the zeroed table; false when the memory cannot be had.
bool TTAllocate();
void TTRelease();
void TTStore(PositionKey key, std::int16_t score, std::uint8_t bound, std::uint8_t depth,
             std::uint32_t move);
int TTProbe(PositionKey key, TTEntry* out);
// Every probe misses afterwards.
void TTClear();
// Bytes of the table the operating system holds in memory, for reports and tests.
std::uint64_t TTResidentBytes();

}  // namespace quendle
