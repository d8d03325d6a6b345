// The platform layer for Linux and other POSIX systems.
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <vector>

#include "platform/platform.h"

namespace quendle {

namespace {

int Descriptor(InputHandle input) { return static_cast<int>(input); }

// Waits until fd is readable; for an input that was left non-blocking by
// whoever started the engine.
void WaitReadable(int fd) {
  pollfd request{fd, POLLIN, 0};
  while (::poll(&request, 1, -1) < 0 && errno == EINTR) {
  }
}

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // a closed pipe: nobody is listening any more
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

timespec MonotonicNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

}  // namespace

InputHandle StandardInput() { return STDIN_FILENO; }

bool IsPollableInput(InputHandle input) {
  const int fd = Descriptor(input);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return true;
  return ::isatty(fd) == 1;
}

bool InputReady(InputHandle input) {
  pollfd request{Descriptor(input), POLLIN, 0};
  int result;
  do {
    result = ::poll(&request, 1, 0);
  } while (result < 0 && errno == EINTR);
  return result > 0 && (request.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

long ReadInput(InputHandle input, char* buffer, std::size_t size) {
  const int fd = Descriptor(input);
  for (;;) {
    const ssize_t count = ::read(fd, buffer, size);
    if (count >= 0) return static_cast<long>(count);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitReadable(fd);
      continue;
    }
    return -1;
  }
}

void WriteStandardOutput(const char* data, std::size_t length) {
  WriteAll(STDOUT_FILENO, data, length);
}

void WriteStandardError(const char* data, std::size_t length) {
  WriteAll(STDERR_FILENO, data, length);
}

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

void ClearTerminalScreen() {
  static constexpr char Clear[] = "\x1b[2J\x1b[H";
  if (StandardOutputIsTerminal()) WriteStandardOutput(Clear, sizeof Clear - 1);
}

std::uint64_t MonotonicMs() {
  const timespec now = MonotonicNow();
  return static_cast<std::uint64_t>(now.tv_sec) * 1000U +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000U;
}

std::uint64_t MonotonicUs() {
  const timespec now = MonotonicNow();
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000U +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000U;
}

void PrepareStandardStreams() { std::signal(SIGPIPE, SIG_IGN); }

void* ReserveZeroedMemory(std::size_t bytes) {
  void* memory = ::mmap(
      nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  // Huge pages would make one store fault in 2 MiB at a time; small pages
  // keep the resident size in step with what was written.
  ::madvise(memory, bytes, MADV_NOHUGEPAGE);
  return memory;
}

void ReleaseMemory(void* memory, std::size_t bytes) {
  if (memory != nullptr) ::munmap(memory, bytes);
}

bool DiscardMemory(void* memory, std::size_t bytes) {
  // Dropped private anonymous pages read back as zeros on the next touch.
  return ::madvise(memory, bytes, MADV_DONTNEED) == 0;
}

std::uint64_t ResidentBytes(const void* memory, std::size_t bytes) {
  if (memory == nullptr) return 0;
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pageSize <= 0) return 0;
  const auto pageBytes = static_cast<std::size_t>(pageSize);
  std::vector<unsigned char> residency((bytes + pageBytes - 1) / pageBytes);
  if (::mincore(const_cast<void*>(memory), bytes, residency.data()) != 0) return 0;
  std::uint64_t resident = 0;
  for (const unsigned char page : residency) resident += page & 1u;
  return resident * pageBytes;
}

}  // namespace quendle
