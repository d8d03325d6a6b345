// The table's memory is zeroed and resident from its allocation on, so no
// search waits for the system to hand out a page. A clear only
// starts a new generation: every block of 64 entries carries the generation
// in which it was last emptied, a block of an older generation reads as
// empty, and the first store into it in the new generation zeroes it. So a
// clear costs nothing that depends on the table's size and what a search
// does not touch is never written.
//
// Workers store and probe at once: every word of a slot and every block
// tag is read and written atomically (relaxed: a slot stands alone, and a
// lost or torn store costs only a miss). A block is zeroed before its tag
// says it is current, so a store made after a worker saw the new tag is
// never zeroed by that revival; two workers reviving one block at once may
// lose a store, never mix one.
#include "search/tt.h"

#include <atomic>
#include <cstring>

#include "platform/invariants.h"
#include "platform/platform.h"

namespace quendle {

namespace {

constexpr std::uint64_t BlockEntries = std::uint64_t{1} << TTBlockShift;

// Block tags: a block never written since the memory came from the system
// needs no zeroing; a stale one holds entries of an earlier generation.
constexpr std::uint8_t Untouched = 0;
constexpr std::uint8_t Stale = 1;
constexpr std::uint8_t FirstGeneration = 2;
constexpr std::uint8_t LastGeneration = 255;

std::uint64_t Load(const std::uint64_t& word) {
  return std::atomic_ref<std::uint64_t>(const_cast<std::uint64_t&>(word))
      .load(std::memory_order_relaxed);
}

void Save(std::uint64_t& word, std::uint64_t value) {
  std::atomic_ref<std::uint64_t>(word).store(value, std::memory_order_relaxed);
}

std::uint8_t TagOf(const TranspositionTable& table, std::uint64_t block) {
  return std::atomic_ref<std::uint8_t>(table.blockTags[block]).load(std::memory_order_acquire);
}

void SetTag(const TranspositionTable& table, std::uint64_t block, std::uint8_t tag) {
  std::atomic_ref<std::uint8_t>(table.blockTags[block]).store(tag, std::memory_order_release);
}

std::uint64_t Pack(std::uint8_t bound, std::int16_t score, std::uint8_t depth, std::uint32_t move) {
  return std::uint64_t{bound} | std::uint64_t{static_cast<std::uint16_t>(score)} << 8 |
         std::uint64_t{depth} << 24 | std::uint64_t{move} << 32;
}

TTEntry Unpack(std::uint64_t check, std::uint64_t data) {
  TTEntry entry;
  entry.bound = static_cast<std::uint8_t>(data);
  entry.score = static_cast<std::int16_t>(static_cast<std::uint16_t>(data >> 8));
  entry.key = check ^ data;
  entry.depth = static_cast<std::uint8_t>(data >> 24);
  entry.move = static_cast<std::uint32_t>(data >> 32);
  return entry;
}

// Data first: a torn pair fails the key test either way.
TTEntry ReadSlot(const TTSlot& slot) {
  const std::uint64_t data = Load(slot.data);
  return Unpack(Load(slot.check), data);
}

void WriteSlot(TTSlot& slot, PositionKey key, std::uint64_t data) {
  Save(slot.data, data);
  Save(slot.check, key ^ data);
}

std::uint64_t SlotOf(const TranspositionTable& table, PositionKey key) {
  const std::uint64_t slot = table.slotMask != 0 ? (key & table.slotMask) : key % table.entryCount;
  if constexpr (InvariantChecks) CheckInvariant(slot < table.entryCount, "a slot inside the table");
  return slot;
}

bool BlockIsCurrent(const TranspositionTable& table, std::uint64_t slot) {
  return TagOf(table, slot >> TTBlockShift) == table.generation;
}

// Empties the slot's block for the current generation, as a clear of the
// whole table would have.
void ReviveBlock(TranspositionTable& table, std::uint64_t slot) {
  const std::uint64_t block = slot >> TTBlockShift;
  if (TagOf(table, block) != Untouched) {
    const std::uint64_t first = block << TTBlockShift;
    const std::uint64_t count =
        table.entryCount - first < BlockEntries ? table.entryCount - first : BlockEntries;
    for (std::uint64_t i = first; i < first + count; ++i) WriteSlot(table.entries[i], 0, 0);
  }
  SetTag(table, block, table.generation);
}

// Once the generations run out, every written block becomes stale and the
// count starts again; no tag can then match a generation it was not set in.
void StartGeneration(TranspositionTable& table) {
  if (table.generation < LastGeneration) {
    ++table.generation;
    return;
  }
  for (std::uint64_t block = 0; block < table.blockCount; ++block) {
    if (TagOf(table, block) != Untouched) SetTag(table, block, Stale);
  }
  table.generation = FirstGeneration;
}

std::uint64_t BlockCountOf(std::uint64_t bytes) {
  const std::uint64_t entries = bytes / sizeof(TTSlot);
  return (entries + BlockEntries - 1) / BlockEntries;
}

// The slot rule follows the entry count of the memory taken.
void UseMemory(TranspositionTable& table, void* memory, void* tags, std::size_t bytes) {
  table.entries = static_cast<TTSlot*>(memory);
  table.bytes = bytes;
  table.entryCount = table.bytes / sizeof(TTSlot);
  table.slotMask = (table.entryCount & (table.entryCount - 1)) == 0 ? table.entryCount - 1 : 0;
  table.blockTags = static_cast<std::uint8_t*>(tags);
  table.blockCount = BlockCountOf(bytes);
  table.generation = FirstGeneration;
}

void* Reserve(std::uint64_t bytes) {
  if (bytes < sizeof(TTSlot) || bytes != static_cast<std::size_t>(bytes)) return nullptr;
  return AllocateResidentMemory(static_cast<std::size_t>(bytes));
}

// The entries and their block tags, both or neither.
bool ReserveTable(std::uint64_t bytes, void*& memory, void*& tags) {
  memory = Reserve(bytes);
  if (memory == nullptr) return false;
  tags = AllocateResidentMemory(static_cast<std::size_t>(BlockCountOf(bytes)));
  if (tags != nullptr) return true;
  ReleaseMemory(memory, static_cast<std::size_t>(bytes));
  memory = nullptr;
  return false;
}

}  // namespace

bool TTBlockIsCurrent(const TranspositionTable& table, std::uint64_t slot) {
  return BlockIsCurrent(table, slot);
}

void TTReviveBlock(TranspositionTable& table, std::uint64_t slot) { ReviveBlock(table, slot); }

TTSlot TTReadWords(const TTSlot& slot) {
  const std::uint64_t data = Load(slot.data);
  return {Load(slot.check), data};
}

void TTWriteWords(TTSlot& slot, std::uint64_t check, std::uint64_t data) {
  Save(slot.data, data);
  Save(slot.check, check);
}

bool TTAllocate(TranspositionTable& table) {
  if (table.entries != nullptr) {
    TTClear(table);
    return true;
  }
  void* memory = nullptr;
  void* tags = nullptr;
  if (!ReserveTable(TTDefaultBytes, memory, tags)) return false;
  UseMemory(table, memory, tags, TTDefaultBytes);
  return true;
}

// The new memory is had before the old is given back, so that a failure
// leaves the table as it was.
bool TTResize(TranspositionTable& table, std::uint64_t bytes) {
  void* memory = nullptr;
  void* tags = nullptr;
  if (!ReserveTable(bytes, memory, tags)) return false;
  const std::uint32_t epoch = table.contentEpoch + 1;
  TTRelease(table);
  UseMemory(table, memory, tags, static_cast<std::size_t>(bytes));  // Reserve saw that it fits
  table.contentEpoch = epoch;
  return true;
}

int TTHashfull(const TranspositionTable& table) {
  if (table.entries == nullptr || table.entryCount == 0) return 0;
  const std::uint64_t sample = table.entryCount < 1000 ? table.entryCount : 1000;
  std::uint64_t used = 0;
  for (std::uint64_t i = 0; i < sample; ++i) {
    if (BlockIsCurrent(table, i) && ReadSlot(table.entries[i]).bound != BoundEmpty) ++used;
  }
  return static_cast<int>(used * 1000 / sample);
}

void TTRelease(TranspositionTable& table) {
  if (table.entries == nullptr) return;
  ReleaseMemory(table.entries, table.bytes);
  ReleaseMemory(table.blockTags, static_cast<std::size_t>(table.blockCount));
  table = TranspositionTable{};
}

void TTStore(TranspositionTable& table, PositionKey key, std::int16_t score, std::uint8_t bound,
             std::uint8_t depth, std::uint32_t move) {
  const std::uint64_t index = SlotOf(table, key);
  TTSlot& slot = table.entries[index];
  if (BlockIsCurrent(table, index)) {
    const TTEntry held = ReadSlot(slot);
    if (held.key == key && held.depth > depth) return;
  } else {
    // The slot is empty now, so the new entry goes in.
    ReviveBlock(table, index);
  }
  WriteSlot(slot, key, Pack(bound, score, depth, move));
}

bool TTProbe(const TranspositionTable& table, PositionKey key, TTEntry* out) {
  const std::uint64_t index = SlotOf(table, key);
  if (!BlockIsCurrent(table, index)) {
    std::memset(out, 0, sizeof(TTEntry));  // what an emptied slot holds
    return false;
  }
  *out = ReadSlot(table.entries[index]);
  return out->key == key && out->bound >= BoundLower && out->bound <= BoundExact;
}

void TTClear(TranspositionTable& table) {
  if (table.entries == nullptr) return;
  StartGeneration(table);
  ++table.contentEpoch;
}

std::uint64_t TTResidentBytes(const TranspositionTable& table) {
  return ResidentBytes(table.entries, table.bytes);
}

}  // namespace quendle
