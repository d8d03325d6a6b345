// The platform layer for Windows (built with mingw-w64 as a console program).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windows.h first: the C runtime headers below rely on its types.
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "platform/platform.h"

namespace quendle {

namespace {

HANDLE AsHandle(InputHandle input) { return reinterpret_cast<HANDLE>(input); }

// ReadFile and WriteFile take a 32-bit count; longer data goes in pieces.
constexpr std::size_t MaxTransfer = 1U << 30;

// A pipe set to PIPE_NOWAIT takes nothing while it is full: the write
// succeeds with no byte written. Some implementations (wine among them)
// take a write there all or nothing, so a piece longer than the room left,
// or than the whole pipe, would never go: the piece is halved until one
// goes. When not even a byte goes there is nothing to wait on for room, so
// the writer sleeps a moment and tries again; anything else that takes no
// byte ends the output as an error would.
constexpr DWORD FullPipeRetryMs = 1;

void WriteAll(HANDLE handle, const char* data, std::size_t length) {
  std::size_t piece = std::min(length, MaxTransfer);
  while (length > 0) {
    DWORD written = 0;
    if (WriteFile(handle, data, static_cast<DWORD>(piece), &written, nullptr) == 0) {
      return;  // a closed pipe: nobody is listening any more
    }
    if (written > 0) {
      data += written;
      length -= written;
      piece = std::min(length, MaxTransfer);
      continue;
    }
    if (GetFileType(handle) != FILE_TYPE_PIPE) return;  // nothing to wait for
    if (piece > 1) {
      piece /= 2;
    } else {
      Sleep(FullPipeRetryMs);
    }
  }
}

// The counter's rate is fixed at boot: it is asked for once, at start-up.
std::uint64_t QueryCounterFrequency() {
  LARGE_INTEGER value;
  QueryPerformanceFrequency(&value);
  return value.QuadPart > 0 ? static_cast<std::uint64_t>(value.QuadPart) : 1U;
}

const std::uint64_t CounterFrequency = QueryCounterFrequency();

// The counter in units of 1/perSecond s; split in whole seconds and the
// rest so that counter * perSecond cannot overflow at any uptime.
std::uint64_t CounterIn(std::uint64_t perSecond) {
  LARGE_INTEGER value;
  QueryPerformanceCounter(&value);
  const auto ticks = static_cast<std::uint64_t>(value.QuadPart);
  return ticks / CounterFrequency * perSecond +
         ticks % CounterFrequency * perSecond / CounterFrequency;
}

// A peek at a pipe is a call into the system that costs tens of
// microseconds under wine (far more on a busy machine), while the search
// polls every few microseconds. After a peek that found nothing the next one waits
// for a quiet time: a millisecond, or 32 times what that peek took if that is
// longer, up to 4 ms. Peeks then take at most about 3 % of a search, and a
// "stop" is still seen within a millisecond or two.
constexpr std::uint64_t ShortestQuietUs = 1000;
constexpr std::uint64_t LongestQuietUs = 4000;
constexpr std::uint64_t QuietPerPeekUs = 32;

struct PeekSchedule {
  std::uint64_t nextPeekUs = 0;
};

PeekSchedule Peeks;

std::uint64_t QuietAfterPeek(std::uint64_t peekUs) {
  return std::clamp(QuietPerPeekUs * peekUs, ShortestQuietUs, LongestQuietUs);
}

// True when bytes wait in the pipe or its writer has gone. A peek that fails
// otherwise (an input that is no real pipe) means nothing waits.
bool PeekPipe(HANDLE pipe) {
  DWORD waiting = 0;
  if (PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) != 0) return waiting > 0;
  return GetLastError() == ERROR_BROKEN_PIPE;
}

// Large pages for the table where the user may lock pages in memory (the
// "Lock pages in memory" right an administrator grants): its random
// accesses then miss the address cache far less often. The privilege is
// switched on for the allocation alone and left as it was found.
struct LockMemoryPrivilege {
  HANDLE token = nullptr;
  TOKEN_PRIVILEGES before{};  // what the switch changed, to undo it
  bool enabled = false;
};

LockMemoryPrivilege EnableLockMemoryPrivilege() {
  LockMemoryPrivilege privilege;
  if (OpenProcessToken(
          GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &privilege.token) == 0) {
    privilege.token = nullptr;
    return privilege;
  }
  TOKEN_PRIVILEGES wanted{};
  wanted.PrivilegeCount = 1;
  wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (LookupPrivilegeValueA(nullptr, "SeLockMemoryPrivilege", &wanted.Privileges[0].Luid) == 0) {
    return privilege;
  }
  DWORD beforeBytes = 0;
  if (AdjustTokenPrivileges(privilege.token,
                            FALSE,
                            &wanted,
                            sizeof privilege.before,
                            &privilege.before,
                            &beforeBytes) == 0) {
    return privilege;
  }
  // The call succeeds without enabling a privilege the token does not hold.
  privilege.enabled = GetLastError() != ERROR_NOT_ALL_ASSIGNED;
  return privilege;
}

void RestorePrivilege(const LockMemoryPrivilege& privilege) {
  if (privilege.token == nullptr) return;
  if (privilege.enabled) {
    TOKEN_PRIVILEGES before = privilege.before;
    AdjustTokenPrivileges(privilege.token, FALSE, &before, 0, nullptr, nullptr);
  }
  CloseHandle(privilege.token);
}

// Whole large pages, resident and zero-filled from the start, for a request
// of at least one large page; nullptr where the system offers none or the
// user may not lock them.
void* AllocateLargePages(std::size_t bytes) {
  const std::size_t largePageBytes = GetLargePageMinimum();
  if (largePageBytes == 0 || bytes < largePageBytes) return nullptr;
  if (bytes > SIZE_MAX - (largePageBytes - 1)) return nullptr;
  const std::size_t rounded = (bytes + largePageBytes - 1) / largePageBytes * largePageBytes;
  const LockMemoryPrivilege privilege = EnableLockMemoryPrivilege();
  void* memory = nullptr;
  if (privilege.enabled) {
    memory =
        VirtualAlloc(nullptr, rounded, MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES, PAGE_READWRITE);
  }
  RestorePrivilege(privilege);
  return memory;
}

// Committed memory is charged to the process at once, so the request fails
// here when it cannot be had; each page then comes in at its first write,
// which is done now rather than in a search.
void* AllocateCommittedPages(std::size_t bytes) {
  void* memory = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (memory == nullptr) return nullptr;
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const std::size_t pageBytes = system.dwPageSize > 0 ? system.dwPageSize : 4096;
  volatile unsigned char* const pages = static_cast<unsigned char*>(memory);
  for (std::size_t offset = 0; offset < bytes; offset += pageBytes) pages[offset] = 0;
  return memory;
}

}  // namespace

