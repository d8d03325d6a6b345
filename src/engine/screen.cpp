#include <unistd.h>

#include "engine/diagnostics.h"
#include "engine/output.h"
#include "engine/platform.h"

namespace quendle {

// Only a terminal has a screen to clear; a pipe or a file gets nothing.
void ClearScreen() {
  if (IsTerminal(STDOUT_FILENO)) WriteText("\x1b[2J\x1b[H");
}

}  // namespace quendle
