// The table is reserved memory whose pages the system hands out zeroed on
// first touch. Clearing gives the touched pages back instead of writing
// 512 MiB of zeros, so a clear costs what the table holds, and the resident
// size follows the number of pages the searches actually wrote.
#include "search/tt.h"

#include <cstddef>
#include <cstring>

#include "platform/platform.h"

namespace quendle {

namespace {

std::uint64_t SlotOf(const TranspositionTable& table, PositionKey key) {
  return table.slotMask != 0 ? (key & table.slotMask) : key % table.entryCount;
}

// The slot rule follows the entry count of the memory taken.
void UseMemory(TranspositionTable& table, void* memory, std::size_t bytes) {
  table.entries = static_cast<TTEntry*>(memory);
  table.bytes = bytes;
  table.entryCount = table.bytes / sizeof(TTEntry);
  table.slotMask = (table.entryCount & (table.entryCount - 1)) == 0 ? table.entryCount - 1 : 0;
  table.written = false;
}

void* Reserve(std::uint64_t bytes) {
  if (bytes < sizeof(TTEntry) || bytes != static_cast<std::size_t>(bytes)) return nullptr;
  return ReserveZeroedMemory(static_cast<std::size_t>(bytes));
}

}  // namespace

bool TTAllocate(TranspositionTable& table) {
  if (table.entries != nullptr) {
    TTClear(table);
    return true;
  }
  void* memory = Reserve(TTDefaultBytes);
  if (memory == nullptr) return false;
  UseMemory(table, memory, TTDefaultBytes);
  return true;
}

// The new memory is had before the old is given back, so that a failure
// leaves the table as it was.
bool TTResize(TranspositionTable& table, std::uint64_t bytes) {
  void* memory = Reserve(bytes);
  if (memory == nullptr) return false;
  TTRelease(table);
  UseMemory(table, memory, static_cast<std::size_t>(bytes));  // Reserve saw that it fits
  return true;
}

int TTHashfull(const TranspositionTable& table) {
  if (table.entries == nullptr || table.entryCount == 0) return 0;
  const std::uint64_t sample = table.entryCount < 1000 ? table.entryCount : 1000;
  std::uint64_t used = 0;
  for (std::uint64_t i = 0; i < sample; ++i) used += table.entries[i].bound != BoundEmpty ? 1 : 0;
  return static_cast<int>(used * 1000 / sample);
}

void TTRelease(TranspositionTable& table) {
  if (table.entries == nullptr) return;
  ReleaseMemory(table.entries, table.bytes);
  table = TranspositionTable{};
}

void TTStore(TranspositionTable& table, PositionKey key, std::int16_t score, std::uint8_t bound,
             std::uint8_t depth, std::uint32_t move) {
  TTEntry& slot = table.entries[SlotOf(table, key)];
  if (slot.key == key && slot.depth > depth) return;
  slot.bound = bound;
  slot.score = score;
  slot.key = key;
  slot.depth = depth;
  slot.move = move;
  table.written = true;
}

bool TTProbe(const TranspositionTable& table, PositionKey key, TTEntry* out) {
  std::memcpy(out, &table.entries[SlotOf(table, key)], sizeof(TTEntry));
  return out->key == key && out->bound >= BoundLower && out->bound <= BoundExact;
}

void TTClear(TranspositionTable& table) {
  if (table.entries == nullptr || !table.written) return;
  if (!DiscardMemory(table.entries, table.bytes)) std::memset(table.entries, 0, table.bytes);
  table.written = false;
}

std::uint64_t TTResidentBytes(const TranspositionTable& table) {
  return ResidentBytes(table.entries, table.bytes);
}

}  // namespace quendle
