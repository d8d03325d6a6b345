// Runs the real engine binary over pipes, the way a GUI does.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quendle::test {

struct EngineRun {
  std::string out;
  std::string err;
  int exitCode = -1;
  // Where each read from the output pipe ended, as offsets into out.
  std::vector<std::size_t> outReadEnds;
};

// Starts the engine with the given arguments, writes input to its standard
// input, closes it and collects everything until the process ends. A
// nonzero addressSpaceBytes limits the engine's address space (RLIMIT_AS).
EngineRun RunEngine(const std::string& input, const std::vector<std::string>& args = {},
                    std::uint64_t addressSpaceBytes = 0);

// The same with standard input opened from a file (a regular file, or a
// device such as /dev/null).
EngineRun RunEngineFromFile(const std::string& inputPath,
                            const std::vector<std::string>& args = {});

// Where the engine's standard output goes in an EngineSession. A
// non-blocking pipe is one the engine inherits with O_NONBLOCK set, as some
// process launchers and event loops leave it.
enum class OutputTo { Pipe, NonBlockingPipe, Terminal };

// A running engine to talk to line by line: write, wait for a reply, write
// more. Output accumulates; each wait looks only at lines that earlier waits
// have not consumed. The destructor closes the input and reaps the process
// (killing it if it does not end).
class EngineSession {
 public:
  explicit EngineSession(const std::vector<std::string>& args = {},
                         OutputTo output = OutputTo::Pipe, std::uint64_t addressSpaceBytes = 0);
  ~EngineSession();
  EngineSession(const EngineSession&) = delete;
  EngineSession& operator=(const EngineSession&) = delete;

  bool started() const { return pid_ > 0; }
  // The engine's process id, for a look at it in /proc.
  pid_t pid() const { return pid_; }

  // Writes the bytes exactly as given; false when the engine's input is closed.
  // Another thread may send while this one waits for output.
  bool Send(const std::string& bytes);
  bool SendLine(const std::string& line) { return Send(line + "\n"); }

  // Reads until a complete output line (without its "\n", a "\r" kept)
  // satisfies the predicate, or until the timeout; returns that line.
  std::optional<std::string> WaitForLine(const std::function<bool(const std::string&)>& matches,
                                         int timeoutMs = 10000);
  // The first new line that starts with prefix.
  std::optional<std::string> WaitForPrefix(const std::string& prefix, int timeoutMs = 10000);

  // Closes the engine's standard input (end of input for the engine).
  void CloseInput();
  // Stops reading the engine's output: its writes then fail with EPIPE.
  void CloseOutput();
  // Waits for the process to end, reading its output meanwhile; the exit
  // code, 128 + signal when killed, -1 on a timeout (the process is then killed).
  int WaitForExit(int timeoutMs = 10000);

  // Bytes the engine has written that wait unread in the output pipe.
  std::size_t UnreadOutputBytes() const;

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  // Reads what the outputs have, waiting up to the timeout for something to
  // happen on them or on exitFd (when not -1); false when nothing did.
  bool ReadAvailable(int timeoutMs, int exitFd = -1);

  pid_t pid_ = -1;
  int in_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  int exitCode_ = -1;
  std::string out_;
  std::string err_;
  std::size_t scanned_ = 0;  // out_ before this offset has been matched already
};

}  // namespace quendle::test
