#include "engine/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace quendle {

bool LineFeedOnly = false;

namespace {

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // a closed pipe: nobody is listening any more
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Drops the carriage return of every "\r\n" pair.
void WriteLineFeedOnly(int fd, const char* text, std::size_t length) {
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < length; ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') {
      WriteAll(fd, text + start, i - start);
      start = i + 1;
    }
  }
  WriteAll(fd, text + start, length - start);
}

}  // namespace

void WriteText(const char* text, std::size_t length) {
  if (LineFeedOnly) {
    WriteLineFeedOnly(STDOUT_FILENO, text, length);
  } else {
    WriteAll(STDOUT_FILENO, text, length);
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

void WriteError(const char* text) { WriteAll(STDERR_FILENO, text, std::strlen(text)); }

}  // namespace quendle
