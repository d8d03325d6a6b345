// The engine: its game, its search state and the table they share, set up
// once at start-up and handed to every command.
#pragma once

#include "board/game.h"
#include "engine/uci_options.h"
#include "search/search_state.h"
#include "search/tablebases.h"
#include "search/tt.h"
#include "search/worker_pool.h"

namespace quendle {

struct Engine {
  Game game;
  SearchState search;  // the main worker's
  WorkerPool pool;     // the helpers of "--strict" with Threads above 1
  TranspositionTable table;
  Tablebases tablebases;                     // "--strict": loaded when SyzygyPath is set
  bool standardUci = false;                  // "--strict"
  UciOptions options = DefaultUciOptions();  // set by "setoption" in standard UCI
  int exitCode = 0;                          // 1 once "--strict" has found no memory for any table
};

// Sets up the tables and the start position; false (after the message) when
// the hash table cannot be allocated. The default protocol allocates its
// table here; "--strict" when a command first needs it.
bool InitEngine(Engine& engine);
void CommandLoop(Engine& engine);
void ShutdownEngine(Engine& engine);
int EngineMain(int argc, char** argv);

}  // namespace quendle
