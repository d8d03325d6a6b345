// Everything the engine prints goes through here, so that every line reaches
// the pipe in one write and the line-end mode applies everywhere. Nothing
// here allocates on the way: a line is put together in the writer's own
// buffer.
#pragma once

#include <cstddef>

namespace quendle {

// With line feeds only ("--lf"), every "\r\n" written becomes "\n". The
// engine sets the mode once at start-up.
void SetLineFeedOnly(bool on);

// Where the written bytes go: one call per line (or per text, when a text
// holds several whole lines). Standard output unless a test records them.
using OutputSink = void (*)(const char* data, std::size_t length);
void SetOutputSink(OutputSink sink);  // nullptr: standard output again

void WriteText(const char* text, std::size_t length);
void WriteText(const char* text);
// The text followed by "\n".
void WriteLine(const char* text);
void PrintFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
// To standard error, in the same line-end mode.
void WriteError(const char* text);

}  // namespace quendle
