#include "search/tt_buckets.h"

namespace quendle {

namespace {

constexpr std::uint8_t AgeMask = 63;
constexpr int AgeShift = 2;
constexpr int AgePlies = 8;  // what one search of age costs an entry

std::uint64_t BucketCount(const TranspositionTable& table) {
  return table.entryCount / BucketEntries;
}

// The high word of the 128-bit product, from 32-bit halves: the 32-bit
// builds have no wider integer.
constexpr std::uint64_t MultiplyHigh(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t Low = 0xFFFFFFFFu;
  const std::uint64_t aLow = a & Low, aHigh = a >> 32, bLow = b & Low, bHigh = b >> 32;
  const std::uint64_t middle = aHigh * bLow + ((aLow * bLow) >> 32);
  const std::uint64_t other = (middle & Low) + aLow * bHigh;
  return aHigh * bHigh + (middle >> 32) + (other >> 32);
}

static_assert(MultiplyHigh(~std::uint64_t{0}, ~std::uint64_t{0}) == ~std::uint64_t{0} - 1);
static_assert(MultiplyHigh(std::uint64_t{1} << 63, 6) == 3);

// The first slot of the key's bucket: the key scaled to the bucket count,
// so every size of table is used whole.
std::uint64_t FirstSlot(const TranspositionTable& table, PositionKey key) {
  return MultiplyHigh(key, BucketCount(table)) * BucketEntries;
}

std::uint64_t Pack(const BucketHit& e, std::uint8_t age) {
  return std::uint64_t{e.move} | std::uint64_t{static_cast<std::uint16_t>(e.score)} << 16 |
         std::uint64_t{static_cast<std::uint16_t>(e.evaluation)} << 32 |
         std::uint64_t{e.depth} << 48 |
         std::uint64_t{static_cast<std::uint8_t>(age << AgeShift | (e.bound & 3))} << 56;
}

BucketHit Unpack(std::uint64_t data) {
  BucketHit e;
  e.move = static_cast<std::uint16_t>(data);
  e.score = static_cast<std::int16_t>(static_cast<std::uint16_t>(data >> 16));
  e.evaluation = static_cast<std::int16_t>(static_cast<std::uint16_t>(data >> 32));
  e.depth = static_cast<std::uint8_t>(data >> 48);
  e.bound = static_cast<std::uint8_t>((data >> 56) & 3);
  return e;
}

std::uint8_t AgeOf(std::uint64_t data) {
  return static_cast<std::uint8_t>((data >> (56 + AgeShift)) & AgeMask);
}

// Searches since the entry was written, modulo the age count.
int AgeDistance(const TranspositionTable& table, std::uint64_t data) {
  return (table.searchAge - AgeOf(data)) & AgeMask;
}

bool Usable(const TranspositionTable& table) {
  return table.entries != nullptr && BucketCount(table) != 0;
}

}  // namespace

bool BucketProbe(TranspositionTable& table, PositionKey key, BucketHit* out) {
  if (!Usable(table)) return false;
  const std::uint64_t first = FirstSlot(table, key);
  if (!TTBlockIsCurrent(table, first)) return false;
  for (int i = 0; i < BucketEntries; ++i) {
    TTSlot& slot = table.entries[first + static_cast<std::uint64_t>(i)];
    const TTSlot words = TTReadWords(slot);
    if ((words.check ^ words.data) != key) continue;
    *out = Unpack(words.data);
    if (out->bound == BoundEmpty) continue;
    // Found again by this search: it is this search's to keep.
    if (AgeOf(words.data) != table.searchAge) {
      const std::uint64_t data = Pack(*out, table.searchAge);
      TTWriteWords(slot, key ^ data, data);
    }
    return true;
  }
  return false;
}

void BucketStore(TranspositionTable& table, PositionKey key, const BucketHit& entry) {
  if (!Usable(table)) return;
  const std::uint64_t first = FirstSlot(table, key);
  if (!TTBlockIsCurrent(table, first)) TTReviveBlock(table, first);
  int chosen = 0;
  int chosenWorth = 1 << 30;
  BucketHit kept{};
  bool samePosition = false;
  for (int i = 0; i < BucketEntries; ++i) {
    const TTSlot words = TTReadWords(table.entries[first + static_cast<std::uint64_t>(i)]);
    const BucketHit held = Unpack(words.data);
    if ((words.check ^ words.data) == key && held.bound != BoundEmpty) {
      chosen = i;
      kept = held;
      samePosition = true;
      break;
    }
    const int worth = held.bound == BoundEmpty
                          ? -(1 << 20)
                          : held.depth - AgePlies * AgeDistance(table, words.data);
    if (worth < chosenWorth) {
      chosen = i;
      chosenWorth = worth;
    }
  }
  BucketHit stored = entry;
  if (samePosition) {
    // A much shallower result keeps the deeper one (of whatever search:
    // a probe has made it current already), unless it is exact; a result
    // without a move keeps the move known.
    if (entry.bound != BoundExact && entry.depth + 3 < kept.depth) return;
    if (stored.move == 0) stored.move = kept.move;
  }
  const std::uint64_t data = Pack(stored, table.searchAge);
  TTWriteWords(table.entries[first + static_cast<std::uint64_t>(chosen)], key ^ data, data);
}

void BucketPrefetch(const TranspositionTable& table, PositionKey key) {
  if (!Usable(table)) return;
  const std::uint64_t first = FirstSlot(table, key);
  __builtin_prefetch(table.entries + first);
  __builtin_prefetch(table.blockTags + (first >> TTBlockShift));
}

void BucketNewSearch(TranspositionTable& table) {
  table.searchAge = static_cast<std::uint8_t>((table.searchAge + 1) & AgeMask);
}

int BucketHashfull(const TranspositionTable& table) {
  if (!Usable(table)) return 0;
  const std::uint64_t slots = BucketCount(table) * BucketEntries;
  const std::uint64_t sample = slots < 1000 ? slots : 1000;
  std::uint64_t used = 0;
  for (std::uint64_t i = 0; i < sample; ++i) {
    if (!TTBlockIsCurrent(table, i)) continue;
    const TTSlot words = TTReadWords(table.entries[i]);
    if (Unpack(words.data).bound != BoundEmpty && AgeOf(words.data) == table.searchAge) ++used;
  }
  return static_cast<int>(used * 1000 / sample);
}

}  // namespace quendle
