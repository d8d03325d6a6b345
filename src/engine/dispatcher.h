#pragma once

#include "engine/engine.h"

namespace quendle {

// Runs one command line; true when it was "quit".
bool DispatchCommand(Engine& engine, const char* line);

}  // namespace quendle
