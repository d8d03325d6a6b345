// A live conversation with the engine binary over pipes: send a line, read
// what comes back as it comes, the way a GUI or a match runner does.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace quendle::test {

// Owns the child process and the parent's end of each pipe, so it cannot be copied: two owners
// would close the same descriptors and wait for the same child.
class EngineSession {
 public:
  // SIGPIPE is ignored so that writing to an engine that has gone makes Send return false instead
  // of ending the test process. If a pipe cannot be made, the descriptors stay -1 and Send and
  // ReadLine return false.
  EngineSession() {
    ::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      // The copies on 0 and 1 remain. A child that kept in[1] would hold its own input open and
      // never see it end.
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      char binary[] = QUENDLE_BINARY;
      char* argv[] = {binary, nullptr};
      ::execv(binary, argv);
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    toEngine_ = in[1];
    fromEngine_ = out[0];
  }
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;
  // Closing the input tells the engine to finish. It gets 5 seconds before it is killed, and the
  // second wait collects the killed process.
  ~EngineSession() {
    CloseInput();
    if (pid_ > 0 && exitCode_ < 0) {
      if (!WaitForExit(5000)) {
        ::kill(pid_, SIGKILL);
        WaitForExit(5000);
      }
    }
    if (fromEngine_ >= 0) ::close(fromEngine_);
  }

  bool Send(const std::string& line) {
    if (toEngine_ < 0) return false;
    const std::string text = line + "\n";
    std::size_t done = 0;
    // A pipe may accept only part of the text, so the rest is sent in further writes.
    while (done < text.size()) {
      const ssize_t w = ::write(toEngine_, text.data() + done, text.size() - done);
      if (w <= 0) return false;
      done += static_cast<std::size_t>(w);
    }
    return true;
  }

  void CloseInput() {
    if (toEngine_ >= 0) ::close(toEngine_);
    toEngine_ = -1;
  }

  // The next line without its line end; false on end of output or timeout.
  bool ReadLine(std::string* line, int timeoutMs) {
    // One deadline covers all the reads, so output arriving in small pieces cannot stretch the
    // wait.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      // Buffered lines come first, so those received before the engine closed its output can still
      // be read.
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        *line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (!line->empty() && line->back() == '\r') line->pop_back();
        return true;
      }
      if (fromEngine_ < 0) return false;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd fd{fromEngine_, POLLIN, 0};
      if (::poll(&fd, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[4096];
      const ssize_t r = ::read(fromEngine_, chunk, sizeof chunk);
      if (r <= 0) {
        ::close(fromEngine_);
        // Text left without a line end stays in buffer_ and is not returned as a line.
        fromEngine_ = -1;
      } else {
        buffer_.append(chunk, static_cast<std::size_t>(r));
      }
    }
  }

  // Reads lines until one starts with prefix; every line read goes into
  // *seen when given. False on timeout or end of output.
  bool ReadUntil(const std::string& prefix, int timeoutMs, std::vector<std::string>* seen = nullptr,
                 std::string* match = nullptr) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0 || !ReadLine(&line, static_cast<int>(left))) return false;
      if (seen != nullptr) seen->push_back(line);
      if (line.compare(0, prefix.size(), prefix) == 0) {
        if (match != nullptr) *match = line;
        return true;
      }
    }
  }

  bool WaitForExit(int timeoutMs) {
    // A child can be collected only once, so later calls rely on the stored code.
    if (exitCode_ >= 0) return true;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      int status = 0;
      const pid_t r = ::waitpid(pid_, &status, WNOHANG);
      if (r == pid_) {
        // A death by signal becomes 128 plus its number: SIGKILL (9) gives 137.
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
      }
      if (r < 0 || Clock::now() >= deadline) return false;
      const timespec pause{0, 2000000};
      ::nanosleep(&pause, nullptr);
    }
  }

  int ExitCode() const { return exitCode_; }

 private:
  using Clock = std::chrono::steady_clock;
  pid_t pid_ = -1;
  int toEngine_ = -1;
  int fromEngine_ = -1;
  // Stays -1 until WaitForExit has collected the child.
  int exitCode_ = -1;
  std::string buffer_;
};

}  // namespace quendle::test
