// The few operating-system calls the engine needs, kept in one place so the
// rest of the engine reads as plain C++.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quendle {

// True when reads from fd can wait for a writer that is still alive: a pipe,
// a FIFO, a socket or a terminal. Regular files and devices such as
// /dev/null are never worth polling: everything they hold is there already.
bool IsPollableInput(int fd);

// True when fd is a terminal.
bool IsTerminal(int fd);

// True when a read from fd would not block: bytes are waiting, or the writer
// has gone (the read then reports the end). Never waits.
bool InputReady(int fd);

// Reads what is available, at most size bytes, waiting for at least one.
// Returns the byte count, 0 at end of input, -1 on an error.
long ReadInput(int fd, char* buffer, std::size_t size);

// Milliseconds on a clock that never jumps, from an arbitrary origin.
std::uint64_t MonotonicMs();
// Microseconds on the same clock.
std::uint64_t MonotonicUs();

// A write to a pipe whose reader has gone must fail, not end the process.
void IgnoreBrokenPipe();

}  // namespace quendle
