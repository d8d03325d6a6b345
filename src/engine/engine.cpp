#include "engine/engine.h"

#include <cstdio>

#include "engine/command_line.h"
#include "engine/dispatcher.h"
#include "io/input.h"
#include "io/output.h"
#include "movegen/attack_tables.h"
#include "platform/platform.h"

namespace quendle {

bool InitEngine(Engine& engine) {
  InitAttackTables();
  StartGame(engine.game, StartPosition);
  if (!engine.standardUci && !TTAllocate(engine.table)) {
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

// "quit" ends and joins the helpers before the table goes.
void ShutdownEngine(Engine& engine) {
  EndPool(engine.pool);
  TTRelease(engine.table);
  ClearTablebases(engine.tablebases);
}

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
  // Everything is written through the platform layer; stdio stays
  // unbuffered in case anything ever prints through it.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  PrepareStandardStreams();
  const CommandLine commandLine = ParseArguments(argc, argv);
  if (commandLine.action != CommandLineAction::RunEngine &&
      commandLine.action != CommandLineAction::Bench) {
    return AnswerWithoutStarting(commandLine);
  }
  SetLineFeedOnly(commandLine.lineFeedOnly);
  SetStandardUciInput(commandLine.strict);
  // Static: the game history and the count tables are too large for the
  // stack, and an allocation that could fail would end the engine.
  static Engine engine;
  engine.standardUci = commandLine.strict;
  if (!InitEngine(engine)) return 1;
  if (commandLine.action == CommandLineAction::Bench) {
    AttachInput(-1);  // the bench reads no input: nothing may stop it
    DispatchCommand(engine, "bench");
  } else {
    AttachInput(StandardInput());
    CommandLoop(engine);
  }
  ShutdownEngine(engine);
  return engine.exitCode;
}

}  // namespace quendle
