// The engine's command line: its flags, the one-shot "bench" and the usage.
#pragma once

namespace quendle {

enum class CommandLineAction { RunEngine, Bench, PrintUsage, PrintVersion, RefuseArgument };

struct CommandLine {
  CommandLineAction action = CommandLineAction::RunEngine;
  bool lineFeedOnly = false;      // --lf, or implied by --strict
  bool strict = false;            // --strict
  const char* refused = nullptr;  // the first argument not understood
};

// Reads the arguments after the program name. The first of --help, --version
// or an unknown argument decides the action; later arguments are not looked at.
CommandLine ParseArguments(int argc, const char* const* argv);

// The text --help prints, ending in a line feed.
const char* UsageText();
inline constexpr const char* VersionText = "Quendle 1.0\n";

}  // namespace quendle
