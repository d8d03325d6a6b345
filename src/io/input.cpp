#include "io/input.h"

#include <cstring>
#include <deque>
#include <string>

#include "io/output.h"
#include "platform/platform.h"

namespace quendle {

namespace {

constexpr std::size_t ChunkSize = 16384;

// Bytes read but not yet cut into lines, the line being assembled and the
// queue of lines waiting for the command loop.
// A line end that has not arrived yet keeps its line here until a later read.
struct InputReader {
  InputHandle input = 0;
  int pollable = -1;  // -1 until the first poll looks at the input
  bool ended = false;
  char chunk[ChunkSize];
  std::size_t chunkStart = 0;
  std::size_t chunkEnd = 0;
  char line[MaxLineLength + 1];
  std::size_t lineLength = 0;
  std::deque<std::string> queue;  // lines read during a search, for the command loop
  bool standardUci = false;       // "isready" and "ponderhit" answered by the poll
};

InputReader Reader;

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

constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when the first word of the line, split at blanks and tabs, is the
// given lower-case word in any case.
bool FirstWordIs(const char* line, const char* word) {
  while (*line == ' ' || *line == '\t') ++line;
  for (; *word != '\0'; ++line, ++word) {
    if (AsciiLower(*line) != *word) return false;
  }
  return *line == '\0' || *line == ' ' || *line == '\t';
}

bool HasWord(const char* line) {
  while (*line == ' ' || *line == '\t') ++line;
  return *line != '\0';
}

// True when the first word of the line, split at blanks, is exactly word,
// as the command loop reads it.
bool FirstTokenIs(const char* line, const char* word) {
  while (*line == ' ') ++line;
  const std::size_t length = std::strlen(word);
  return std::strncmp(line, word, length) == 0 && (line[length] == '\0' || line[length] == ' ');
}

PolledInput HandlePolledLine(const char* line) {
  if (!HasWord(line)) return PolledInput::Nothing;
  if (FirstWordIs(line, "stop")) return PolledInput::Stop;
  if (Reader.standardUci && FirstTokenIs(line, "isready")) {
    WriteLine("readyok\r");
    return PolledInput::Nothing;
  }
  if (Reader.standardUci && FirstTokenIs(line, "ponderhit")) return PolledInput::PonderHit;
  QueuePush(line);
  return FirstWordIs(line, "quit") ? PolledInput::Quit : PolledInput::LinesQueued;
}

PolledInput Weightier(PolledInput a, PolledInput b) { return a > b ? a : b; }

}  // namespace

bool QueuePush(const char* line) {
  if (line == nullptr || line[0] == '\0') return false;
  Reader.queue.emplace_back(line, ::strnlen(line, MaxLineLength));
  return true;
}

bool QueuePop(char* buffer, int size) {
  if (buffer == nullptr || size < 2 || Reader.queue.empty()) return false;
  const std::string& line = Reader.queue.front();
  const std::size_t room = static_cast<std::size_t>(size) - 1;
  const std::size_t length = line.size() < room ? line.size() : room;
  std::memcpy(buffer, line.data(), length);
  buffer[length] = '\0';
  Reader.queue.pop_front();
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

PolledInput PollInput() {
  if (Reader.pollable < 0) Reader.pollable = IsPollableInput(Reader.input) ? 1 : 0;
  PolledInput seen = PolledInput::Nothing;
  if (Reader.pollable == 0) return seen;
  for (;;) {
    while (CutLine()) {
      seen = Weightier(seen, HandlePolledLine(Reader.line));
      ForgetLine();
      if (EndsSearch(seen)) return seen;
    }
    if (Reader.ended || !InputReady(Reader.input)) return seen;
    if (!FillChunk()) {
      if (TakeLastLine()) seen = Weightier(seen, HandlePolledLine(Reader.line));
      ForgetLine();
      return seen;
    }
  }
}

PolledInput AwaitInput() {
  for (;;) {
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

void SetStandardUciInput(bool on) { Reader.standardUci = on; }

void AttachInput(InputHandle input) {
  Reader.input = input;
  Reader.pollable = -1;
  Reader.ended = false;
  Reader.chunkStart = 0;
  Reader.chunkEnd = 0;
  Reader.lineLength = 0;
  Reader.queue.clear();
}

}  // namespace quendle
