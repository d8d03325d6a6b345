/*
 * Wraps the POSIX calls for input descriptors, the monotonic clock and SIGPIPE. InputReady asks
 * without waiting, while ReadInput blocks until it has bytes, end of input or an error. The only
 * lasting state is the process-wide signal setting.
 */
#include "engine/platform.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

namespace quendle {

bool IsPollableInput(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) return true;
  return ::isatty(fd) == 1;
}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

bool InputReady(int fd) {
  pollfd request{fd, POLLIN, 0};
  int result;
  do {
    result = ::poll(&request, 1, 0);
  } while (result < 0 && errno == EINTR);
  // After a hang-up or an error a read would return at once, so these count as ready too.
  return result > 0 && (request.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

namespace {

// Waits until fd is readable; for an input that was left non-blocking by
// whoever started the engine.
void WaitReadable(int fd) {
  pollfd request{fd, POLLIN, 0};
  while (::poll(&request, 1, -1) < 0 && errno == EINTR) {
  }
}

}  // namespace

long ReadInput(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t count = ::read(fd, buffer, size);
    if (count >= 0) return static_cast<long>(count);
    if (errno == EINTR) continue;
    // An empty non-blocking descriptor is no failure; sleeping in poll before the next read avoids
    // a busy loop.
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      WaitReadable(fd);
      continue;
    }
    return -1;
  }
}

std::uint64_t MonotonicMs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000U +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000000U;
}

std::uint64_t MonotonicUs() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000U +
         static_cast<std::uint64_t>(now.tv_nsec) / 1000U;
}

// A write to a closed pipe then fails with EPIPE instead of ending the process.
void IgnoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace quendle
