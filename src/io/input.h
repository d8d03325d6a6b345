// Standard input: one reader owns the input and its buffer and serves both
// the command loop and the poll that runs inside the search, so a line that
// arrived in the same read as the "go" before it is seen by the search at
// once. Lines that arrive during a search wait in the command queue.
#pragma once

#include <cstddef>

#include "platform/platform.h"

namespace quendle {

// Longer lines arrive in pieces of this many characters, each a line.
inline constexpr int MaxLineLength = 16383;

// The command queue holds a few megabytes of lines in a fixed space. Push
// refuses a null or empty line and a line the queue has no room for; pop
// copies at most size - 1 characters and refuses a null buffer, a size below
// 2 and an empty queue.
bool QueuePush(const char* line);
bool QueuePop(char* buffer, int size);

// Blocking: the next line for the command loop (queued lines first), without
// its line end, at most MaxLineLength characters. False at end of input.
bool ReadCommandLine(char* buffer, int size);

// What a poll saw, the weightiest first: a "stop" (which goes no further), a
// "quit" (queued for the command loop too), a "ponderhit" (standard UCI
// only), other lines (queued), nothing.
enum class PolledInput { Nothing, LinesQueued, PonderHit, Quit, Stop };

// Standard UCI ("--strict"): during a search the poll answers "isready" at
// once with "readyok" and reports "ponderhit" instead of queuing them. The
// engine sets the mode once at start-up.
void SetStandardUciInput(bool on);

// Non-blocking, from inside the search: reads the lines that have arrived
// and queues every one but "stop"; the first "stop" or "quit" ends the poll.
// One call reads at most once, and not at all while the queue is nearly
// full: the rest of the input then waits in the pipe until the command loop
// has drained the queue. Sees nothing when the input is a regular file or a
// device, but in standard UCI, which reads a file (and /dev/null) as it
// reads a pipe.
PolledInput PollInput();

// While held, the poll reads nothing and sees nothing: what arrives waits
// for the command loop. Standard UCI holds it for a typed "bench", whose
// totals must not depend on what follows it.
void HoldInput(bool held);

// Blocking, for a search that holds its bestmove until "stop" or
// "ponderhit": waits for the next line and handles it as the poll does;
// Nothing at the end of input, and at once while the queue is full.
PolledInput AwaitInput();

// True once the input has ended: no line will come any more.
bool InputEnded();

// True while the queue has no room for another line: the poll then reads
// nothing more, and a "stop" still in the pipe cannot be seen until the
// command loop has drained the queue.
bool InputQueueFull();

// True when what the poll saw ends a search.
constexpr bool EndsSearch(PolledInput seen) {
  return seen == PolledInput::Stop || seen == PolledInput::Quit;
}

// Points the reader at the input and forgets everything read or queued so
// far. The engine reads its standard input; tests hand it a pipe of their own.
void AttachInput(InputHandle input);

}  // namespace quendle
