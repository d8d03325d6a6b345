#include "engine/engine.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/dispatcher.h"
#include "io/input.h"
#include "io/output.h"
#include "movegen/attack_tables.h"
#include "platform/platform.h"

namespace quendle {

bool InitEngine(Engine& engine) {
  InitAttackTables();
  StartGame(engine.game, StartPosition);
  if (!TTAllocate(engine.table)) {
    WriteError("Failed to allocate hash table\r\n");
    return false;
  }
  engine.search.limits = DefaultLimits;
  return true;
}

void CommandLoop(Engine& engine) {
  static char line[MaxLineLength + 1];
  while (ReadCommandLine(line, sizeof line)) {
    if (DispatchCommand(engine, line)) break;
  }
}

void ShutdownEngine(Engine& engine) { TTRelease(engine.table); }

int EngineMain(int argc, char** argv) {
  // Everything is written through the platform layer; stdio stays
  // unbuffered in case anything ever prints through it.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  PrepareStandardStreams();
  bool benchOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lf") == 0) SetLineFeedOnly(true);
    if (std::strcmp(argv[i], "bench") == 0) benchOnly = true;
  }
  // Allocated once: the game history and the count tables are too large
  // for the stack.
  const auto engine = std::make_unique<Engine>();
  if (!InitEngine(*engine)) return 1;
  if (benchOnly) {
    AttachInput(-1);  // the bench reads no input: nothing may stop it
    DispatchCommand(*engine, "bench");
  } else {
    AttachInput(StandardInput());
    CommandLoop(*engine);
  }
  ShutdownEngine(*engine);
  return 0;
}

}  // namespace quendle
