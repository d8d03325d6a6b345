// The selective search's layout of the table: buckets of four entries, one
// cache line each, in the memory and the blocks of the engine's table. An
// entry keeps the move, the score, the static evaluation, the depth, the
// bound and the search that wrote it; a store replaces, within the bucket,
// the entry of the same position or else the one least worth keeping: the
// shallowest, counting every search of age as eight plies less, so a new
// search's results push out old ones and shallow entries do not evict deep
// ones of the current search. Lockless like the slot layout: each entry is
// two words written whole, the key stored XORed with the data, so a torn
// entry reads as a miss.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "search/tt.h"

namespace quendle {

inline constexpr int BucketEntries = 4;
// The evaluation of a node in check, which has none.
inline constexpr std::int16_t NoEvaluation = -32768;

struct BucketHit {
  std::uint16_t move;  // TableMoveBits of the move, 0 for none
  std::int16_t score;
  std::int16_t evaluation;
  std::uint8_t depth;
  std::uint8_t bound;  // a TTBound
};

// False on a miss; out holds the entry otherwise.
bool BucketProbe(TranspositionTable& table, PositionKey key, BucketHit* out);
void BucketStore(TranspositionTable& table, PositionKey key, const BucketHit& entry);
// Starts bringing the key's bucket into the cache.
void BucketPrefetch(const TranspositionTable& table, PositionKey key);
// A new search: entries of earlier ones age by one step.
void BucketNewSearch(TranspositionTable& table);
// Permille of the first thousand entries that the current search wrote or
// found.
int BucketHashfull(const TranspositionTable& table);

}  // namespace quendle
