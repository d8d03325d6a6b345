// quendle-nowait-output BUFFER_BYTES PROGRAM [ARGUMENT...]: runs PROGRAM with
// its standard output on a named pipe of BUFFER_BYTES that is set to
// PIPE_NOWAIT, copies the relay's standard input into the program's (a
// Windows pipe, as quendle-relay gives it) and reads nothing until the
// output pipe is at least half full and a moment more has passed. Then it
// copies the program's output to its own until the program ends, and ends
// with the program's exit code, or 4 when the program never filled half the
// pipe (within 20 s).
//
// A write into a full PIPE_NOWAIT pipe returns at once with no byte
// written, so the program must try again until its reader makes room.
// Before starting the program the relay checks that the pipe does behave
// that way (code 3 if not): a test that never filled such a pipe would show
// nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "child_process.h"

using namespace quendle::wine;

namespace {

constexpr DWORD FillDeadlineMs = 20000;
constexpr DWORD PauseWhenFullMs = 300;

struct NoWaitPipe {
  HANDLE readEnd = nullptr;   // the relay's
  HANDLE writeEnd = nullptr;  // the program's, set to PIPE_NOWAIT
};

NoWaitPipe CreateNoWaitPipe(DWORD bufferBytes) {
  NoWaitPipe pipe;
  char name[64];
  std::snprintf(name, sizeof name, "\\\\.\\pipe\\quendle-nowait-%lu", GetCurrentProcessId());
  pipe.readEnd = CreateNamedPipeA(name,
                                  PIPE_ACCESS_INBOUND,
                                  PIPE_TYPE_BYTE | PIPE_READMODE_BYTE,
                                  1,
                                  bufferBytes,
                                  bufferBytes,
                                  0,
                                  nullptr);
  if (pipe.readEnd == INVALID_HANDLE_VALUE) return NoWaitPipe{};
  // The wait mode is a property of the handle: FILE_WRITE_ATTRIBUTES lets
  // the relay change it.
  pipe.writeEnd = CreateFileA(
      name, GENERIC_WRITE | FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (pipe.writeEnd == INVALID_HANDLE_VALUE) return NoWaitPipe{};
  DWORD mode = PIPE_READMODE_BYTE | PIPE_NOWAIT;
  if (SetNamedPipeHandleState(pipe.writeEnd, &mode, nullptr, nullptr) == 0) return NoWaitPipe{};
  return pipe;
}

DWORD BytesWaiting(HANDLE readEnd) {
  DWORD waiting = 0;
  if (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &waiting, nullptr) == 0) return 0;
  return waiting;
}

// Fills the pipe a byte at a time: once it is full, a write must succeed at
// once with 0 bytes written. The bytes are then read back out.
bool TakesNothingWhenFull(const NoWaitPipe& pipe, DWORD bufferBytes) {
  DWORD taken = 0;
  bool refusedAtOnce = false;
  for (DWORD i = 0; i <= bufferBytes; ++i) {
    DWORD written = 0;
    if (WriteFile(pipe.writeEnd, "x", 1, &written, nullptr) == 0) return false;
    if (written == 0) {
      refusedAtOnce = true;
      break;
    }
    taken += written;
  }
  char buffer[4096];
  while (taken > 0) {
    DWORD count = 0;
    const DWORD wanted = taken < sizeof buffer ? taken : static_cast<DWORD>(sizeof buffer);
    if (ReadFile(pipe.readEnd, buffer, wanted, &count, nullptr) == 0 || count == 0) return false;
    taken -= count;
  }
  return refusedAtOnce && BytesWaiting(pipe.readEnd) == 0;
}

// Waits, reading nothing, until the program has filled at least half the
// pipe; then a moment more, in which its writes find the pipe full. False
// when the pipe did not fill within the deadline or the program ended first.
bool WaitForAFullPipe(HANDLE readEnd, HANDLE process, DWORD bufferBytes) {
  const ULONGLONG deadline = GetTickCount64() + FillDeadlineMs;
  DWORD waiting = 0;
  while ((waiting = BytesWaiting(readEnd)) < bufferBytes / 2) {
    if (GetTickCount64() >= deadline || WaitForSingleObject(process, 5) == WAIT_OBJECT_0) {
      std::fprintf(
          stderr, "quendle-nowait-output: the program left %lu bytes in the pipe\n", waiting);
      return false;
    }
  }
  Sleep(PauseWhenFullMs);
  return true;
}

void CopyOutput(HANDLE readEnd) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  char buffer[4096];
  DWORD count = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &count, nullptr) != 0 && count > 0) {
    DWORD written = 0;
    if (WriteFile(output, buffer, count, &written, nullptr) == 0) return;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::atol(argv[1]) <= 0) {
    Complain("usage: quendle-nowait-output BUFFER_BYTES PROGRAM [ARGUMENT...]\r\n");
    return 2;
  }
  const auto bufferBytes = static_cast<DWORD>(std::atol(argv[1]));
  const NoWaitPipe pipe = CreateNoWaitPipe(bufferBytes);
  if (pipe.writeEnd == nullptr) {
    Complain("quendle-nowait-output: cannot make a PIPE_NOWAIT pipe\r\n");
    return 2;
  }
  if (!TakesNothingWhenFull(pipe, bufferBytes)) {
    Complain("quendle-nowait-output: a full PIPE_NOWAIT pipe does not return 0 bytes\r\n");
    return 3;
  }
  const Child child = StartWithCopiedInput(
      CommandLineOf(argc, argv, 2), pipe.writeEnd, GetStdHandle(STD_ERROR_HANDLE));
  if (child.process == nullptr) {
    Complain("quendle-nowait-output: cannot start the program\r\n");
    return 2;
  }
  CloseHandle(pipe.writeEnd);  // the program's end of the pipe is its alone
  const bool filled = WaitForAFullPipe(pipe.readEnd, child.process, bufferBytes);
  CopyOutput(pipe.readEnd);
  const DWORD exitCode = ExitCodeOf(child);
  ExitProcess(filled ? exitCode : 4);
}