InputHandle StandardInput() {
  return reinterpret_cast<InputHandle>(GetStdHandle(STD_INPUT_HANDLE));
}

bool IsPollableInput(InputHandle input) {
  const HANDLE handle = AsHandle(input);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  return GetFileType(handle) == FILE_TYPE_PIPE;
}

// A console waits for its typist; a disk file never waits.
bool ReadsWithoutWaiting(InputHandle input) {
  const HANDLE handle = AsHandle(input);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  return GetFileType(handle) == FILE_TYPE_DISK;
}

bool InputReady(InputHandle input) {
  const std::uint64_t before = MonotonicUs();
  if (before < Peeks.nextPeekUs) return false;
  if (PeekPipe(AsHandle(input))) return true;
  const std::uint64_t after = MonotonicUs();
  Peeks.nextPeekUs = after + QuietAfterPeek(after - before);
  return false;
}

long ReadInput(InputHandle input, char* buffer, std::size_t size) {
  const DWORD wanted =
      size < MaxTransfer ? static_cast<DWORD>(size) : static_cast<DWORD>(MaxTransfer);
  DWORD count = 0;
  if (ReadFile(AsHandle(input), buffer, wanted, &count, nullptr) != 0) {
    return static_cast<long>(count);
  }
  // The writer of a pipe has gone: the end of input, as a file's end is.
  return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

void WriteStandardOutput(const char* data, std::size_t length) {
  WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), data, length);
}

