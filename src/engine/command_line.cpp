/*
 * Turns the program's arguments into a CommandLine value in a single left-to-right pass, and holds
 * the help text. Nothing is printed or run here: the result only records what was asked for, and
 * the caller acts on it. The text and the parser share no data, so a flag added to one has to be
 * added to the other by hand.
 */
#include "engine/command_line.h"

#include <cstring>

namespace quendle {

namespace {

// Adjacent literals join into one string; the doubled backslashes make the help show \r\n and \n
// as visible characters.
constexpr const char* Usage =
    "Usage: quendle [--strict] [--lf] [bench]\n"
    "       quendle --help | --version\n"
    "\n"
    "Quendle is a chess engine for the Universal Chess Interface (UCI): it reads\n"
    "commands on standard input and answers on standard output, for a chess GUI,\n"
    "a match runner or a person at a terminal.\n"
    "\n"
    "  (no flag)  the engine's own protocol, for the programs written for it;\n"
    "             its replies end in \"\\r\\n\"\n"
    "  --strict   standard UCI, for every GUI (on Linux and Windows alike), match\n"
    "             runner and library: the options Threads, Hash, Clear Hash, Move\n"
    "             Overhead, Ponder, MultiPV, UCI_LimitStrength, UCI_Elo (play at\n"
    "             a chosen rating), UCI_ShowWDL (win/draw/loss chances),\n"
    "             UCI_Chess960, UCI_AnalyseMode and the Syzygy tables'\n"
    "             SyzygyPath, SyzygyProbeDepth, Syzygy50MoveRule and\n"
    "             SyzygyProbeLimit; mate scores; \"go infinite\", \"ponder\",\n"
    "             \"nodes\", \"mate\", \"searchmoves\" and \"perft\"; \"d\";\n"
    "             \"isready\" answered during a search; every line ends in \"\\n\"\n"
    "             (implies --lf)\n"
    "  --lf       the engine's own protocol, every output line ending in \"\\n\"\n"
    "             alone (for clients that split lines at \"\\n\" only)\n"
    "  bench      searches a fixed set of positions, prints\n"
    "             \"<nodes> nodes <nps> nps\" and exits; the node total is the\n"
    "             search's signature (with --strict a second line,\n"
    "             \"strict bench: ...\", gives that of the --strict search)\n"
    "  --help     prints this text and exits\n"
    "  --version  prints the version and exits\n";

// Compares the characters, as == on the pointers would compare addresses. The match is exact and
// case-sensitive, so "--Strict" or "--lf=1" is refused.
bool Is(const char* argument, const char* name) { return std::strcmp(argument, name) == 0; }

}  // namespace

CommandLine ParseArguments(int argc, const char* const* argv) {
  CommandLine result;
  // Starts past the program name; with no further arguments the defaults stand and the action
  // stays RunEngine.
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    if (Is(argument, "--lf")) {
      result.lineFeedOnly = true;
    } else if (Is(argument, "--strict")) {
      result.strict = true;
      result.lineFeedOnly = true;
    } else if (Is(argument, "bench")) {
      // No return here, so flags after it still count: "bench --strict" equals "--strict bench",
      // while "bench --help" ends as PrintUsage.
      result.action = CommandLineAction::Bench;
    } else if (Is(argument, "--help") || Is(argument, "-h")) {
      result.action = CommandLineAction::PrintUsage;
      return result;
    } else if (Is(argument, "--version")) {
      result.action = CommandLineAction::PrintVersion;
      return result;
    } else {
      result.action = CommandLineAction::RefuseArgument;
      // Keeps the pointer into argv, not a copy, so argv's strings must outlive the result.
      result.refused = argument;
      return result;
    }
  }
  return result;
}

const char* UsageText() { return Usage; }

}  // namespace quendle
