#include "io/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace quendle {

namespace {

// The writer's one piece of state.
struct LineWriter {
  bool lineFeedOnly = false;
};

LineWriter Writer;

// Drops the carriage return of every "\r\n" pair into out, which has room
// for length characters; returns the length written.
std::size_t DropCarriageReturns(const char* text, std::size_t length, char* out) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') continue;
    out[kept++] = text[i];
  }
  return kept;
}

// One write for the whole text, so that its lines arrive together.
void WriteLineFeedOnly(const char* text, std::size_t length) {
  char buffer[4096];
  if (length <= sizeof buffer) {
    WriteStandardOutput(buffer, DropCarriageReturns(text, length, buffer));
    return;
  }
  std::string large(length, '\0');
  large.resize(DropCarriageReturns(text, length, large.data()));
  WriteStandardOutput(large.data(), large.size());
}

}  // namespace

void SetLineFeedOnly(bool on) { Writer.lineFeedOnly = on; }

void WriteText(const char* text, std::size_t length) {
  if (Writer.lineFeedOnly) {
    WriteLineFeedOnly(text, length);
  } else {
    WriteStandardOutput(text, length);
  }
}

void WriteText(const char* text) { WriteText(text, std::strlen(text)); }

void WriteLine(const char* text) {
  // One write for the text and its line end, so the pair always arrives together.
  char buffer[512];
  std::size_t length = std::strlen(text);
  if (Writer.lineFeedOnly && length > 0 && text[length - 1] == '\r') --length;
  if (length + 1 <= sizeof buffer) {
    std::memcpy(buffer, text, length);
    buffer[length] = '\n';
    WriteText(buffer, length + 1);
  } else {
    WriteText(text, length);
    WriteText("\n", 1);
  }
}

void PrintFormatted(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (length < 0) return;
  if (static_cast<std::size_t>(length) < sizeof buffer) {
    WriteText(buffer, static_cast<std::size_t>(length));
    return;
  }
  // Longer than the stack buffer: format again into one of the right size.
  std::string large(static_cast<std::size_t>(length) + 1, '\0');
  va_start(args, format);
  std::vsnprintf(large.data(), large.size(), format, args);
  va_end(args);
  WriteText(large.data(), static_cast<std::size_t>(length));
}

void WriteError(const char* text) { WriteStandardError(text, std::strlen(text)); }

}  // namespace quendle
