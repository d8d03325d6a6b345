#include "engine/uci_options.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "io/ascii_case.h"
#include "io/input.h"
#include "io/output.h"
#include "io/tokenizer.h"
#include "search/engine_limits.h"

namespace quendle {

namespace {

constexpr std::uint64_t MiB = 1048576;

// The words of "setoption name <name ...> [value <value ...>]": the name's
// words joined by single blanks, then the value's. Together they never
// outgrow the line they come from, and the dispatcher hands over no more
// than a line's length.
struct SetOptionWords {
  char text[MaxLineLength];
  std::size_t nameLength = 0;
  std::size_t valueLength = 0;
  bool hasValue = false;
};

std::string_view NameOf(const SetOptionWords& words) { return {words.text, words.nameLength}; }

std::string_view ValueOf(const SetOptionWords& words) {
  return {words.text + words.nameLength, words.valueLength};
}

// Adds the word to the run of words that ends the text (the name's until
// "value" comes, then the value's), after a blank unless it is the first.
void AppendWord(SetOptionWords& words, std::size_t& runLength, std::string_view word) {
  const std::size_t used = words.nameLength + words.valueLength;
  const std::size_t blank = runLength > 0 ? 1 : 0;
  if (used + blank + word.size() > sizeof words.text) return;  // beyond a line's length
  char* end = words.text + used;
  if (blank > 0) *end++ = ' ';
  std::memcpy(end, word.data(), word.size());
  runLength += blank + word.size();
}

// False when "name" is missing or names nothing.
bool ReadSetOption(std::string_view line, SetOptionWords& words) {
  Tokens tokens = TokensOf(line);
  NextToken(tokens);  // "setoption"
  if (!EqualsIgnoringCase(NextToken(tokens), "name")) return false;
  for (std::string_view word = NextToken(tokens); !word.empty(); word = NextToken(tokens)) {
    if (!words.hasValue && EqualsIgnoringCase(word, "value")) {
      words.hasValue = true;
    } else {
      AppendWord(words, words.hasValue ? words.valueLength : words.nameLength, word);
    }
  }
  return words.nameLength > 0;
}

// A whole decimal number within [low, high].
bool ReadInRange(std::string_view text, long long low, long long high, long long& number) {
  if (text.empty() || text.size() > 12) return false;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  number = value;
  return true;
}

void Refuse(const UciOption& option, const SetOptionWords& words, const char* takes) {
  const std::string_view value = ValueOf(words);
  const int length = static_cast<int>(option.name.size());
  if (!words.hasValue || value.empty()) {
    PrintFormatted("info string option %.*s: no value given, it takes %s\n",
                   length,
                   option.name.data(),
                   takes);
  } else {
    PrintFormatted("info string option %.*s: value %.*s refused, it takes %s\n",
                   length,
                   option.name.data(),
                   static_cast<int>(value.size()),
                   value.data(),
                   takes);
  }
}

// The value of a spin option, a whole decimal number within its bounds;
// false, after saying what the option takes, for anything else.
bool ReadSpin(const UciOption& option, const SetOptionWords& words, int& number) {
  long long value = 0;
  if (ReadInRange(ValueOf(words), option.min, option.max, value)) {
    number = static_cast<int>(value);
    return true;
  }
  char takes[64];
  std::snprintf(takes, sizeof takes, "%d to %d", option.min, option.max);
  Refuse(option, words, takes);
  return false;
}

bool ReadCheck(const UciOption& option, const SetOptionWords& words, bool& flag) {
  const std::string_view value = ValueOf(words);
  if (!EqualsIgnoringCase(value, "true") && !EqualsIgnoringCase(value, "false")) {
    Refuse(option, words, "true or false");
    return false;
  }
  flag = EqualsIgnoringCase(value, "true");
  return true;
}

// A string takes the value's words as they stand, blanks between them
// single; no value, or "<empty>", empties it.
std::string ReadText(const SetOptionWords& words) {
  const std::string_view value = ValueOf(words);
  return value == "<empty>" ? std::string() : std::string(value);
}

// A refused value leaves the option as it was.
void Set(const UciOption& option, UciOptions& options, TranspositionTable& table,
         Tablebases& tablebases, const SetOptionWords& words) {
  switch (option.type) {
    case UciOptionType::Spin: {
      int number = 0;
      if (ReadSpin(option, words, number)) options.*option.number = number;
      return;
    }
    case UciOptionType::Check: {
      bool flag = false;
      if (ReadCheck(option, words, flag)) options.*option.flag = flag;
      return;
    }
    case UciOptionType::Button:
      if (option.press != nullptr) option.press(table);
      return;
    case UciOptionType::String:
      options.*option.text = ReadText(words);
      if (option.changed != nullptr) option.changed(options.*option.text, tablebases);
      return;
  }
}

void Print(const UciOption& option) {
  const int length = static_cast<int>(option.name.size());
  const char* name = option.name.data();
  switch (option.type) {
    case UciOptionType::Spin:
      PrintFormatted("option name %.*s type spin default %d min %d max %d\n",
                     length,
                     name,
                     option.defaultValue,
                     option.min,
                     option.max);
      return;
    case UciOptionType::Check:
      PrintFormatted("option name %.*s type check default %s\n",
                     length,
                     name,
                     option.defaultValue != 0 ? "true" : "false");
      return;
    case UciOptionType::Button:
      PrintFormatted("option name %.*s type button\n", length, name);
      return;
    case UciOptionType::String:
      PrintFormatted("option name %.*s type string default %.*s\n",
                     length,
                     name,
                     static_cast<int>(option.defaultText.size()),
                     option.defaultText.data());
      return;
  }
}

const UciOption* FindOption(std::string_view name) {
  for (const UciOption& option : UciOptionTable) {
    if (EqualsIgnoringCase(name, option.name)) return &option;
  }
  return nullptr;
}

// Every row can be printed and set: a value option points to its field
// alone, a button to none, and a default lies within the bounds. (A
// button's action is looked at where it runs: some builds cannot compare a
// function's address at compile time.)
constexpr bool RowsAreWhole() {
  for (const UciOption& option : UciOptionTable) {
    const bool spin = option.number != nullptr;
    const bool check = option.flag != nullptr;
    const bool text = option.text != nullptr;
    const bool whole = option.type == UciOptionType::Spin     ? spin && !check && !text
                       : option.type == UciOptionType::Check  ? check && !spin && !text
                       : option.type == UciOptionType::String ? text && !spin && !check
                                                              : !spin && !check && !text;
    if (!whole || option.min > option.defaultValue || option.defaultValue > option.max) {
      return false;
    }
  }
  return true;
}
static_assert(RowsAreWhole());

}  // namespace

void PrintOptions() {
  for (const UciOption& option : UciOptionTable) Print(option);
}

void LoadSyzygyPath(const std::string& path, Tablebases& tablebases) {
  const TablebaseScan scan = LoadTablebases(tablebases, path);
  for (const std::string& problem : scan.problems) {
    PrintFormatted("info string %s\n", problem.c_str());
  }
  if (path.empty()) {
    WriteLine("info string found 0 tablebases: SyzygyPath is empty");
  } else if (scan.wdlTables + scan.dtzTables == 0) {
    PrintFormatted("info string found 0 tablebases in %s\n", path.c_str());
  } else {
    PrintFormatted("info string found %d tablebases: %d WDL and %d DTZ files, up to %d pieces\n",
                   scan.wdlTables + scan.dtzTables,
                   scan.wdlTables,
                   scan.dtzTables,
                   scan.largest);
  }
}

void SetOption(UciOptions& options, TranspositionTable& table, Tablebases& tablebases,
               std::string_view line) {
  SetOptionWords words;
  if (!ReadSetOption(line, words)) {
    WriteLine("info string setoption needs: name <option> [value <value>]");
    return;
  }
  const std::string_view name = NameOf(words);
  if (const UciOption* option = FindOption(name)) {
    Set(*option, options, table, tablebases, words);
  } else {
    PrintFormatted(
        "info string unknown option: %.*s\n", static_cast<int>(name.size()), name.data());
  }
}

bool PrepareTable(UciOptions& options, TranspositionTable& table) {
  const std::uint64_t wanted = static_cast<std::uint64_t>(options.hashMiB) * MiB;
  if (table.entries != nullptr && table.bytes == wanted) return true;
  if (TTResize(table, wanted)) return true;
  if (table.entries == nullptr) {
    PrintFormatted(
        "info string hash table of %d MiB could not be allocated, no table to keep: exiting\n",
        options.hashMiB);
    return false;
  }
  const int kept = static_cast<int>(table.bytes / MiB);
  PrintFormatted("info string hash table of %d MiB could not be allocated, keeping %d MiB\n",
                 options.hashMiB,
                 kept);
  options.hashMiB = kept;
  return true;
}

}  // namespace quendle
