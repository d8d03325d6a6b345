// The table of "--strict" options: "uci" prints every row as declared, and
// "setoption" stores each value option's bounds, refuses what lies beyond
// them with the range, and runs a button's action.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/uci_options.h"
#include "io/output.h"
#include "search/tt.h"
#include "support/engine_process.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

// One "option" line of the "uci" reply, read word by word.
struct PrintedOption {
  // A field stays empty when its keyword is not on the line, and the Button and String cases below
  // count on that.
  std::string name;
  std::string type;
  std::string defaultValue;
  std::string min;
  std::string max;
};

// Each keyword picks the field that takes the words after it, joined by single spaces, so "default
// a b min 1" gives defaultValue "a b" and min "1".
PrintedOption ReadOptionLine(const std::string& line) {
  PrintedOption option;
  std::istringstream in(line);
  std::string word;
  // Null until the first keyword, so the leading word "option" is dropped.
  std::string* field = nullptr;
  while (in >> word) {
    if (word == "name") {
      field = &option.name;
    } else if (word == "type") {
      field = &option.type;
    } else if (word == "default") {
      field = &option.defaultValue;
    } else if (word == "min") {
      field = &option.min;
    } else if (word == "max") {
      field = &option.max;
    } else if (field != nullptr) {
      *field += (field->empty() ? "" : " ") + word;
    }
  }
  return option;
}

// Printed lines and table rows are paired by position, so a row printed out of order fails on its
// name.
TEST(UciOptionTable, UciPrintsEveryRowInOrder) {
  const EngineRun run = RunEngine("uci\n", {"--strict"});
  std::vector<std::string> printed;
  for (const std::string& line : SplitLines(run.out)) {
    if (StartsWith(line, "option ")) printed.push_back(line);
  }
  // Must stop the test on a mismatch: the loop indexes the table by printed line, and a surplus
  // line would read past its end.
  ASSERT_EQ(printed.size(), std::size(UciOptionTable));
  for (std::size_t i = 0; i < printed.size(); ++i) {
    const UciOption& row = UciOptionTable[i];
    const PrintedOption option = ReadOptionLine(printed[i]);
    SCOPED_TRACE(printed[i]);
    EXPECT_EQ(option.name, row.name);
    switch (row.type) {
      case UciOptionType::Spin:
        EXPECT_EQ(option.type, "spin");
        // Numbers are compared as text, so a sign or leading zero that std::to_string would not
        // write also fails.
        EXPECT_EQ(option.defaultValue, std::to_string(row.defaultValue));
        EXPECT_EQ(option.min, std::to_string(row.min));
        EXPECT_EQ(option.max, std::to_string(row.max));
        break;
      case UciOptionType::Check:
        EXPECT_EQ(option.type, "check");
        EXPECT_EQ(option.defaultValue, row.defaultValue != 0 ? "true" : "false");
        break;
      case UciOptionType::Button:
        EXPECT_EQ(option.type, "button");
        // The joined text is empty only if all three parts are.
        EXPECT_EQ(option.defaultValue + option.min + option.max, "");
        break;
      case UciOptionType::String:
        EXPECT_EQ(option.type, "string");
        EXPECT_EQ(option.defaultValue, row.defaultText);
        EXPECT_EQ(option.min + option.max, "");
        break;
    }
  }
}

// The sink is a plain function that can capture nothing, so the text it receives is kept here,
// shared by every Set call.
std::string Printed;

// Appends, because one reply may arrive in several pieces.
void Record(const char* data, std::size_t length) { Printed.append(data, length); }

// Sets one option in process, with a name in other case than the table's,
// and gives back what it printed.
std::string Set(UciOptions& options, TranspositionTable& table, const UciOption& row,
                const std::string& value) {
  std::string name(row.name);
  // 32 is the ASCII distance between the cases: 'h' is 104 and 'H' is 72. Spaces and digits stay
  // as they are.
  for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  Printed.clear();
  SetOutputSink(Record);
  Tablebases tablebases;
  SetOption(options, table, tablebases, "setoption name " + name + " value " + value);
  SetOutputSink(nullptr);
  return Printed;
}

// The name is expected in the table's spelling although Set sends it in capitals. For a range of 1
// to 8, the value 9 gives "value 9 refused, it takes 1 to 8".
std::string Refusal(const UciOption& row, const std::string& value, const std::string& takes) {
  return "info string option " + std::string(row.name) + ": value " + value +
         " refused, it takes " + takes + "\n";
}

TEST(UciOptionTable, EverySpinStoresItsBoundsAndRefusesBeyondThem) {
  TranspositionTable table;
  for (const UciOption& row : UciOptionTable) {
    if (row.type != UciOptionType::Spin) continue;
    SCOPED_TRACE(row.name);
    UciOptions options = DefaultUciOptions();
    EXPECT_EQ(options.*row.number, row.defaultValue);
    const std::string range = std::to_string(row.min) + " to " + std::to_string(row.max);
    // The maximum goes last, so it is the value in place when the refusals below begin.
    for (const int value : {row.min, row.max}) {
      EXPECT_EQ(Set(options, table, row, std::to_string(value)), "");
      EXPECT_EQ(options.*row.number, value);
    }
    // The LL suffix does the sum in long long, so a bound at the edge of int does not overflow.
    for (const long long beyond : {row.min - 1LL, row.max + 1LL}) {
      const std::string value = std::to_string(beyond);
      EXPECT_EQ(Set(options, table, row, value), Refusal(row, value, range));
      EXPECT_EQ(options.*row.number, row.max);
    }
  }
}

TEST(UciOptionTable, EveryCheckTakesTrueOrFalseOnly) {
  TranspositionTable table;
  for (const UciOption& row : UciOptionTable) {
    if (row.type != UciOptionType::Check) continue;
    SCOPED_TRACE(row.name);
    UciOptions options = DefaultUciOptions();
    EXPECT_EQ(options.*row.flag, row.defaultValue != 0);
    // Starting and ending on true makes the flag change in both directions. The capitals in "TRUE"
    // show that the value's case does not matter either.
    for (const bool value : {true, false, true}) {
      EXPECT_EQ(Set(options, table, row, value ? "TRUE" : "false"), "");
      EXPECT_EQ(options.*row.flag, value);
    }
    EXPECT_EQ(Set(options, table, row, "1"), Refusal(row, "1", "true or false"));
    // The last accepted value was true, so a refusal that still cleared the flag would show here.
    EXPECT_TRUE(options.*row.flag);
  }
}

TEST(UciOptionTable, ClearHashEmptiesTheTableAndChangesNoValue) {
  TranspositionTable table;
  ASSERT_TRUE(TTResize(table, 1 << 20));
  TTStore(table, 12345, 10, BoundExact, 4, 0);
  UciOptions options = DefaultUciOptions();
  const UciOptions before = options;
  for (const UciOption& row : UciOptionTable) {
    if (row.type == UciOptionType::Button) {
      // Set always sends a value; a button has to accept the stray "x" without printing anything.
      EXPECT_EQ(Set(options, table, row, "x"), "");
    }
  }
  TTEntry entry{};
  EXPECT_FALSE(TTProbe(table, 12345, &entry));
  EXPECT_EQ(options.hashMiB, before.hashMiB);
  EXPECT_EQ(options.multiPv, before.multiPv);
  // The checks after the resize are EXPECTs, so a failed one still reaches this release.
  TTRelease(table);
}

}  // namespace
}  // namespace quendle::test
