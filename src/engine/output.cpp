#include "engine/output.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace quendle {

bool LineFeedOnly = false;

namespace {

// Drops the carriage return of every "\r\n" pair.
void WriteLineFeedOnly(const char* text, std::size_t length) {
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < length; ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') {
      WriteStandardOutput(text + start, i - start);
      start = i + 1;
    }
  }
  WriteStandardOutput(text + start, length - start);
}

}  // namespace

void WriteText(const char* text, std::size_t length) {
  if (LineFeedOnly) {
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
  if (LineFeedOnly && length > 0 && text[length - 1] == '\r') --length;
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
  char* large = new char[static_cast<std::size_t>(length) + 1];
  va_start(args, format);
  std::vsnprintf(large, static_cast<std::size_t>(length) + 1, format, args);
  va_end(args);
  WriteText(large, static_cast<std::size_t>(length));
  delete[] large;
}

void WriteError(const char* text) { WriteStandardError(text, std::strlen(text)); }

}  // namespace quendle
