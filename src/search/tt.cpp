// The table is one anonymous mapping whose pages the kernel hands out zeroed
// on first touch. Clearing gives the touched pages back instead of writing
// 512 MiB of zeros, so a clear costs what the table holds, and the resident
// size follows the number of pages the searches actually wrote.
#include "search/tt.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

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
  void* memory = ::mmap(
      nullptr, TTBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (memory == MAP_FAILED) return false;
  // Huge pages would make one store fault in 2 MiB at a time; small pages
  // keep the resident size in step with what was written.
  ::madvise(memory, TTBytes, MADV_NOHUGEPAGE);
  Table = static_cast<TTEntry*>(memory);
  EntryCount = TTBytes / sizeof(TTEntry);
  SlotMask = (EntryCount & (EntryCount - 1)) == 0 ? EntryCount - 1 : 0;
  TableWritten = false;
  return true;
}

void TTRelease() {
  if (Table == nullptr) return;
  ::munmap(Table, TTBytes);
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
  // Dropped private anonymous pages read back as zeros on the next touch.
  if (::madvise(Table, TTBytes, MADV_DONTNEED) != 0) std::memset(Table, 0, TTBytes);
  TableWritten = false;
}

std::uint64_t TTResidentBytes() {
  if (Table == nullptr) return 0;
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pageSize <= 0) return 0;
  const auto pageBytes = static_cast<std::uint64_t>(pageSize);
  const std::uint64_t pages = (TTBytes + pageBytes - 1) / pageBytes;
  static unsigned char residency[536870912 / 4096];
  if (pages > sizeof residency) return 0;
  if (::mincore(Table, TTBytes, residency) != 0) return 0;
  std::uint64_t resident = 0;
  for (std::uint64_t i = 0; i < pages; ++i) resident += residency[i] & 1u;
  return resident * pageBytes;
}

}  // namespace quendle
