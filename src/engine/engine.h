#pragma once

namespace quendle {

// Sets up every global; false (after the message) when the hash table
// cannot be allocated.
bool InitEngine();
void CommandLoop();
void ShutdownEngine();
int EngineMain(int argc, char** argv);

}  // namespace quendle
