// The transposition table: one record and the functions that read and
// write it. The engine allocates one table and every search shares it, the
// workers of a threaded search among them, without a lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/board.h"

namespace quendle {

enum TTBound : std::uint8_t { BoundEmpty = 0, BoundLower = 1, BoundUpper = 2, BoundExact = 3 };

// What a probe hands back: the fields of one slot.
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

// One slot as it lies in memory: two words, each read and written whole
// (atomically), the key stored XORed with the data. A slot that a store of
// another worker tore, one word old and one new, gives back a key that
// matches no position a probe asks for, so it reads as a miss.
struct alignas(16) TTSlot {
  std::uint64_t check;  // the key XOR data
  std::uint64_t data;   // bound, score, depth and move
};
static_assert(sizeof(TTSlot) == sizeof(TTEntry));

inline constexpr std::size_t TTDefaultBytes = 536870912;

// Entries come in blocks of 64; each block has a tag, the generation in
// which it was last emptied (see tt.cpp).
inline constexpr int TTBlockShift = 6;

struct TranspositionTable {
  TTSlot* entries = nullptr;
  std::size_t bytes = 0;
  std::uint64_t entryCount = 0;
  std::uint64_t slotMask = 0;  // entryCount - 1 when that is a power of two, else 0
  std::uint8_t* blockTags = nullptr;
  std::uint64_t blockCount = 0;
  std::uint8_t generation = 0;
  // The selective search's age of its entries, one step a search (see
  // tt_buckets.h); the clear's generation above is another count.
  std::uint8_t searchAge = 0;
  // Counts the clears and the resizes, so that what a search learns beside
  // the table can tell when the table starts afresh.
  std::uint32_t contentEpoch = 0;
};

// Allocates the zeroed table (clears it when it is allocated already);
// false when the memory cannot be had.
bool TTAllocate(TranspositionTable& table);
void TTRelease(TranspositionTable& table);
void TTStore(TranspositionTable& table, PositionKey key, std::int16_t score, std::uint8_t bound,
             std::uint8_t depth, std::uint32_t move);
// True when the table holds an entry of the key; it is copied to out.
bool TTProbe(const TranspositionTable& table, PositionKey key, TTEntry* out);
// Starts bringing a key's slot and its block tag into the cache, so that a
// probe of the key soon after does not wait for memory.
inline void TTPrefetch(const TranspositionTable& table, PositionKey key) {
  if (table.slotMask == 0) return;  // no table, or one whose slot takes a division
  const std::uint64_t slot = key & table.slotMask;
  __builtin_prefetch(table.entries + slot);
  __builtin_prefetch(table.blockTags + (slot >> TTBlockShift));
}
// The layout of the selective search keeps its entries in the same memory
// and the same blocks: these let it find a slot's block current and revive
// it as a store of the slot layout does, so that a clear empties both.
bool TTBlockIsCurrent(const TranspositionTable& table, std::uint64_t slot);
void TTReviveBlock(TranspositionTable& table, std::uint64_t slot);
TTSlot TTReadWords(const TTSlot& slot);
void TTWriteWords(TTSlot& slot, std::uint64_t check, std::uint64_t data);

// Every probe misses afterwards. Only while no search runs.
void TTClear(TranspositionTable& table);
// Replaces the table with an empty one of the given size; false, with the
// table kept as it was, when that memory cannot be had.
bool TTResize(TranspositionTable& table, std::uint64_t bytes);
// Permille of the table in use, from its first thousand entries.
int TTHashfull(const TranspositionTable& table);
// Bytes of the table the operating system holds in memory, for reports and tests.
std::uint64_t TTResidentBytes(const TranspositionTable& table);

}  // namespace quendle
