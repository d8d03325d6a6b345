// Fuzz target: arbitrary bytes as the command stream of a session, through
// the engine's own input reader and dispatcher, with the search's poll and
// queue live (the bytes after a "go" wait in the pipe for the search to
// read). The first byte chooses the command line the engine runs with: bit
// 1 set is "--strict" (which implies "--lf"), else bit 0 set is "--lf"; so
// '0' is the default, '1' "--lf", '2' "--strict", and one corpus covers
// every mode. The commands are the bytes after it. A search is stopped by a
// timer within a millisecond or two, "perft" (and "go perft") goes no
// deeper than 2, "bench" is skipped, the table holds 4 MiB (see
// WithSmallHash) and two threads at most search (WithFewThreads), so that
// one input runs in milliseconds. Every input
// starts from the state of a freshly started engine with that command line.
// Beyond the sanitizers' checks, every write of the engine must end at a line
// end.
#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "board/board.h"
#include "board/game.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/uci_options.h"
#include "io/ascii_case.h"
#include "io/input.h"
#include "io/output.h"
#include "search/search_state.h"
#include "search/tt.h"
#include "search/worker_pool.h"

namespace quendle {
namespace {

constexpr int MaxPerftDepth = 2;
constexpr long StopAfterNs = 1000000;
// Searches and perfts of one input beyond these are skipped: a few kilobytes
// of "perft 2" lines would otherwise take seconds.
constexpr int MaxCostlyCommands = 8;

int CostlyCommandsLeft = 0;

// A table is made resident as it is allocated: a Hash of hundreds of MiB
// would take a good part of a second for each input that sets one, and the
// largest would run out of the fuzzer's memory.
constexpr int FuzzHashMiB = 4;
constexpr std::uint64_t FuzzTableBytes = std::uint64_t{FuzzHashMiB} << 20;
static_assert(FuzzHashMiB < 10, "written as one digit");
constexpr int FuzzThreads = 2;

// One engine for every input, set up once; everything in it starts afresh
// with each input.
Engine* Fuzzed = nullptr;
const SearchState FreshSearch{};

volatile std::sig_atomic_t Searching = 0;
timer_t StopTimer;

// Repeats until the search is over: the search clears its flag as it starts.
void RequestStop(int) {
  if (Searching != 0) Fuzzed->search.stop = true;
}

void ArmStopTimer(bool on) {
  itimerspec spec{};
  if (on) spec.it_value.tv_nsec = spec.it_interval.tv_nsec = StopAfterNs;
  timer_settime(StopTimer, 0, &spec, nullptr);
}

void CheckWrite(const char* data, std::size_t length) {
  if (length > 0 && data[length - 1] != '\n') __builtin_trap();
}

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  Fuzzed = new Engine;
  if (!InitEngine(*Fuzzed) || !TTResize(Fuzzed->table, FuzzTableBytes)) std::abort();
  struct sigaction action {};
  action.sa_handler = RequestStop;
  action.sa_flags = SA_RESTART;
  sigaction(SIGRTMIN, &action, nullptr);
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = SIGRTMIN;
  if (timer_create(CLOCK_MONOTONIC, &event, &StopTimer) != 0) std::abort();
  SetOutputSink(CheckWrite);
}

// The command line chosen by an input's first byte.
struct Mode {
  bool strict;
  bool lineFeedOnly;
};

Mode ModeOf(std::uint8_t first) {
  const bool strict = (first & 2) != 0;
  return {strict, strict || (first & 1) != 0};
}

// As EngineMain and InitEngine leave it for the mode, but for the table's
// size; a "setoption name Hash" of an earlier input is undone.
void ResetEngineState(Mode mode) {
  StartGame(Fuzzed->game, StartPosition);
  ResizePool(Fuzzed->pool, 0);
  Fuzzed->search = FreshSearch;
  Fuzzed->search.limits = DefaultLimits;
  if (Fuzzed->table.bytes != FuzzTableBytes && !TTResize(Fuzzed->table, FuzzTableBytes)) {
    std::abort();
  }
  TTClear(Fuzzed->table);
  Fuzzed->standardUci = mode.strict;
  Fuzzed->options = DefaultUciOptions();
  ClearTablebases(Fuzzed->tablebases);
  Fuzzed->options.hashMiB = FuzzHashMiB;  // the table's own size: no new table at "isready"
  SetStandardUciInput(mode.strict);
  SetLineFeedOnly(mode.lineFeedOnly);
  CostlyCommandsLeft = MaxCostlyCommands;
}

// The first blank-delimited word of the line is word, as the dispatcher splits.
bool FirstWordIs(const char* line, const char* word) {
  while (*line == ' ') ++line;
  const std::size_t length = std::strlen(word);
  return std::strncmp(line, word, length) == 0 && (line[length] == '\0' || line[length] == ' ');
}

// The words after "go" when the next is "perft" ("--strict" counts then),
// else null.
const char* GoPerftWords(const char* line) {
  while (*line == ' ') ++line;
  line += 2;
  while (*line == ' ') ++line;
  return FirstWordIs(line, "perft") ? line : nullptr;
}

// The depth "perft" would read from the line.
long PerftDepth(const char* line) {
  while (*line == ' ') ++line;
  return std::strtol(line + 5, nullptr, 10);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool Mentions(std::string_view line, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= line.size(); ++at) {
    if (EqualsIgnoringCase(line.substr(at, word.size()), word)) return true;
  }
  return false;
}

// A "setoption" line that mentions the option, with every whole number that
// the option would take above `cap` (one digit) lowered to it; numbers it
// refuses stay as they are, so that the refusals are fuzzed too. Any other
// line as it is.
using LineCopy = char[MaxLineLength + 1];

const char* Lowered(const char* line, std::string_view option, int cap, int max, LineCopy& copy) {
  if (!FirstWordIs(line, "setoption") || !Mentions(line, option)) return line;
  std::size_t length = 0;
  for (const char* p = line; *p != '\0';) {
    const char* end = p;
    while (IsDigit(*end)) ++end;
    const bool wholeWord = (p == line || IsBlank(p[-1])) && (*end == '\0' || IsBlank(*end));
    if (end > p && end - p <= 12 && wholeWord) {
      const long long number = std::strtoll(p, nullptr, 10);
      if (number > cap && number <= max) {
        copy[length++] = static_cast<char>('0' + cap);
        p = end;
        continue;
      }
    }
    copy[length++] = *p++;
  }
  copy[length] = '\0';
  return copy;
}

// The table's size, and no more than two workers: one input stays short.
const char* WithSmallHash(const char* line) {
  static LineCopy copy;
  return Lowered(line, "hash", FuzzHashMiB, MaxHashMiB, copy);
}
const char* WithFewThreads(const char* line) {
  static LineCopy copy;
  return Lowered(line, "threads", FuzzThreads, MaxThreads, copy);
}

// One command as the command loop runs it; false after "quit".
bool RunCommand(const char* rawLine) {
  const char* line = WithFewThreads(WithSmallHash(rawLine));
  if (FirstWordIs(line, "bench")) return true;
  const bool perft = FirstWordIs(line, "perft");
  const bool go = FirstWordIs(line, "go");
  if (perft || go) {
    if (CostlyCommandsLeft == 0) return true;
    --CostlyCommandsLeft;
  }
  if (perft && PerftDepth(line) > MaxPerftDepth) return !DispatchCommand(*Fuzzed, "perft 2");
  const char* goPerft = go ? GoPerftWords(line) : nullptr;
  if (goPerft != nullptr && PerftDepth(goPerft) > MaxPerftDepth) {
    return !DispatchCommand(*Fuzzed, "go perft 2");
  }
  if (go) {
    Searching = 1;
    ArmStopTimer(true);
  }
  const bool quit = DispatchCommand(*Fuzzed, line);
  if (go) {
    ArmStopTimer(false);
    Searching = 0;
  }
  return !quit;
}

// The bytes in a pipe of their own, as a GUI would send them; what does not
// fit in the pipe is cut off.
int PipeHolding(const std::uint8_t* data, std::size_t size) {
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  if (size > 0) (void)!::write(fds[1], data, size);
  ::close(fds[1]);
  return fds[0];
}

}  // namespace
}  // namespace quendle

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quendle;
  SetUpOnce();
  if (size == 0) return 0;
  ResetEngineState(ModeOf(data[0]));
  const int fd = PipeHolding(data + 1, size - 1);
  AttachInput(fd);
  static char line[MaxLineLength + 1];
  while (ReadCommandLine(line, sizeof line)) {
    if (!RunCommand(line)) break;
  }
  AttachInput(-1);
  ::close(fd);
  return 0;
}
