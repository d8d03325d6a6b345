/*
 * Checks how the platform layer classifies and reads input descriptors, using real kernel objects.
 * Small openers each return a descriptor to test plus, where there is one, the peer that must stay
 * open beside it; a table pairs each opener with the expected answers. Separate tests then drive a
 * pipe through empty, filled and closed states to pin down what readiness and read results mean.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/platform.h"

namespace quendle {
namespace {

// Opens one kind of input, returns its descriptor (and one to close beside it).
struct OpenedInput {
  int fd = -1;
  int other = -1;
};

struct KindCase {
  const char* name;
  OpenedInput (*open)();
  bool pollable;
  bool terminal;
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// The read end is the one tested. The write end goes back in `other`, so the caller decides when
// the pipe reaches its end.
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
  // mkfifo fails if the path exists, hence the unlink before it; the process id keeps concurrent
  // test processes apart.
  if (::mkfifo(path.c_str(), 0600) != 0) return {};
  // Without O_NONBLOCK this open would wait for a writer, and none ever comes.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ::unlink(path.c_str());
  return {fd, -1};
}

OpenedInput OpenRegularFile() {
  // A writable array, because mkstemp replaces the X characters in place.
  char path[] = "/tmp/quendle-file-XXXXXX";
  const int fd = ::mkstemp(path);
  ::unlink(path);
  return {fd, -1};
}

OpenedInput OpenDevNull() { return {::open("/dev/null", O_RDONLY), -1}; }

OpenedInput OpenTerminal() {
  // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return {};
  return {::open(::ptsname(master), O_RDWR | O_NOCTTY), master};
}

class InputKind : public ::testing::TestWithParam<KindCase> {};

TEST_P(InputKind, PollOnlyWhatCanStillReceiveInput) {
  const OpenedInput input = GetParam().open();
  ASSERT_GE(input.fd, 0);
  EXPECT_EQ(IsPollableInput(input.fd), GetParam().pollable);
  EXPECT_EQ(IsTerminal(input.fd), GetParam().terminal);
  ::close(input.fd);
  if (input.other >= 0) ::close(input.other);
}

INSTANTIATE_TEST_SUITE_P(Kinds, InputKind,
                         ::testing::Values(KindCase{"pipe", OpenPipe, true, false},
                                           KindCase{"socket", OpenSocket, true, false},
                                           KindCase{"fifo", OpenFifo, true, false},
                                           KindCase{"terminal", OpenTerminal, true, true},
                                           KindCase{"regular_file", OpenRegularFile, false, false},
                                           KindCase{"dev_null", OpenDevNull, false, false}));

TEST(InputKindOfClosedDescriptor, IsNotPollable) {
  EXPECT_FALSE(IsPollableInput(-1));
  EXPECT_FALSE(IsTerminal(-1));
}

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

TEST(ReadInput, WaitsOnAnInputLeftNonBlocking) {
  int fds[2];
  // Both ends are non-blocking, so a plain read of the still empty pipe would fail with EAGAIN
  // during the writer's 20 ms sleep.
  ASSERT_EQ(::pipe2(fds, O_NONBLOCK), 0);
  std::thread writer([&fds] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(::write(fds[1], "ab", 2), 2);
  });
  char buffer[8];
  EXPECT_EQ(ReadInput(fds[0], buffer, sizeof buffer), 2);  // not -1 for EAGAIN
  writer.join();
  ::close(fds[1]);
  EXPECT_EQ(ReadInput(fds[0], buffer, sizeof buffer), 0);
  ::close(fds[0]);
  // The descriptor is closed by now, so a real error gives -1, distinct from the 0 that marks the
  // end of input.
  EXPECT_EQ(ReadInput(fds[0], buffer, sizeof buffer), -1);
}

}  // namespace
}  // namespace quendle
