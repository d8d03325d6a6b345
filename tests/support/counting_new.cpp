// In a file of its own, so that the replaced operators are never inlined into
// the code that calls them.
#include "support/counting_new.h"

#include <cstdlib>
#include <new>

namespace {

// Written by the replaced operators while counting is on.
struct AllocationCount {
  bool counting = false;
  long count = 0;
};

// Constant-initialized, so an allocation made while other files' globals are still being set up
// finds counting off and the count at zero.
AllocationCount Allocations;

void* Allocate(std::size_t size) {
  // Counted before the memory is requested, so a request that then fails is in the count too.
  if (Allocations.counting) ++Allocations.count;
  // malloc(0) may return null, which AllocatedOrThrow would take for a failure, so a request for 0
  // bytes asks for 1.
  return std::malloc(size > 0 ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  if (Allocations.counting) ++Allocations.count;
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc is given a multiple of the alignment: 100 bytes aligned to 64 become (100 + 63)
  // / 64 * 64 = 128.
  return std::aligned_alloc(align, (size + align - 1) / align * align);
}

// Only the throwing forms of operator new pass through here; the nothrow forms hand a null
// straight to their caller.
void* AllocatedOrThrow(void* memory) {
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

namespace quendle::test {

void StartCountingAllocations() {
  Allocations.count = 0;
  Allocations.counting = true;
}

long StopCountingAllocations() {
  Allocations.counting = false;
  return Allocations.count;
}

}  // namespace quendle::test

void* operator new(std::size_t size) { return AllocatedOrThrow(Allocate(size)); }
void* operator new[](std::size_t size) { return AllocatedOrThrow(Allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocatedOrThrow(AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocatedOrThrow(AllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
// Memory from malloc and from aligned_alloc both goes back through free, so size and alignment can
// be ignored; no form of delete changes the count.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
