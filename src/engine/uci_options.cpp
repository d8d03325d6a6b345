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

void Refuse(const char* option, const SetOptionWords& words, const char* takes) {
  const std::string_view value = ValueOf(words);
  if (!words.hasValue || value.empty()) {
    PrintFormatted("info string option %s: no value given, it takes %s\n", option, takes);
  } else {
    PrintFormatted("info string option %s: value %.*s refused, it takes %s\n",
                   option,
                   static_cast<int>(value.size()),
                   value.data(),
                   takes);
  }
}

// The value of a spin option, a whole decimal number within [low, high];
// false, after saying what the option takes, for anything else.
bool ReadSpin(const char* option, const SetOptionWords& words, long long low, long long high,
              long long& number) {
  if (ReadInRange(ValueOf(words), low, high, number)) return true;
  char takes[64];
  std::snprintf(takes, sizeof takes, "%lld to %lld", low, high);
  Refuse(option, words, takes);
  return false;
}

void SetHash(UciOptions& options, TranspositionTable& table, const SetOptionWords& words) {
  long long mib = 0;
  if (!ReadSpin("Hash", words, 1, MaxHashMiB, mib)) return;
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

void SetMoveOverhead(UciOptions& options, const SetOptionWords& words) {
  long long ms = 0;
  if (!ReadSpin("Move Overhead", words, 0, MaxMoveOverheadMs, ms)) return;
  options.moveOverheadMs = static_cast<int>(ms);
}

void SetMultiPv(UciOptions& options, const SetOptionWords& words) {
  long long lines = 0;
  if (!ReadSpin("MultiPV", words, 1, MaxMultiPv, lines)) return;
  options.multiPv = static_cast<int>(lines);
}

void SetPonder(UciOptions& options, const SetOptionWords& words) {
  const std::string_view value = ValueOf(words);
  if (!EqualsIgnoringCase(value, "true") && !EqualsIgnoringCase(value, "false")) {
    Refuse("Ponder", words, "true or false");
    return;
  }
  options.ponder = EqualsIgnoringCase(value, "true");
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
  PrintFormatted("option name MultiPV type spin default 1 min 1 max %d\n", MaxMultiPv);
}

void SetOption(UciOptions& options, TranspositionTable& table, std::string_view line) {
  SetOptionWords words;
  if (!ReadSetOption(line, words)) {
    WriteLine("info string setoption needs: name <option> [value <value>]");
    return;
  }
  const std::string_view name = NameOf(words);
  if (EqualsIgnoringCase(name, "hash")) {
    SetHash(options, table, words);
  } else if (EqualsIgnoringCase(name, "clear hash")) {
    TTClear(table);
  } else if (EqualsIgnoringCase(name, "move overhead")) {
    SetMoveOverhead(options, words);
  } else if (EqualsIgnoringCase(name, "multipv")) {
    SetMultiPv(options, words);
  } else if (EqualsIgnoringCase(name, "ponder")) {
    SetPonder(options, words);
  } else {
    PrintFormatted(
        "info string unknown option: %.*s\n", static_cast<int>(name.size()), name.data());
  }
}

}  // namespace quendle
