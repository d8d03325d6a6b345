// The table is reserved memory whose pages the system hands out zeroed on
// first touch, and they stay with the engine from then on. A clear only
// starts a new generation: every block of 64 entries carries the generation
// in which it was last emptied, a block of an older generation reads as
// empty, and the first store into it in the new generation zeroes it. So a
// clear costs nothing that depends on the table's size, no page is given
// back to be faulted in again, and what a search does not touch is never
// written.
#include "search/tt.h"

#include <cstring>

#include "platform/platform.h"

namespace quendle {

std::uint64_t TTBytes = 536870912;

namespace {

constexpr std::uint64_t TableBytes = 536870912;
constexpr int BlockShift = 6;  // 64 entries, 1 KiB, per block
constexpr std::uint64_t BlockEntries = std::uint64_t{1} << BlockShift;
constexpr std::uint64_t BlockCount = TableBytes / sizeof(TTEntry) / BlockEntries;

// Block tags: a block never written since the memory came from the system
// needs no zeroing; a stale one holds entries of an earlier generation.
constexpr std::uint8_t Untouched = 0;
constexpr std::uint8_t Stale = 1;
constexpr std::uint8_t FirstGeneration = 2;
constexpr std::uint8_t LastGeneration = 255;

struct Table {
  TTEntry* entries = nullptr;
  std::uint64_t entryCount = 0;
  std::uint64_t slotMask = 0;  // entryCount - 1 when that is a power of two, else 0
  std::uint8_t generation = FirstGeneration;
  std::uint8_t blockTags[BlockCount];
};

Table TheTable;

std::uint64_t SlotOf(PositionKey key) {
  return TheTable.slotMask != 0 ? (key & TheTable.slotMask) : key % TheTable.entryCount;
}

bool BlockIsCurrent(std::uint64_t slot) {
  return TheTable.blockTags[slot >> BlockShift] == TheTable.generation;
}

// Empties the slot's block for the current generation, as a clear of the
// whole table would have.
void ReviveBlock(std::uint64_t slot) {
  const std::uint64_t block = slot >> BlockShift;
  if (TheTable.blockTags[block] != Untouched) {
    std::memset(TheTable.entries + (block << BlockShift), 0, BlockEntries * sizeof(TTEntry));
  }
  TheTable.blockTags[block] = TheTable.generation;
}

// Once the generations run out, every written block becomes stale and the
// count starts again; no tag can then match a generation it was not set in.
void StartGeneration() {
  if (TheTable.generation < LastGeneration) {
    ++TheTable.generation;
    return;
  }
  for (std::uint8_t& tag : TheTable.blockTags) {
    if (tag != Untouched) tag = Stale;
  }
  TheTable.generation = FirstGeneration;
}

}  // namespace

bool TTAllocate() {
  if (TheTable.entries != nullptr) {
    TTClear();
    return true;
  }
  TTBytes = TableBytes;
  void* memory = ReserveZeroedMemory(TTBytes);
  if (memory == nullptr) return false;
  TheTable.entries = static_cast<TTEntry*>(memory);
  TheTable.entryCount = TTBytes / sizeof(TTEntry);
  TheTable.slotMask =
      (TheTable.entryCount & (TheTable.entryCount - 1)) == 0 ? TheTable.entryCount - 1 : 0;
  TheTable.generation = FirstGeneration;
  std::memset(TheTable.blockTags, Untouched, sizeof TheTable.blockTags);
  return true;
}

void TTRelease() {
  if (TheTable.entries == nullptr) return;
  ReleaseMemory(TheTable.entries, TTBytes);
  TheTable.entries = nullptr;
  TheTable.entryCount = 0;
  TheTable.slotMask = 0;
}

void TTStore(PositionKey key, std::int16_t score, std::uint8_t bound, std::uint8_t depth,
             std::uint32_t move) {
  const std::uint64_t index = SlotOf(key);
  TTEntry& slot = TheTable.entries[index];
  if (BlockIsCurrent(index)) {
    if (slot.key == key && slot.depth > depth) return;
  } else {
    // The slot is empty now, so the new entry goes in; not reading it first
    // lets an untouched page come in with one fault, the write's.
    ReviveBlock(index);
  }
  slot.bound = bound;
  slot.score = score;
  slot.key = key;
  slot.depth = depth;
  slot.move = move;
}

int TTProbe(PositionKey key, TTEntry* out) {
  const std::uint64_t index = SlotOf(key);
  if (!BlockIsCurrent(index)) {
    std::memset(out, 0, sizeof(TTEntry));  // what an emptied slot holds
    return 0;
  }
  std::memcpy(out, &TheTable.entries[index], sizeof(TTEntry));
  return out->key == key && out->bound >= BoundLower && out->bound <= BoundExact ? 1 : 0;
}

void TTClear() {
  if (TheTable.entries == nullptr) return;
  StartGeneration();
}

std::uint64_t TTResidentBytes() { return ResidentBytes(TheTable.entries, TTBytes); }

}  // namespace quendle
