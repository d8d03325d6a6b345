// What the input poll costs the search, which calls it at every quiescence
// node: almost always with nothing waiting.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include "io/input.h"

namespace quendle {
namespace {

// A GUI that is connected but silent: an open, empty pipe.
void BM_PollInputEmptyPipe(benchmark::State& state) {
  int fds[2];
  if (::pipe(fds) != 0) {
    state.SkipWithError("pipe");
    return;
  }
  AttachInput(fds[0]);
  for (auto _ : state) {
    benchmark::DoNotOptimize(PollInput());
  }
  AttachInput(0);
  ::close(fds[0]);
  ::close(fds[1]);
}
BENCHMARK(BM_PollInputEmptyPipe);

// Input from a file: the poll has nothing to do at all.
void BM_PollInputRegularFile(benchmark::State& state) {
  char path[] = "/tmp/quendle-poll-bench-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("mkstemp");
    return;
  }
  ::unlink(path);
  AttachInput(fd);
  for (auto _ : state) {
    benchmark::DoNotOptimize(PollInput());
  }
  AttachInput(0);
  ::close(fd);
}
BENCHMARK(BM_PollInputRegularFile);

// The writer has gone: once the end has been seen, no more system calls.
void BM_PollInputAfterEndOfInput(benchmark::State& state) {
  int fds[2];
  if (::pipe(fds) != 0) {
    state.SkipWithError("pipe");
    return;
  }
  ::close(fds[1]);
  AttachInput(fds[0]);
  for (auto _ : state) {
    benchmark::DoNotOptimize(PollInput());
  }
  AttachInput(0);
  ::close(fds[0]);
}
BENCHMARK(BM_PollInputAfterEndOfInput);

}  // namespace
}  // namespace quendle
