/*
 * Exercises the platform layer's input, clock and memory calls against real kernel objects rather
 * than fakes. A table of openers feeds one parameterised test that asks which kinds of descriptor
 * are worth polling. Further tests use pipes to tell waiting bytes, an open but empty input and
 * the end of input apart, with a second thread where a read has to block. The clock tests compare
 * the two counters with each other and with the steady clock, and the memory tests look at pages
 * before anything touches them.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/platform.h"

namespace quendle {
namespace {

// Opens one kind of input, returns its descriptor (and one to close beside it).
struct OpenedInput {
  // Stays -1 when an opener fails, which the test's first assertion catches.
  int fd = -1;
  // The far end of a pipe, socket pair or terminal, held open during the check so that the input
  // does not count as ended; -1 when there is none.
  int other = -1;
};

struct KindCase {
  const char* name;
  OpenedInput (*open)();
  bool pollable;
};

// GoogleTest finds this by overload and prints the kind's name for a parameter instead of its raw
// bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

OpenedInput OpenPipe() {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  return {fds[0], fds[1]};
}

OpenedInput OpenSocket() {
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return {};
  return {fds[0], fds[1]};
}

OpenedInput OpenFifo() {
  std::string path = "/tmp/quendle-fifo-" + std::to_string(::getpid());
  ::unlink(path.c_str());
  if (::mkfifo(path.c_str(), 0600) != 0) return {};
  // O_NONBLOCK lets the open return at once; a blocking open for reading would wait for a writer
  // that never comes. The descriptor outlives the name, which is removed next.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ::unlink(path.c_str());
  return {fd, -1};
}

OpenedInput OpenRegularFile() {
  char path[] = "/tmp/quendle-file-XXXXXX";
  const int fd = ::mkstemp(path);
  ::unlink(path);
  return {fd, -1};
}

OpenedInput OpenDevNull() { return {::open("/dev/null", O_RDONLY), -1}; }

OpenedInput OpenTerminal() {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  // The terminal side can be opened only after the master has been granted and unlocked.
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {};
  return {::open(::ptsname(master), O_RDWR | O_NOCTTY), master};
}

class InputKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(InputKind, PollOnlyWhatCanStillReceiveInput) {
  const OpenedInput input = GetParam().open();
  ASSERT_GE(input.fd, 0);
  EXPECT_EQ(IsPollableInput(input.fd), GetParam().pollable);
  ::close(input.fd);
  if (input.other >= 0) ::close(input.other);
}

INSTANTIATE_TEST_SUITE_P(Kinds, InputKind,
                         ::testing::Values(KindCase{"pipe", OpenPipe, true},
                                           KindCase{"socket", OpenSocket, true},
                                           KindCase{"fifo", OpenFifo, true},
                                           KindCase{"terminal", OpenTerminal, true},
                                           KindCase{"regular_file", OpenRegularFile, false},
                                           KindCase{"dev_null", OpenDevNull, false}));

TEST(InputKindOfClosedDescriptor, IsNotPollable) { EXPECT_FALSE(IsPollableInput(-1)); }

TEST(InputReady, ReportsWaitingBytesAndTheEndWithoutBlocking) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  EXPECT_FALSE(InputReady(fds[0]));
  ASSERT_EQ(::write(fds[1], "x", 1), 1);
  EXPECT_TRUE(InputReady(fds[0]));
  char c;
  EXPECT_EQ(ReadInput(fds[0], &c, 1), 1);
  EXPECT_FALSE(InputReady(fds[0]));
  ::close(fds[1]);
  EXPECT_TRUE(InputReady(fds[0]));  // the end is ready to be read
  EXPECT_EQ(ReadInput(fds[0], &c, 1), 0);
  ::close(fds[0]);
}

// True once the thread sleeps in the kernel, as a read that waits does.
bool ThreadIsWaiting(pid_t thread) {
  std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The line reads like "42 (x) S 1". The name in brackets may itself hold spaces or brackets, so
  // the search is for the last ')': here it is at 5 and the state letter at 7.
  const std::size_t end = line.rfind(')');
  return end != std::string::npos && end + 2 < line.size() && line[end + 2] == 'S';
}

TEST(ReadInput, WaitsOnAnInputLeftNonBlocking) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
  // Zero means the reader has not yet published its thread id.
  std::atomic<pid_t> readerThread{0};
  // Starts at a value that is neither a byte count nor the -1 of a failed read. It needs no
  // atomic, since it is read only after the join.
  long count = -2;
  char buffer[8];
  std::thread reader([&] {
    readerThread = ::gettid();
    count = ReadInput(fds[0], buffer, sizeof buffer);
  });
  // Write only once the reader waits, so the read meets an empty pipe first.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // If the reader is never seen asleep, the loop gives up after 10 seconds and the write below
  // still lets it finish.
  while ((readerThread == 0 || !ThreadIsWaiting(readerThread)) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  EXPECT_EQ(::write(fds[1], "ab", 2), 2);
  reader.join();
  EXPECT_EQ(count, 2);  // not -1 for EAGAIN
  ::close(fds[1]);
  EXPECT_EQ(ReadInput(fds[0], buffer, sizeof buffer), 0);
  ::close(fds[0]);
  EXPECT_EQ(ReadInput(fds[0], buffer, sizeof buffer), -1);
}

TEST(Clock, CountsForwardInStepWithTheSystemClock) {
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t startMs = MonotonicMs();
  const std::uint64_t startUs = MonotonicUs();
  // Wait for 30 ms to pass on the clock, under a deadline.
  while (MonotonicMs() - startMs < 30 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
    std::this_thread::yield();
  }
  const auto passed = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  // The millisecond count drops fractions: a start at 10.999 ms reads as 10, and 40 is reached at
  // 40.000, about 29 ms later. Hence the bounds of 29000 microseconds below.
  EXPECT_GE(MonotonicMs() - startMs, 30U);
  EXPECT_GE(MonotonicUs() - startUs, 29000U);
  EXPECT_GE(passed, 29000);
}

TEST(Clock, MicrosecondsAndMillisecondsAgreeAndNeverRunBack) {
  const std::uint64_t ms = MonotonicMs();
  const std::uint64_t us = MonotonicUs();
  // The microsecond reading is taken between two millisecond readings, so in whole milliseconds it
  // must lie between them.
  EXPECT_GE(us / 1000, ms);
  EXPECT_LE(us / 1000, MonotonicMs());
  EXPECT_GE(MonotonicUs(), us);
}

TEST(ResidentMemory, IsInMemoryAndZeroedBeforeItsFirstUse) {
  // Sizes below, at and above a huge page, one of them not a whole number of pages.
  for (const std::size_t bytes :
       {std::size_t{100000}, std::size_t{2} << 20, std::size_t{67} << 20}) {
    auto* memory = static_cast<unsigned char*>(AllocateResidentMemory(bytes));
    ASSERT_NE(memory, nullptr) << bytes;
    // Asked before any byte is read, because touching a page would itself bring it into memory.
    EXPECT_GE(ResidentBytes(memory, bytes), bytes) << bytes;
    std::size_t nonzero = 0;
    // A stride of 511 samples every 4096-byte page several times, at shifting offsets. It can miss
    // the final byte (for 100000 it stops at 99645), which is why that one is checked separately.
    for (std::size_t i = 0; i < bytes; i += 511) nonzero += memory[i] != 0;
    EXPECT_EQ(nonzero, 0U) << bytes;
    EXPECT_EQ(memory[bytes - 1], 0) << bytes;
    memory[bytes - 1] = 7;
    EXPECT_EQ(memory[bytes - 1], 7) << bytes;
    ReleaseMemory(memory, bytes);
  }
}

TEST(ResidentMemory, ImpossibleRequestsGiveNothing) {
  // With a 64-bit size this is 2^64 - 4096, already a multiple of 4096, so rounding up to such
  // pages cannot wrap it round to a small request.
  EXPECT_EQ(AllocateResidentMemory(~std::size_t{0} - 4095), nullptr);
  EXPECT_EQ(AllocateResidentMemory(0), nullptr);
  EXPECT_EQ(ResidentBytes(nullptr, 4096), 0U);
}

}  // namespace
}  // namespace quendle
