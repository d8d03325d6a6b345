// quendle-memory-check: the table memory of the Windows platform layer, run
// under wine by run-wine-tests.sh. A "FAIL: ..." line for each check that
// fails, then the count of checks that passed; the exit code is 1 when a
// check failed.
//
// Large pages need the lock-memory privilege, which a user holds only when
// an administrator has granted it. The check says which of the two ways of
// allocating it exercises: large pages, or pages committed and written one
// by one.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace {

int Failures = 0;
int Passes = 0;

void Report(bool passed, const char* what) {
  if (passed) {
    ++Passes;
    return;
  }
  std::printf("FAIL: %s\n", what);
  ++Failures;
}

constexpr std::size_t MiB = std::size_t{1} << 20;

bool AllZero(const unsigned char* memory, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    if (memory[i] != 0) return false;
  }
  return true;
}

// Every byte can be written and reads back what was written.
bool WritableThroughout(unsigned char* memory, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) memory[i] = static_cast<unsigned char>(i * 7 + 1);
  for (std::size_t i = 0; i < bytes; ++i) {
    if (memory[i] != static_cast<unsigned char>(i * 7 + 1)) return false;
  }
  return true;
}

// Sizes around a page and around a large page (2 MiB on x86), and the
// engine's default table.
void AllocatesZeroedWritableMemory() {
  constexpr std::size_t Sizes[] = {
      1, 4095, 4096, 4097, 2 * MiB - 1, 2 * MiB, 2 * MiB + 1, 64 * MiB, 512 * MiB};
  for (const std::size_t bytes : Sizes) {
    char what[96];
    auto* memory = static_cast<unsigned char*>(quendle::AllocateResidentMemory(bytes));
    std::snprintf(what, sizeof what, "%zu bytes: allocated", bytes);
    Report(memory != nullptr, what);
    if (memory == nullptr) continue;
    std::snprintf(what, sizeof what, "%zu bytes: zero-filled", bytes);
    Report(AllZero(memory, bytes), what);
    std::snprintf(what, sizeof what, "%zu bytes: every byte writable", bytes);
    Report(WritableThroughout(memory, bytes), what);
    quendle::ReleaseMemory(memory, bytes);
  }
}

void RefusesImpossibleSizes() {
  Report(quendle::AllocateResidentMemory(0) == nullptr, "0 bytes: refused");
  Report(quendle::AllocateResidentMemory(SIZE_MAX - 4095) == nullptr,
         "the whole address space: refused");
}

// More than a 32-bit process's 4 GiB of address space in all, one table at a
// time: memory that is not given back whole runs the address space out.
void GivesMemoryBackWhole() {
  constexpr std::size_t Bytes = 256 * MiB;
  constexpr int Rounds = 24;
  int allocated = 0;
  for (int round = 0; round < Rounds; ++round) {
    void* memory = quendle::AllocateResidentMemory(Bytes);
    if (memory == nullptr) break;
    ++allocated;
    quendle::ReleaseMemory(memory, Bytes);
  }
  Report(allocated == Rounds, "24 tables of 256 MiB, one after another");
}

// The privilege's attributes in the process token, or -1 where the token
// does not hold it.
long LockMemoryAttributes() {
  HANDLE token = nullptr;
  if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token) == 0) return -1;
  LUID lockMemory{};
  alignas(TOKEN_PRIVILEGES) unsigned char buffer[4096];
  DWORD size = 0;
  long attributes = -1;
  if (LookupPrivilegeValueA(nullptr, "SeLockMemoryPrivilege", &lockMemory) != 0 &&
      GetTokenInformation(token, TokenPrivileges, buffer, sizeof buffer, &size) != 0) {
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer);
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
      const LUID id = privileges->Privileges[i].Luid;
      if (id.LowPart == lockMemory.LowPart && id.HighPart == lockMemory.HighPart) {
        attributes = static_cast<long>(privileges->Privileges[i].Attributes);
      }
    }
  }
  CloseHandle(token);
  return attributes;
}

void LeavesThePrivilegeAsItWas() {
  const long before = LockMemoryAttributes();
  if (before < 0) {
    std::printf(
        "note: the token does not hold the lock-memory privilege: "
        "the committed-pages way is what these checks exercise\n");
  } else {
    std::printf(
        "note: the token holds the lock-memory privilege (attributes %ld): "
        "large pages are tried\n",
        before);
  }
  void* memory = quendle::AllocateResidentMemory(64 * MiB);
  const long after = LockMemoryAttributes();
  quendle::ReleaseMemory(memory, 64 * MiB);
  Report(after == before, "the lock-memory privilege is left as it was found");
}

}  // namespace

int main() {
  LeavesThePrivilegeAsItWas();
  AllocatesZeroedWritableMemory();
  RefusesImpossibleSizes();
  GivesMemoryBackWhole();
  std::printf("%d memory checks passed, %d failed\n", Passes, Failures);
  return Failures > 0 ? 1 : 0;
}
