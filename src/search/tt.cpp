// The table is reserved memory whose pages the system hands out zeroed on
// first touch. Clearing gives the touched pages back instead of writing
// 512 MiB of zeros, so a clear costs what the table holds, and the resident
// size follows the number of pages the searches actually wrote.
#include "search/tt.h"

#include <cstring>

#include "platform/platform.h"

namespace quendle {

std::uint64_t TTBytes = 536870912;

namespace {

TTEntry* Table = nullptr;
std::uint64_t EntryCount = 0;
std::uint64_t SlotMask = 0;  // EntryCount - 1 when that is a power of two, else 0
bool TableWritten = false;   // anything stored since the last clear

std::uint64_t SlotOf(PositionKey key) {
  return SlotMask != 0 ? (key & SlotMask) : key % EntryCount;
}

}  // namespace

bool TTAllocate() {
  if (Table != nullptr) {
    TTClear();
    return true;
  }
  TTBytes = 536870912;
  void* memory = ReserveZeroedMemory(TTBytes);
  if (memory == nullptr) return false;
  Table = static_cast<TTEntry*>(memory);
  EntryCount = TTBytes / sizeof(TTEntry);
  SlotMask = (EntryCount & (EntryCount - 1)) == 0 ? EntryCount - 1 : 0;
  TableWritten = false;
  return true;
}

void TTRelease() {
  if (Table == nullptr) return;
  ReleaseMemory(Table, TTBytes);
  Table = nullptr;
  EntryCount = 0;
  SlotMask = 0;
  TableWritten = false;
}

void TTStore(PositionKey key, std::int16_t score, std::uint8_t bound, std::uint8_t depth,
             std::uint32_t move) {
  TTEntry& slot = Table[SlotOf(key)];
  if (slot.key == key && slot.depth > depth) return;
  slot.bound = bound;
  slot.score = score;
  slot.key = key;
  slot.depth = depth;
  slot.move = move;
  TableWritten = true;
}

int TTProbe(PositionKey key, TTEntry* out) {
  std::memcpy(out, &Table[SlotOf(key)], sizeof(TTEntry));
  return out->key == key && out->bound >= BoundLower && out->bound <= BoundExact ? 1 : 0;
}

void TTClear() {
  if (Table == nullptr || !TableWritten) return;
  if (!DiscardMemory(Table, TTBytes)) std::memset(Table, 0, TTBytes);
  TableWritten = false;
}

std::uint64_t TTResidentBytes() { return ResidentBytes(Table, TTBytes); }

}  // namespace quendle
