// The UCI options of "--strict", as one table: each row declares an option
// once (its name, type, default, bounds and the value it sets), and "uci"
// prints from the rows while "setoption" parses by them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "search/engine_limits.h"
#include "search/strength.h"
#include "search/tablebase_root.h"
#include "search/tablebases.h"
#include "search/tt.h"

namespace quendle {

// The table "--strict" starts with: small, as other engines' are, since a
// GUI or a match runner sets the size it wants before the first search.
inline constexpr int DefaultHashMiB = 64;
// On 64 bits as much as a GUI may offer (32 TiB): a size the system cannot
// give is refused when the table is taken, with a word (PrepareTable).
inline constexpr int MaxHashMiB = sizeof(void*) == 4 ? 1024 : 33554432;
inline constexpr int DefaultMoveOverheadMs = 10;
inline constexpr int MaxMoveOverheadMs = 5000;
inline constexpr int MaxThreads = 1024;
inline constexpr int MaxSyzygyProbeDepth = 100;

// The values of the options, set by "setoption" and read where they take
// effect; DefaultUciOptions fills them from the table.
struct UciOptions {
  int hashMiB = 0;  // the size wanted; the table takes it when next needed
  int moveOverheadMs = 0;
  bool ponder = false;  // announces pondering to the GUI; the search never reads it
  int multiPv = 0;
  int threads = 0;             // the search's workers: the main one and threads - 1 helpers
  bool limitStrength = false;  // plays at uciElo, not at full strength
  int uciElo = 0;
  bool showWdl = false;
  bool chess960 = false;  // read by "position": castling rights and moves of Chess960
  // GUIs set it before an analysis; the engine analyses as it plays, so
  // nothing reads it.
  bool analyseMode = false;
  std::string syzygyPath;  // the tables are loaded from it when it is set
  int syzygyProbeDepth = 0;
  bool syzygy50MoveRule = false;
  int syzygyProbeLimit = 0;
};

// What the Syzygy options ask of a search.
inline TablebaseSettings TablebaseSettingsOf(const UciOptions& options) {
  return {options.syzygyProbeDepth, options.syzygy50MoveRule, options.syzygyProbeLimit};
}

enum class UciOptionType { Spin, Check, Button, String };

// One option. A spin keeps its value in the field `number` points to, a
// check in the one `flag` points to, a string in the one `text` points to
// (and then runs `changed` on it); a button keeps nothing and runs
// `press`.
struct UciOption {
  std::string_view name;
  UciOptionType type;
  int defaultValue;  // a spin's number; a check's 0 (false) or 1 (true)
  int min;
  int max;
  int UciOptions::*number = nullptr;
  bool UciOptions::*flag = nullptr;
  void (*press)(TranspositionTable& table) = nullptr;
  std::string UciOptions::*text = nullptr;
  std::string_view defaultText = {};  // a string's, as "uci" prints it
  void (*changed)(const std::string& value, Tablebases& tablebases) = nullptr;
};

inline void PressClearHash(TranspositionTable& table) { TTClear(table); }
// Loads the tables of the new path and says what it found.
void LoadSyzygyPath(const std::string& path, Tablebases& tablebases);

// In the order "uci" prints them.
inline constexpr UciOption UciOptionTable[] = {
    {"Threads", UciOptionType::Spin, 1, 1, MaxThreads, &UciOptions::threads},
    {"Hash", UciOptionType::Spin, DefaultHashMiB, 1, MaxHashMiB, &UciOptions::hashMiB},
    {"Clear Hash", UciOptionType::Button, 0, 0, 0, nullptr, nullptr, PressClearHash},
    {"Move Overhead",
     UciOptionType::Spin,
     DefaultMoveOverheadMs,
     0,
     MaxMoveOverheadMs,
     &UciOptions::moveOverheadMs},
    {"Ponder", UciOptionType::Check, 0, 0, 1, nullptr, &UciOptions::ponder},
    {"MultiPV", UciOptionType::Spin, 1, 1, MaxMultiPv, &UciOptions::multiPv},
    {"UCI_LimitStrength", UciOptionType::Check, 0, 0, 1, nullptr, &UciOptions::limitStrength},
    {"UCI_Elo",
     UciOptionType::Spin,
     MaxStrengthElo,
     MinStrengthElo,
     MaxStrengthElo,
     &UciOptions::uciElo},
    {"UCI_ShowWDL", UciOptionType::Check, 0, 0, 1, nullptr, &UciOptions::showWdl},
    {"UCI_Chess960", UciOptionType::Check, 0, 0, 1, nullptr, &UciOptions::chess960},
    {"UCI_AnalyseMode", UciOptionType::Check, 0, 0, 1, nullptr, &UciOptions::analyseMode},
    {"SyzygyPath",
     UciOptionType::String,
     0,
     0,
     0,
     nullptr,
     nullptr,
     nullptr,
     &UciOptions::syzygyPath,
     "<empty>",
     LoadSyzygyPath},
    {"SyzygyProbeDepth",
     UciOptionType::Spin,
     1,
     1,
     MaxSyzygyProbeDepth,
     &UciOptions::syzygyProbeDepth},
    {"Syzygy50MoveRule", UciOptionType::Check, 1, 0, 1, nullptr, &UciOptions::syzygy50MoveRule},
    {"SyzygyProbeLimit",
     UciOptionType::Spin,
     MaxTablePieces,
     0,
     MaxTablePieces,
     &UciOptions::syzygyProbeLimit},
};

constexpr UciOptions DefaultUciOptions() {
  UciOptions options;
  for (const UciOption& option : UciOptionTable) {
    if (option.number != nullptr) options.*option.number = option.defaultValue;
    if (option.flag != nullptr) options.*option.flag = option.defaultValue != 0;
  }
  return options;
}

// The "option" lines of the "uci" reply.
void PrintOptions();
// One whole "setoption" line: sets the option it names, or says in an
// "info string" why it cannot.
void SetOption(UciOptions& options, TranspositionTable& table, Tablebases& tablebases,
               std::string_view line);
// Gives the table the size the Hash option asks for, when it has another
// (or none yet): "--strict" takes the memory at the first command that
// needs the table, so a GUI's own size is the only one allocated. A size
// the system cannot give is refused, the table and the option keeping the
// last size that worked; false when no size ever worked.
bool PrepareTable(UciOptions& options, TranspositionTable& table);

}  // namespace quendle