void WriteStandardError(const char* data, std::size_t length) {
  WriteAll(GetStdHandle(STD_ERROR_HANDLE), data, length);
}

bool StandardOutputIsTerminal() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  return GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) != 0;
}

void ClearTerminalScreen() {
  const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(console, &info) == 0) return;  // no console: nothing to clear
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  const COORD home{0, 0};
  DWORD done = 0;
  FillConsoleOutputCharacterA(console, ' ', cells, home, &done);
  FillConsoleOutputAttribute(console, info.wAttributes, cells, home, &done);
  SetConsoleCursorPosition(console, home);
}

std::uint64_t MonotonicMs() { return CounterIn(1000U); }

std::uint64_t MonotonicUs() { return CounterIn(1000000U); }

void PrepareStandardStreams() {
  // The engine writes to the raw handles; should anything go through the C
  // runtime's streams, they must not turn "\n" into "\r\n" either.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

void* AllocateResidentMemory(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  if (void* memory = AllocateLargePages(bytes)) return memory;
  return AllocateCommittedPages(bytes);
}

// Memory on large pages and memory committed page by page are both given
// back whole by MEM_RELEASE with a size of 0.
void ReleaseMemory(void* memory, std::size_t /*bytes*/) {
  if (memory != nullptr) VirtualFree(memory, 0, MEM_RELEASE);
}

std::uint64_t ResidentBytes(const void* /*memory*/, std::size_t /*bytes*/) { return 0; }

bool MapFile(const std::string& path, MappedFile& file, const char*& reason) {
  file = MappedFile{};
  HANDLE handle = CreateFileA(path.c_str(),
                              GENERIC_READ,
                              FILE_SHARE_READ,
                              nullptr,
                              OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS,
                              nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    reason = "cannot be opened";
    return false;
  }
  LARGE_INTEGER size{};
  if (GetFileType(handle) != FILE_TYPE_DISK || GetFileSizeEx(handle, &size) == 0) {
    CloseHandle(handle);
    reason = "is not a regular file";
    return false;
  }
  if (size.QuadPart <= 0) {
    CloseHandle(handle);
    reason = "is empty";
    return false;
  }
  if (static_cast<std::uint64_t>(size.QuadPart) > SIZE_MAX) {
    CloseHandle(handle);
    reason = "is too large for this build";
    return false;
  }
  HANDLE mapping = CreateFileMappingA(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
  CloseHandle(handle);  // the mapping keeps the file
  if (mapping == nullptr) {
    reason = "cannot be mapped into memory";
    return false;
  }
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (view == nullptr) {
    CloseHandle(mapping);
    reason = "cannot be mapped into memory";
    return false;
  }
  file.data = static_cast<const unsigned char*>(view);
  file.size = static_cast<std::size_t>(size.QuadPart);
  file.mapping = reinterpret_cast<std::intptr_t>(mapping);
  return true;
}

void UnmapFile(MappedFile& file) {
  if (file.data != nullptr) UnmapViewOfFile(file.data);
  if (file.mapping != 0) CloseHandle(reinterpret_cast<HANDLE>(file.mapping));
  file = MappedFile{};
}

bool ListDirectory(const std::string& path, std::vector<std::string>& names) {
  WIN32_FIND_DATAA entry;
  HANDLE search = FindFirstFileA((path + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    const std::string name = entry.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileA(search, &entry) != 0);
  FindClose(search);
  return true;
}

char PathListSeparator() { return ';'; }
char DirectorySeparator() { return '\\'; }

}  // namespace quendle
