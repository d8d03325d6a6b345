#include "engine/engine.h"

#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "board/keys.h"
#include "engine/dispatcher.h"
#include "engine/input.h"
#include "engine/limits.h"
#include "engine/output.h"
#include "movegen/attack_tables.h"
#include "platform/platform.h"
#include "search/tt.h"

namespace quendle {

bool InitEngine() {
  InitAttackTables();
  CurrentBoard = StartPosition;
  ResetCurrentKeyAndHistory();
  if (!TTAllocate()) {
    WriteError("Failed to allocate hash table\r\n");
    return false;
  }
  Limits = DefaultLimits;
  return true;
}

void CommandLoop() {
  static char line[MaxLineLength + 1];
  while (ReadCommandLine(line, sizeof line)) {
    if (DispatchCommand(line) != 0) break;
  }
}

void ShutdownEngine() { TTRelease(); }

int EngineMain(int argc, char** argv) {
  // Everything is written with write(2); stdio stays unbuffered in case
  // anything ever prints through it.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  PrepareStandardStreams();
  bool benchOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--lf") == 0) LineFeedOnly = true;
    if (std::strcmp(argv[i], "bench") == 0) benchOnly = true;
  }
  if (!InitEngine()) return 1;
  if (benchOnly) {
    AttachInput(-1);  // the bench reads no input: nothing may stop it
    DispatchCommand("bench");
  } else {
    AttachInput(StandardInput());
    CommandLoop();
  }
  ShutdownEngine();
  return 0;
}

}  // namespace quendle
