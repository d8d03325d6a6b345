#pragma once

namespace quendle {

// Runs one command line; 1 when it was "quit", else 0.
int DispatchCommand(const char* line);

}  // namespace quendle
