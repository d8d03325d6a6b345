#include "io/input.h"

#include <cstring>
#include <string_view>

#include "io/ascii_case.h"
#include "io/output.h"
#include "io/tokenizer.h"
#include "platform/platform.h"

namespace quendle {

namespace {

constexpr std::size_t ChunkSize = 16384;

// The lines that arrive during a search, oldest first, each followed by '\0'
// in one ring of bytes of a fixed size. A flood of input can then neither
// grow the engine's memory nor meet a failed allocation: once the ring is
// nearly full the poll stops reading and the rest waits in the pipe (its
// writer waits too; nothing is lost).
constexpr std::size_t QueueBytes = std::size_t{1} << 22;  // 4 MiB, a power of two

struct LineQueue {
  char bytes[QueueBytes];
  std::size_t head = 0;  // where the oldest line starts
  std::size_t used = 0;
  int count = 0;
};

// Bytes read but not yet cut into lines, the line being assembled and the
// queue of lines waiting for the command loop.
// A line end that has not arrived yet keeps its line here until a later read.
// How the poll looks at the input: not at all, through the system's look
// into a pipe or a terminal, or by reading at once (a file, whose read
// never waits; standard UCI only).
enum class InputWatch { Unknown, None, Poll, Read };

struct InputReader {
  InputHandle input = 0;
  InputWatch watch = InputWatch::Unknown;  // until the first poll looks at the input
  bool ended = false;
  char chunk[ChunkSize];
  std::size_t chunkStart = 0;
  std::size_t chunkEnd = 0;
  char line[MaxLineLength + 1];
  std::size_t lineLength = 0;
  LineQueue queue;           // lines read during a search, for the command loop
  bool standardUci = false;  // "isready" and "ponderhit" answered by the poll
  bool held = false;         // the poll leaves the input alone
};

InputReader Reader;

void PutQueueByte(char c) {
  LineQueue& queue = Reader.queue;
  queue.bytes[(queue.head + queue.used) & (QueueBytes - 1)] = c;
  ++queue.used;
}

char TakeQueueByte() {
  LineQueue& queue = Reader.queue;
  const char c = queue.bytes[queue.head];
  queue.head = (queue.head + 1) & (QueueBytes - 1);
  --queue.used;
  return c;
}

// Room for the longest line the reader can cut: the poll cuts lines out of
// its buffer only then, so a line it has cut always finds its place.
bool QueueHasRoomForALine() {
  return QueueBytes - Reader.queue.used > static_cast<std::size_t>(MaxLineLength);
}

bool FinishLine() {
  Reader.line[Reader.lineLength] = '\0';
  return true;
}

// Moves bytes from the chunk into the line until a line is complete: true
// with the line zero-terminated in Reader.line. CR and LF end a line; empty
// lines (and so the LF of a CR LF pair) vanish; a line reaching
// MaxLineLength characters is complete as it stands.
bool CutLine() {
  while (Reader.chunkStart < Reader.chunkEnd) {
    const char c = Reader.chunk[Reader.chunkStart++];
    if (c == '\r' || c == '\n') {
      if (Reader.lineLength > 0) return FinishLine();
    } else {
      Reader.line[Reader.lineLength++] = c;
      if (Reader.lineLength == MaxLineLength) return FinishLine();
    }
  }
  return false;
}

// At the end of input a line without its line end is complete too.
bool TakeLastLine() { return Reader.lineLength > 0 && FinishLine(); }

void ForgetLine() { Reader.lineLength = 0; }

// One read into the empty chunk; false (and the input marked ended) at end
// of input or on an error.
bool FillChunk() {
  Reader.chunkStart = 0;
  Reader.chunkEnd = 0;
  const long count = ReadInput(Reader.input, Reader.chunk, ChunkSize);
  if (count <= 0) {
    Reader.ended = true;
    return false;
  }
  Reader.chunkEnd = static_cast<std::size_t>(count);
  return true;
}

void CopyLineOut(char* buffer, int size) {
  const std::size_t room = static_cast<std::size_t>(size) - 1;
  const std::size_t length = Reader.lineLength < room ? Reader.lineLength : room;
  std::memcpy(buffer, Reader.line, length);
  buffer[length] = '\0';
  ForgetLine();
}

std::string_view FirstToken(const char* line, Separators separators) {
  Tokens tokens = TokensOf(line, separators);
  return NextToken(tokens);
}

// The poll finds "stop" and "quit" in any case and after blanks or tabs;
// "isready" and "ponderhit" only as the command loop reads its words.
PolledInput HandlePolledLine(const char* line) {
  const std::string_view word = FirstToken(line, Separators::BlanksAndTabs);
  if (word.empty()) return PolledInput::Nothing;
  if (EqualsIgnoringCase(word, "stop")) return PolledInput::Stop;
  const std::string_view command = FirstToken(line, Separators::Blanks);
  if (Reader.standardUci && command == "isready") {
    WriteLine("readyok\r");
    return PolledInput::Nothing;
  }
  if (Reader.standardUci && command == "ponderhit") return PolledInput::PonderHit;
  QueuePush(line);
  return EqualsIgnoringCase(word, "quit") ? PolledInput::Quit : PolledInput::LinesQueued;
}

PolledInput Weightier(PolledInput a, PolledInput b) { return a > b ? a : b; }

}  // namespace

bool QueuePush(const char* line) {
  if (line == nullptr || line[0] == '\0') return false;
  const std::size_t length = ::strnlen(line, MaxLineLength);
  if (QueueBytes - Reader.queue.used < length + 1) return false;
  for (std::size_t i = 0; i < length; ++i) PutQueueByte(line[i]);
  PutQueueByte('\0');
  ++Reader.queue.count;
  return true;
}

bool QueuePop(char* buffer, int size) {
  if (buffer == nullptr || size < 2 || Reader.queue.count == 0) return false;
  const std::size_t room = static_cast<std::size_t>(size) - 1;
  std::size_t length = 0;
  for (char c = TakeQueueByte(); c != '\0'; c = TakeQueueByte()) {
    if (length < room) buffer[length++] = c;
  }
  buffer[length] = '\0';
  --Reader.queue.count;
  return true;
}

bool ReadCommandLine(char* buffer, int size) {
  if (QueuePop(buffer, size)) return true;
  if (buffer == nullptr || size < 2) return false;
  for (;;) {
    if (CutLine()) {
      CopyLineOut(buffer, size);
      return true;
    }
    if (Reader.ended) {
      if (!TakeLastLine()) return false;
      CopyLineOut(buffer, size);
      return true;
    }
    FillChunk();
  }
}

namespace {

// Standard UCI reads a file during a search as it reads a pipe, so that a
// "stop" further down ends a "go infinite" (GUIs and scripts expect it);
// the engine's own protocol leaves a file for the command loop.
InputWatch WatchOf(InputHandle input) {
  if (IsPollableInput(input)) return InputWatch::Poll;
  if (Reader.standardUci && ReadsWithoutWaiting(input)) return InputWatch::Read;
  return InputWatch::None;
}

bool ReadWouldNotWait() { return Reader.watch == InputWatch::Read || InputReady(Reader.input); }

}  // namespace

PolledInput PollInput() {
  if (Reader.watch == InputWatch::Unknown) Reader.watch = WatchOf(Reader.input);
  PolledInput seen = PolledInput::Nothing;
  if (Reader.watch == InputWatch::None || Reader.held) return seen;
  // At most one read per call, so that a flood of input cannot hold the
  // search away from its clock, and none while the queue is nearly full.
  bool hasRead = false;
  for (;;) {
    while (QueueHasRoomForALine() && CutLine()) {
      seen = Weightier(seen, HandlePolledLine(Reader.line));
      ForgetLine();
      if (EndsSearch(seen)) return seen;
    }
    if (hasRead || Reader.ended || !QueueHasRoomForALine() || !ReadWouldNotWait()) {
      return seen;
    }
    hasRead = true;
    if (!FillChunk()) {
      if (TakeLastLine()) seen = Weightier(seen, HandlePolledLine(Reader.line));
      ForgetLine();
      return seen;
    }
  }
}

PolledInput AwaitInput() {
  for (;;) {
    if (!QueueHasRoomForALine()) return PolledInput::Nothing;
    if (CutLine()) {
      const PolledInput seen = HandlePolledLine(Reader.line);
      ForgetLine();
      return seen;
    }
    if (Reader.ended || !FillChunk()) {
      const PolledInput seen =
          TakeLastLine() ? HandlePolledLine(Reader.line) : PolledInput::Nothing;
      ForgetLine();
      return seen;
    }
  }
}

bool InputEnded() { return Reader.ended; }

bool InputQueueFull() { return !QueueHasRoomForALine(); }

void SetStandardUciInput(bool on) { Reader.standardUci = on; }

void HoldInput(bool held) { Reader.held = held; }

void AttachInput(InputHandle input) {
  Reader.input = input;
  Reader.watch = InputWatch::Unknown;
  Reader.held = false;
  Reader.ended = false;
  Reader.chunkStart = 0;
  Reader.chunkEnd = 0;
  Reader.lineLength = 0;
  Reader.queue.head = 0;
  Reader.queue.used = 0;
  Reader.queue.count = 0;
}

}  // namespace quendle
