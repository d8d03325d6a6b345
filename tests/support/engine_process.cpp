/*
 * Forks and executes the engine with its standard streams redirected, then feeds it input and
 * gathers what it prints. A one-shot run passes its pipe ends to Exchange, which pumps them until
 * both outputs end, and then reaps the process. A session keeps its ends as members instead, and
 * its waits append to the collected text whenever poll reports something. In both, -1 stands for a
 * closed descriptor, and SIGPIPE is ignored before the start so that writing to an engine that has
 * ended returns an error.
 */
#include "support/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace quendle::test {

namespace {

using Clock = std::chrono::steady_clock;

// Resetting the caller's variable makes a second call harmless and ends the loops that test for an
// open descriptor.
void CloseIfOpen(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Clamped at 0 because poll takes a negative timeout as "wait forever". Fractions are cut off, so
// 0.6 ms left already counts as expired.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Exit code 3 gives 3; death by SIGKILL (9) gives 128 + 9 = 137.
int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The descriptors the engine gets as its standard input, output and error.
struct ChildFds {
  int in;
  int out;
  int err;
};

// Starts the engine. Every descriptor of ours is close-on-exec, so the child
// keeps only its three. SIGPIPE is reset to its default, as a GUI leaves it:
// the engine must protect itself.
pid_t SpawnEngine(const std::vector<std::string>& args, ChildFds child, bool rawTerminalOutput,
                  std::uint64_t addressSpaceBytes) {
  // Built before the fork, so the child allocates nothing before execv. argv points into these
  // strings, so words must not change once the pointers are taken.
  std::vector<std::string> words = {QUENDLE_BINARY};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  // An ignored signal stays ignored across execv, and the callers have ignored SIGPIPE by now.
  std::signal(SIGPIPE, SIG_DFL);
  if (addressSpaceBytes != 0) {
    const rlimit limit{addressSpaceBytes, addressSpaceBytes};
    // Exit codes 125, 126 and 127 tell a failed limit, redirection and execv apart. _exit leaves
    // the stdio buffers copied from the parent unflushed.
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
  }
  // The copies dup2 makes lose the close-on-exec flag, so they survive execv while the originals
  // close.
  if (::dup2(child.in, 0) < 0 || ::dup2(child.out, 1) < 0 || ::dup2(child.err, 2) < 0) ::_exit(126);
  // Raw mode keeps the terminal from turning each "\n" the engine writes into "\r\n".
  if (rawTerminalOutput) {
    termios mode{};
    if (::tcgetattr(1, &mode) == 0) {
      ::cfmakeraw(&mode);
      ::tcsetattr(1, TCSANOW, &mode);
    }
  }
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

bool MakePipe(int fds[2]) { return ::pipe2(fds, O_CLOEXEC) == 0; }

// Reads what one descriptor has; closes it at its end. The read ends go to
// readEnds when it is given.
void ReadInto(int& fd, std::string& sink, std::vector<std::size_t>* readEnds = nullptr) {
  char buffer[65536];
  const ssize_t count = ::read(fd, buffer, sizeof buffer);
  if (count > 0) {
    sink.append(buffer, static_cast<std::size_t>(count));
    // Reads of 10 and then 5 bytes record the offsets 10 and 15.
    if (readEnds != nullptr) readEnds->push_back(sink.size());
  } else if (count == 0 || errno != EINTR) {
    CloseIfOpen(fd);  // end of the pipe, or EIO on a terminal whose other side is gone
  }
}

// Writes input (closing writeFd once all is written) while collecting both
// outputs, until both outputs end or nothing happens for two minutes.
void Exchange(int writeFd, const std::string& input, int outFd, int errFd, EngineRun& run) {
  std::size_t written = 0;
  if (input.empty()) CloseIfOpen(writeFd);
  while (outFd >= 0 || errFd >= 0) {
    // Rebuilt each round, since any of the descriptors may have been closed in the one before.
    pollfd fds[3];
    nfds_t n = 0;
    if (writeFd >= 0) fds[n++] = {writeFd, POLLOUT, 0};
    if (outFd >= 0) fds[n++] = {outFd, POLLIN, 0};
    if (errFd >= 0) fds[n++] = {errFd, POLLIN, 0};
    if (::poll(fds, n, 120000) <= 0) break;
    for (nfds_t i = 0; i < n; ++i) {
      // A hangup or an error also sets revents; the read or write that follows then finds it and
      // closes the descriptor.
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == writeFd) {
        const ssize_t w = ::write(writeFd, input.data() + written, input.size() - written);
        // A failed write, such as one to an engine that has ended, drops the rest of the input,
        // but the outputs are still collected.
        if (w <= 0 || (written += static_cast<std::size_t>(w)) == input.size())
          CloseIfOpen(writeFd);
      } else if (fds[i].fd == outFd) {
        ReadInto(outFd, run.out, &run.outReadEnds);
      } else {
        ReadInto(errFd, run.err);
      }
    }
  }
  CloseIfOpen(writeFd);
  CloseIfOpen(outFd);
  CloseIfOpen(errFd);
}

// Runs the engine with stdinFd as its standard input (closed here once the
// child has its copy) and writes input to writeFd unless it is -1.
EngineRun RunWithStdin(int stdinFd, int writeFd, const std::string& input,
                       const std::vector<std::string>& args, std::uint64_t addressSpaceBytes) {
  EngineRun run;
  int out[2], err[2];
  if (!MakePipe(out)) out[0] = out[1] = -1;
  if (!MakePipe(err)) err[0] = err[1] = -1;
  const pid_t pid = out[1] >= 0 && err[1] >= 0
                        ? SpawnEngine(args, {stdinFd, out[1], err[1]}, false, addressSpaceBytes)
                        : -1;
  // Our copies of the write ends must go, or the outputs would never reach their end and Exchange
  // would sit out its timeout.
  for (int fd : {stdinFd, out[1], err[1]}) {
    if (fd >= 0) ::close(fd);
  }
  if (pid < 0) {
    for (int fd : {writeFd, out[0], err[0]}) {
      if (fd >= 0) ::close(fd);
    }
    // Nothing was started: the outputs are empty and exitCode keeps its -1.
    return run;
  }
  Exchange(writeFd, input, out[0], err[0], run);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitCode = ExitCodeOf(status);
  return run;
}

}  // namespace

EngineRun RunEngine(const std::string& input, const std::vector<std::string>& args,
                    std::uint64_t addressSpaceBytes) {
  std::signal(SIGPIPE, SIG_IGN);
  int in[2];
  if (!MakePipe(in)) return {};
  return RunWithStdin(in[0], in[1], input, args, addressSpaceBytes);
}

EngineRun RunEngineFromFile(const std::string& inputPath, const std::vector<std::string>& args) {
  const int fd = ::open(inputPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  return RunWithStdin(fd, -1, "", args, 0);
}

EngineSession::EngineSession(const std::vector<std::string>& args, OutputTo output,
                             std::uint64_t addressSpaceBytes) {
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2] = {-1, -1}, err[2];
  if (!MakePipe(in)) return;
  if (!MakePipe(err)) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  if (output != OutputTo::Terminal) {
    if (!MakePipe(out)) out[0] = out[1] = -1;
    // The flag belongs to the open pipe end, which the child shares through fork and dup2; our
    // read end stays blocking.
    if (output == OutputTo::NonBlockingPipe && out[1] >= 0) ::fcntl(out[1], F_SETFL, O_NONBLOCK);
  } else {
    // out[0] is our side of a pseudo-terminal and out[1] the engine's. O_NOCTTY keeps it from
    // becoming this process's controlling terminal.
    out[0] = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (out[0] >= 0 && ::grantpt(out[0]) == 0 && ::unlockpt(out[0]) == 0) {
      out[1] = ::open(::ptsname(out[0]), O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
  }
  // Without an output end nothing is spawned, and started() stays false.
  if (out[1] >= 0)
    pid_ =
        SpawnEngine(args, {in[0], out[1], err[1]}, output == OutputTo::Terminal, addressSpaceBytes);
  ::close(in[0]);
  ::close(err[1]);
  if (out[1] >= 0) ::close(out[1]);
  in_ = in[1];
  out_fd_ = out[0];
  err_fd_ = err[0];
}

EngineSession::~EngineSession() {
  // Closed before the wait, so that an engine reading its input sees the end and can leave by
  // itself.
  CloseInput();
  if (pid_ > 0) WaitForExit(10000);
  CloseIfOpen(out_fd_);
  CloseIfOpen(err_fd_);
}

// Repeats after partial writes. Empty bytes write nothing and only tell whether the input is open.
bool EngineSession::Send(const std::string& bytes) {
  std::size_t written = 0;
  while (in_ >= 0 && written < bytes.size()) {
    const ssize_t w = ::write(in_, bytes.data() + written, bytes.size() - written);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    written += static_cast<std::size_t>(w);
  }
  return in_ >= 0;
}

bool EngineSession::ReadAvailable(int timeoutMs, int exitFd) {
  pollfd fds[3];
  nfds_t n = 0;
  if (out_fd_ >= 0) fds[n++] = {out_fd_, POLLIN, 0};
  if (err_fd_ >= 0) fds[n++] = {err_fd_, POLLIN, 0};
  if (exitFd >= 0) fds[n++] = {exitFd, POLLIN, 0};
  if (n == 0) return false;
  if (::poll(fds, n, timeoutMs) <= 0) return false;
  for (nfds_t i = 0; i < n; ++i) {
    // exitFd only wakes the poll and is never read, so true can also mean that the process ended
    // and no output came.
    if (fds[i].revents == 0 || fds[i].fd == exitFd) continue;
    if (fds[i].fd == out_fd_) {
      ReadInto(out_fd_, out_);
    } else {
      ReadInto(err_fd_, err_);
    }
  }
  return true;
}

std::optional<std::string> EngineSession::WaitForLine(
    const std::function<bool(const std::string&)>& matches, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    std::size_t end;
    while ((end = out_.find('\n', scanned_)) != std::string::npos) {
      std::string line = out_.substr(scanned_, end - scanned_);
      // Moved on before the match, so rejected lines are consumed too. With "ab\ncd" collected,
      // "ab" is tried, the offset becomes 3, and "cd" waits for its newline.
      scanned_ = end + 1;
      if (matches(line)) return line;
    }
    const int left = RemainingMs(deadline);
    // Tested only after the collected lines were searched, so a line already here is found even
    // with a timeout of 0.
    if (left == 0 || out_fd_ < 0) return std::nullopt;
    ReadAvailable(left);
  }
}

std::optional<std::string> EngineSession::WaitForPrefix(const std::string& prefix, int timeoutMs) {
  return WaitForLine([&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; },
                     timeoutMs);
}

std::size_t EngineSession::UnreadOutputBytes() const {
  int bytes = 0;
  if (out_fd_ < 0 || ::ioctl(out_fd_, FIONREAD, &bytes) != 0 || bytes < 0) return 0;
  return static_cast<std::size_t>(bytes);
}

void EngineSession::CloseInput() { CloseIfOpen(in_); }

void EngineSession::CloseOutput() { CloseIfOpen(out_fd_); }

int EngineSession::WaitForExit(int timeoutMs) {
  // Once the process is reaped, later calls return the stored code.
  if (pid_ <= 0) return exitCode_;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // A process descriptor becomes readable when the process ends, so the
  // wait needs no polling interval; without one (an old kernel) the output
  // is polled in short steps.
  int exitFd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    const int left = RemainingMs(deadline);
    if (left == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      CloseIfOpen(exitFd);
      pid_ = -1;
      exitCode_ = -1;
      return exitCode_;
    }
    // Reading while waiting keeps the engine from blocking on a full pipe. The sleep matters once
    // both outputs are closed: ReadAvailable then returns at once, and the loop would spin.
    if (!ReadAvailable(exitFd >= 0 ? left : 10, exitFd) && exitFd < 0) ::usleep(1000);
  }
  if (exitFd >= 0) ::close(exitFd);
  pid_ = -1;
  exitCode_ = ExitCodeOf(status);
  // Whatever the engine wrote before it ended is still in the pipes.
  while (out_fd_ >= 0 || err_fd_ >= 0) {
    // A second of silence ends the draining, in case another process still holds a write end open.
    if (!ReadAvailable(1000)) break;
  }
  return exitCode_;
}

}  // namespace quendle::test
