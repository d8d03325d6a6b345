#include "io/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/platform.h"

namespace quendle {

namespace {

// Longer than any line the engine prints (a refused move token is at most
// 16383 characters): every line is put together here and leaves in one write.
constexpr std::size_t LineCapacity = 65536;

// The writer's state: the line-end mode, where the bytes go, and the buffer
// each line is put together in.
struct LineWriter {
  bool lineFeedOnly = false;
  OutputSink sink = WriteStandardOutput;
  char text[LineCapacity];
};

LineWriter Writer;

// Drops the carriage return of every "\r\n" pair, in place; the new length.
std::size_t DropCarriageReturns(char* text, std::size_t length) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') continue;
    text[kept++] = text[i];
  }
  return kept;
}

// Text already in the writer's buffer: its line ends as the mode wants, then
// one write.
void SendComposed(std::size_t length) {
  if (Writer.lineFeedOnly) length = DropCarriageReturns(Writer.text, length);
  Writer.sink(Writer.text, length);
}

// The longest start of the text that fits the buffer and ends at a line end
// when one is in reach, never between the "\r" and "\n" of a pair.
std::size_t PieceLength(const char* text, std::size_t length) {
  if (length <= LineCapacity) return length;
  std::size_t piece = LineCapacity;
  while (piece > 0 && text[piece - 1] != '\n') --piece;
  if (piece > 0) return piece;
  return text[LineCapacity - 1] == '\r' ? LineCapacity - 1 : LineCapacity;
}

// The text in as few writes as the buffer allows: one unless it is longer
// than the buffer.
void SendText(OutputSink sink, const char* text, std::size_t length) {
  if (!Writer.lineFeedOnly) {
    sink(text, length);
    return;
  }
  while (length > 0) {
    std::size_t piece = PieceLength(text, length);
    if (text != Writer.text) std::memmove(Writer.text, text, piece);
    text += piece;
    length -= piece;
    piece = DropCarriageReturns(Writer.text, piece);
    sink(Writer.text, piece);
  }
}

}  // namespace

void SetLineFeedOnly(bool on) { Writer.lineFeedOnly = on; }

void SetOutputSink(OutputSink sink) { Writer.sink = sink != nullptr ? sink : WriteStandardOutput; }

void WriteText(const char* text, std::size_t length) { SendText(Writer.sink, text, length); }

void WriteText(const char* text) { WriteText(text, std::strlen(text)); }

void WriteLine(const char* text) {
  std::size_t length = std::strlen(text);
  if (length + 1 > LineCapacity) {  // never for the engine's own lines
    if (Writer.lineFeedOnly && length > 0 && text[length - 1] == '\r') --length;
    WriteText(text, length);
    WriteText("\n", 1);
    return;
  }
  std::memcpy(Writer.text, text, length);
  Writer.text[length] = '\n';
  SendComposed(length + 1);
}

void PrintFormatted(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(Writer.text, LineCapacity, format, args);
  va_end(args);
  if (length < 0) return;
  const auto size = static_cast<std::size_t>(length);
  if (size < LineCapacity) {
    SendComposed(size);
    return;
  }
  // Longer than the buffer: format again into one of the right size, or, when
  // even that cannot be had, print the start that fits rather than end the
  // engine.
  char* large = new (std::nothrow) char[size + 1];
  if (large == nullptr) {
    SendComposed(LineCapacity - 1);
    return;
  }
  va_start(args, format);
  std::vsnprintf(large, size + 1, format, args);
  va_end(args);
  WriteText(large, size);
  delete[] large;
}

void WriteError(const char* text) { SendText(WriteStandardError, text, std::strlen(text)); }

}  // namespace quendle
