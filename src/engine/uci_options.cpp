#include "engine/uci_options.h"

#include <cstring>
#include <string>

#include "io/output.h"

namespace quendle {

namespace {

constexpr std::uint64_t MiB = 1048576;

char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(const std::string& text) {
  std::string lowered = text;
  for (char& c : lowered) c = LowerCase(c);
  return lowered;
}

// The words of a line, split at blanks.
struct Words {
  const char* cursor;
};

bool NextWord(Words& words, std::string& word) {
  const char* p = words.cursor;
  while (*p == ' ') ++p;
  if (*p == '\0') return false;
  const char* start = p;
  while (*p != '\0' && *p != ' ') ++p;
  word.assign(start, static_cast<std::size_t>(p - start));
  words.cursor = p;
  return true;
}

// "setoption name <name ...> [value <value ...>]": the name and the value
// with their words joined by single blanks. False when "name" is missing.
bool ReadSetOption(const char* line, std::string& name, std::string& value, bool& hasValue) {
  Words words{line};
  std::string word;
  NextWord(words, word);  // "setoption"
  if (!NextWord(words, word) || Lowered(word) != "name") return false;
  std::string* target = &name;
  hasValue = false;
  while (NextWord(words, word)) {
    if (target == &name && Lowered(word) == "value") {
      target = &value;
      hasValue = true;
      continue;
    }
    if (!target->empty()) *target += ' ';
    *target += word;
  }
  return !name.empty();
}

// A whole decimal number within [low, high].
bool ReadInRange(const std::string& text, long long low, long long high, long long& number) {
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

void Refuse(const char* option, const std::string& value, bool hasValue, const char* takes) {
  if (!hasValue || value.empty()) {
    PrintFormatted("info string option %s: no value given, it takes %s\n", option, takes);
  } else {
    PrintFormatted(
        "info string option %s: value %s refused, it takes %s\n", option, value.c_str(), takes);
  }
}

void SetHash(UciOptions& options, TranspositionTable& table, const std::string& value,
             bool hasValue) {
  long long mib = 0;
  if (!ReadInRange(value, 1, MaxHashMiB, mib)) {
    const std::string takes = "1 to " + std::to_string(MaxHashMiB);
    Refuse("Hash", value, hasValue, takes.c_str());
    return;
  }
  const auto wanted = static_cast<std::uint32_t>(mib);
  if (wanted == options.hashMiB) return;
  if (!TTResize(table, wanted * MiB)) {
    PrintFormatted("info string hash table of %u MiB could not be allocated, keeping %u MiB\n",
                   wanted,
                   options.hashMiB);
    return;
  }
  options.hashMiB = wanted;
}

void SetMoveOverhead(UciOptions& options, const std::string& value, bool hasValue) {
  long long ms = 0;
  if (!ReadInRange(value, 0, MaxMoveOverheadMs, ms)) {
    Refuse("Move Overhead", value, hasValue, "0 to 5000");
    return;
  }
  options.moveOverheadMs = static_cast<int>(ms);
}

void SetPonder(UciOptions& options, const std::string& value, bool hasValue) {
  const std::string lowered = Lowered(value);
  if (lowered != "true" && lowered != "false") {
    Refuse("Ponder", value, hasValue, "true or false");
    return;
  }
  options.ponder = lowered == "true";
}

}  // namespace

void PrintOptions() {
  PrintFormatted(
      "option name Hash type spin default %u min 1 max %u\n", DefaultHashMiB, MaxHashMiB);
  WriteLine("option name Clear Hash type button");
  PrintFormatted("option name Move Overhead type spin default %d min 0 max %d\n",
                 DefaultMoveOverheadMs,
                 MaxMoveOverheadMs);
  WriteLine("option name Ponder type check default false");
}

void SetOption(UciOptions& options, TranspositionTable& table, const char* line) {
  std::string name, value;
  bool hasValue = false;
  if (!ReadSetOption(line, name, value, hasValue)) {
    WriteLine("info string setoption needs: name <option> [value <value>]");
    return;
  }
  const std::string key = Lowered(name);
  if (key == "hash") {
    SetHash(options, table, value, hasValue);
  } else if (key == "clear hash") {
    TTClear(table);
  } else if (key == "move overhead") {
    SetMoveOverhead(options, value, hasValue);
  } else if (key == "ponder") {
    SetPonder(options, value, hasValue);
  } else {
    PrintFormatted("info string unknown option: %s\n", name.c_str());
  }
}

}  // namespace quendle
