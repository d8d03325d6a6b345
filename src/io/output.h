// Everything the engine prints goes through here, so that every line reaches
// the pipe at once and the line-end mode applies everywhere.
#pragma once

#include <cstddef>

namespace quendle {

// With line feeds only ("--lf"), every "\r\n" written becomes "\n". The
// engine sets the mode once at start-up.
void SetLineFeedOnly(bool on);

void WriteText(const char* text, std::size_t length);
void WriteText(const char* text);
// The text followed by "\n".
void WriteLine(const char* text);
void PrintFormatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
void WriteError(const char* text);

}  // namespace quendle
