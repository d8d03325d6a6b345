/*
 * Hands the engine's screen clearing over to the platform layer's ClearTerminalScreen.
 */
#include "engine/diagnostics.h"
#include "platform/platform.h"

namespace quendle {

void ClearScreen() { ClearTerminalScreen(); }

}  // namespace quendle
