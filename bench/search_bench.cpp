// Search latencies: a depth-1 "go" in the process and over a pipe (table
// clear included), and the time from "stop" to "bestmove" during a long
// search. The engine binary is expected beside this program.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <memory>

#include "engine/engine.h"
#include "search/think.h"

namespace quendle {
namespace {

// The engine and its setup are function-local statics, so they are made once however often the
// library calls this function, and outside the timed loop.
void GoDepth1InProcess(benchmark::State& state) {
  static const auto engine = std::make_unique<quendle::Engine>();
  static const bool ready = InitEngine(*engine);
  if (!ready) {
    state.SkipWithError("no table");
    return;
  }
  for (auto _ : state) {
    StartGame(engine->game, StartPosition);
    benchmark::DoNotOptimize(Think(engine->search,
                                   engine->table,
                                   engine->game,
                                   SearchLimits{1, 0, false},
                                   DefaultSearchRules)
                                 .best);
  }
}
BENCHMARK(GoDepth1InProcess)->Unit(benchmark::kMicrosecond);

// A minimal pipe conversation with the engine binary.
class EngineOverPipe {
 public:
  // On an early return both descriptors stay -1, so later reads and writes fail and WaitFor gives
  // false. With SIGPIPE ignored, writing to an engine that has exited fails instead of ending the
  // benchmark.
  EngineOverPipe() {
    ::signal(SIGPIPE, SIG_IGN);
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return;
    std::string path(self, static_cast<std::size_t>(n));
    path = path.substr(0, path.rfind('/')) + "/quendle";
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      // The child must drop its copy of in[1], or its standard input would never reach its end.
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      ::execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    // The parent's copy of out[1] is closed by now, so a read from from_ gives 0 once the engine
    // exits.
    to_ = in[1];
    from_ = out[0];
  }
  ~EngineOverPipe() {
    Send("quit");
    ::close(to_);
    ::close(from_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  bool Send(const std::string& line) {
    const std::string text = line + "\n";
    return ::write(to_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  }
  // Reads until a line starting with prefix has arrived.
  bool WaitFor(const std::string& prefix) {
    // Lines up to and including the match are used up; later ones stay in buffer_ for the next
    // call.
    for (;;) {
      std::size_t start = 0, end;
      while ((end = buffer_.find('\n', start)) != std::string::npos) {
        const bool match = buffer_.compare(start, prefix.size(), prefix) == 0;
        start = end + 1;
        if (match) {
          buffer_.erase(0, start);
          return true;
        }
      }
      // Only an unfinished last line is kept: of "info depth 3 x\ninfo de" the first 15 characters
      // go, and the next read completes "info de".
      buffer_.erase(0, start);
      char chunk[4096];
      const ssize_t r = ::read(from_, chunk, sizeof chunk);
      if (r <= 0) return false;
      buffer_.append(chunk, static_cast<std::size_t>(r));
    }
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buffer_;
};

void GoDepth1OverPipe(benchmark::State& state) {
  EngineOverPipe engine;
  engine.Send("position startpos");
  for (auto _ : state) {
    engine.Send("go depth 1");
    if (!engine.WaitFor("elapsed time: ")) state.SkipWithError("engine ended");
  }
}
BENCHMARK(GoDepth1OverPipe)->Unit(benchmark::kMicrosecond);

void StopToBestmove(benchmark::State& state) {
  EngineOverPipe engine;
  engine.Send("position startpos");
  for (auto _ : state) {
    engine.Send("go depth 12");
    // Seeing depth 4 shows that the search is running before "stop" is sent. The trailing space
    // keeps the prefix from matching a depth such as 40.
    if (!engine.WaitFor("info depth 4 ")) state.SkipWithError("engine ended");
    const auto start = std::chrono::steady_clock::now();
    engine.Send("stop");
    if (!engine.WaitFor("bestmove ")) state.SkipWithError("engine ended");
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    // Reads the rest of this search's output outside the measured span, before the next "go".
    engine.WaitFor("elapsed time: ");
  }
}
// Manual time counts only the span from "stop" to "bestmove", not the search leading up to it.
BENCHMARK(StopToBestmove)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
}  // namespace quendle
