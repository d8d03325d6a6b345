#include "engine/engine.h"

#include <cstdio>

#include "board/board.h"
#include "board/keys.h"
#include "engine/command_line.h"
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

namespace {

// --help, --version and a refused argument end the engine before it starts.
int AnswerWithoutStarting(const CommandLine& commandLine) {
  switch (commandLine.action) {
    case CommandLineAction::PrintUsage: WriteText(UsageText()); return 0;
    case CommandLineAction::PrintVersion: WriteText(VersionText); return 0;
    default:
      WriteError("quendle: unknown argument '");
      WriteError(commandLine.refused);
      WriteError("'\n");
      WriteError(UsageText());
      return 2;
  }
}

}  // namespace

int EngineMain(int argc, char** argv) {
  // Everything is written with write(2); stdio stays unbuffered in case
  // anything ever prints through it.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  PrepareStandardStreams();
  const CommandLine commandLine = ParseArguments(argc, argv);
  if (commandLine.action != CommandLineAction::RunEngine &&
      commandLine.action != CommandLineAction::Bench) {
    return AnswerWithoutStarting(commandLine);
  }
  LineFeedOnly = commandLine.lineFeedOnly;
  if (!InitEngine()) return 1;
  if (commandLine.action == CommandLineAction::Bench) {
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
