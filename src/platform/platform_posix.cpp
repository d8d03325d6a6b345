// The platform layer for Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/platform.h"

namespace quendle {

namespace {

int Descriptor(InputHandle input) { return static_cast<int>(input); }

// Waits until fd is readable (POLLIN) or can take more (POLLOUT); for a
// descriptor that whoever started the engine left non-blocking. A pipe
// whose other end has gone wakes the wait too, and the next call then
// reports it.
void WaitFor(int fd, short events) {
  pollfd request{fd, events, 0};
  while (::poll(&request, 1, -1) < 0 && errno == EINTR) {
  }
}

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        WaitFor(fd, POLLOUT);
        continue;
      }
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

constexpr std::size_t HugePageBytes = std::size_t{2} << 20;

std::size_t PageBytes() {
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  return pageSize > 0 ? static_cast<std::size_t>(pageSize) : 4096;
}

// Up to a multiple of unit (a power of two); 0 when that does not fit.
std::size_t RoundUp(std::size_t bytes, std::size_t unit) {
  if (bytes == 0 || bytes > SIZE_MAX - (unit - 1)) return 0;
  return (bytes + unit - 1) & ~(unit - 1);
}

// What the memory of a request takes: whole huge pages from 2 MiB on, so
// that every part of it can be backed by them, whole pages below that.
std::size_t MappedBytes(std::size_t bytes) {
  return RoundUp(bytes, bytes >= HugePageBytes ? HugePageBytes : PageBytes());
}

void* MapAnonymous(std::size_t bytes) {
  void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

// Memory that starts on a huge-page boundary: one huge page more is mapped
// and what lies outside the aligned part is given back.
void* MapHugeAligned(std::size_t bytes) {
  if (bytes > SIZE_MAX - HugePageBytes) return nullptr;
  auto* start = static_cast<unsigned char*>(MapAnonymous(bytes + HugePageBytes));
  if (start == nullptr) return nullptr;
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  const std::size_t head = (HugePageBytes - address % HugePageBytes) % HugePageBytes;
  if (head > 0) ::munmap(start, head);
  ::munmap(start + head + bytes, HugePageBytes - head);
  return start + head;
}

// Every page is had now rather than at its first touch in a search. Where
// the system cannot fill the pages on request, each is written once.
bool MakeResident(void* memory, std::size_t bytes) {
  if (::madvise(memory, bytes, MADV_POPULATE_WRITE) == 0) return true;
  if (errno != EINVAL) return false;  // the system has not got the memory
  volatile unsigned char* const pages = static_cast<unsigned char*>(memory);
  const std::size_t pageBytes = PageBytes();
  for (std::size_t offset = 0; offset < bytes; offset += pageBytes) pages[offset] = 0;
  return true;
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

bool ReadsWithoutWaiting(InputHandle input) {
  struct stat info {};
  if (::fstat(Descriptor(input), &info) != 0) return false;
  if (S_ISREG(info.st_mode)) return true;
  struct stat null {};
  return S_ISCHR(info.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
         info.st_rdev == null.st_rdev;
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
      WaitFor(fd, POLLIN);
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

void* AllocateResidentMemory(std::size_t bytes) {
  const std::size_t mapped = MappedBytes(bytes);
  if (mapped == 0) return nullptr;
  void* memory = mapped >= HugePageBytes ? MapHugeAligned(mapped) : MapAnonymous(mapped);
  if (memory == nullptr) return nullptr;
  // Where the system backs the memory with huge pages, the table's random
  // accesses miss the address cache far less often.
  if (mapped >= HugePageBytes) ::madvise(memory, mapped, MADV_HUGEPAGE);
  if (!MakeResident(memory, mapped)) {
    ::munmap(memory, mapped);
    return nullptr;
  }
  return memory;
}

void ReleaseMemory(void* memory, std::size_t bytes) {
  if (memory != nullptr) ::munmap(memory, MappedBytes(bytes));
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

bool MapFile(const std::string& path, MappedFile& file, const char*& reason) {
  file = MappedFile{};
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = "cannot be opened";
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    reason = "is not a regular file";
    return false;
  }
  if (info.st_size <= 0) {
    ::close(fd);
    reason = "is empty";
    return false;
  }
  const auto bytes = static_cast<std::size_t>(info.st_size);
  void* memory = ::mmap(nullptr, bytes, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);  // the mapping keeps the file
  if (memory == MAP_FAILED) {
    reason = "cannot be mapped into memory";
    return false;
  }
  // Probes jump about the file: reading ahead would only fill memory.
  ::madvise(memory, bytes, MADV_RANDOM);
  file.data = static_cast<const unsigned char*>(memory);
  file.size = bytes;
  return true;
}

void UnmapFile(MappedFile& file) {
  if (file.data != nullptr) ::munmap(const_cast<unsigned char*>(file.data), file.size);
  file = MappedFile{};
}

bool ListDirectory(const std::string& path, std::vector<std::string>& names) {
  DIR* directory = ::opendir(path.c_str());
  if (directory == nullptr) return false;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(directory);
  return true;
}

char PathListSeparator() { return ':'; }
char DirectorySeparator() { return '/'; }

}  // namespace quendle
