// Placeholder until this module is written.
#include "engine/input.h"

#include <cstdio>
#include <cstring>

namespace quendle {

int QueuePush(const char*) { return 0; }
int QueuePop(char*, int) { return 0; }
int QueueCount() { return 0; }

bool ReadCommandLine(char* buffer, int size) {
  while (std::fgets(buffer, size, stdin) != nullptr) {
    std::size_t length = std::strlen(buffer);
    // fgets keeps the line end, so "go\r\n" shrinks from 4 characters to 2; the length test stops
    // before the buffer's start.
    while (length > 0 && (buffer[length - 1] == '\n' || buffer[length - 1] == '\r')) {
      buffer[--length] = '\0';
    }
    // Blank lines are skipped, so false means end of input or a read error.
    if (length > 0) return true;
  }
  return false;
}

void PollInput() {}

}  // namespace quendle
