// Standard input: one reader serves both the command loop and the poll that
// runs inside the search, and the queue of lines that wait for the search
// to end.
#pragma once

#include <cstddef>

namespace quendle {

inline constexpr int MaxLineLength = 16383;

int QueuePush(const char* line);
int QueuePop(char* buffer, int size);
int QueueCount();

// Blocking: the next line for the command loop (queued lines first), without
// its line end, at most MaxLineLength characters. False at end of input.
bool ReadCommandLine(char* buffer, int size);

// Non-blocking, from inside the search: acts on "stop" and "quit", queues
// every other line.
void PollInput();

}  // namespace quendle
