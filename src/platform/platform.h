// Every operating-system call the engine makes, behind one small interface,
// so the rest of the engine reads as plain C++ and one file per system
// (platform_posix.cpp, platform_windows.cpp) holds what differs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quendle {

// A file descriptor on POSIX, a HANDLE value on Windows.
using InputHandle = std::intptr_t;

InputHandle StandardInput();

// True when reads from the input can wait for a writer that is still alive:
// a pipe, a FIFO, a socket or a terminal on POSIX, a pipe on Windows.
// Regular files and devices such as /dev/null are never worth polling:
// everything they hold is there already.
bool IsPollableInput(InputHandle input);

// True when a read from the input never waits: a regular file (on POSIX
// also /dev/null), whose every byte is there already or never comes.
bool ReadsWithoutWaiting(InputHandle input);

// True when a read would not block: bytes are waiting, or the writer has
// gone (the read then reports the end). Never waits.
bool InputReady(InputHandle input);

// Reads what is available, at most size bytes, waiting for at least one.
// Returns the byte count, 0 at end of input, -1 on an error.
long ReadInput(InputHandle input, char* buffer, std::size_t size);

// One write call where the system allows it, so that a line reaches a pipe
// whole; partial writes are retried; an output left non-blocking that is
// full is waited for until it takes more; errors (a reader that has gone)
// are ignored.
void WriteStandardOutput(const char* data, std::size_t length);
void WriteStandardError(const char* data, std::size_t length);

bool StandardOutputIsTerminal();
// Clears a terminal; a pipe or a file gets nothing.
void ClearTerminalScreen();

// Milliseconds and microseconds on a clock that never jumps, from an
// arbitrary origin.
std::uint64_t MonotonicMs();
std::uint64_t MonotonicUs();

// Before anything is read or written: a write to a pipe whose reader has
// gone must fail, not end the process; no line-end translation.
void PrepareStandardStreams();

// Zero-filled memory of the given size, nullptr on failure. Every page is
// in physical memory when it is returned (huge pages where the system
// gives them), so no access to it later waits for the system.
void* AllocateResidentMemory(std::size_t bytes);
void ReleaseMemory(void* memory, std::size_t bytes);
// Bytes of the memory the system holds in physical memory; 0 where unknown.
std::uint64_t ResidentBytes(const void* memory, std::size_t bytes);

// A whole file mapped read-only into memory; data is nullptr when there is
// none. The bytes stay readable until UnmapFile, from any thread.
struct MappedFile {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
  std::intptr_t mapping = 0;  // Windows: the file mapping's handle
};

// False, with a short reason, when the file cannot be opened, is empty,
// is not a regular file or cannot be mapped; the file is then unmapped.
bool MapFile(const std::string& path, MappedFile& file, const char*& reason);
void UnmapFile(MappedFile& file);

// The names of the entries of a directory (without "." and ".."); false
// when it cannot be read.
bool ListDirectory(const std::string& path, std::vector<std::string>& names);
// The character that separates the directories of a search path: ':' on
// POSIX, ';' on Windows, where ':' follows a drive letter.
char PathListSeparator();
// The character between a directory and a name in a path.
char DirectorySeparator();

}  // namespace quendle
