// The set of Syzygy tables the engine probes: every table file found in
// the directories of a search path, mapped and checked when the path is
// set. Loading and clearing run only while no search runs; in between the
// set is read by every search thread at once and never written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "search/syzygy_table.h"

namespace quendle {

struct Tablebases {
  std::vector<SyzygyTable> tables;
  // Material key (either colour first) -> index in `tables`.
  std::unordered_map<MaterialKey, std::uint32_t> wdl;
  std::unordered_map<MaterialKey, std::uint32_t> dtz;
  int largest = 0;  // the most pieces of a WDL table held; 0 with none
};

// What loading a search path found, for the "info string" lines.
struct TablebaseScan {
  int wdlTables = 0;
  int dtzTables = 0;
  int largest = 0;
  std::vector<std::string> problems;  // one line for each directory or file refused
};

// Unmaps every table.
void ClearTablebases(Tablebases& tablebases);
// Replaces the set with the tables in the directories of `path`
// (separated by PathListSeparator()); an empty path, or "<empty>", loads
// none. A file that cannot be mapped or is not a whole table is refused
// with its reason, and the rest are loaded.
TablebaseScan LoadTablebases(Tablebases& tablebases, std::string_view path);
// Loads one mapped file as the table `name` ("KQvKR") of the kind; false
// (the file unmapped) with the reason when it is refused.
bool AddTable(Tablebases& tablebases, const std::string& name, TableKind kind, MappedFile file,
              const char*& reason);

// The table holding a board's material, nullptr when none is loaded.
const SyzygyTable* FindTable(const Tablebases& tablebases, TableKind kind, MaterialKey key);

}  // namespace quendle
