/*
 * Turns a search path into a set of mapped tables that can be looked up by material. Loading
 * empties the old set, then takes each directory in path order, filters its entries by file name,
 * maps the matches and hands them to AddTable, which checks and indexes them. A refused directory
 * or file becomes a line in the scan's problems and the loading goes on. Lookups return pointers
 * into the table vector, so they hold only until the set is next changed.
 */
#include "search/tablebases.h"

#include <algorithm>
#include <utility>

namespace quendle {

namespace {

// The table name and kind a file name gives ("KQvKR.rtbw"); false for any
// other file.
bool TableOfFileName(const std::string& fileName, std::string& name, TableKind& kind) {
  constexpr std::string_view WdlSuffix = ".rtbw";
  constexpr std::string_view DtzSuffix = ".rtbz";
  const std::string_view text = fileName;
  // Both suffixes have the same length, so one cut serves for either; a name that is nothing but a
  // suffix is refused.
  if (text.size() <= WdlSuffix.size()) return false;
  const std::string_view suffix = text.substr(text.size() - WdlSuffix.size());
  if (suffix != WdlSuffix && suffix != DtzSuffix) return false;
  kind = suffix == WdlSuffix ? TableKind::Wdl : TableKind::Dtz;
  name = std::string(text.substr(0, text.size() - suffix.size()));
  TableMaterial material;
  return ParseTableName(name, material);
}

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> directories;
  const char separator = PathListSeparator();
  while (!path.empty()) {
    // Without a further separator find gives npos, which min turns into the rest of the text.
    // Empty pieces are dropped: with ':' as separator, "a::b" gives "a" and "b".
    const std::size_t end = std::min(path.find(separator), path.size());
    if (end > 0) directories.emplace_back(path.substr(0, end));
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return directories;
}

void ScanDirectory(Tablebases& tablebases, const std::string& directory, TablebaseScan& scan) {
  std::vector<std::string> entries;
  if (!ListDirectory(directory, entries)) {
    scan.problems.push_back("directory " + directory + " cannot be read");
    return;
  }
  // Sorted, so that the order of loading and of the problem lines does not hang on how the system
  // lists files.
  std::sort(entries.begin(), entries.end());
  for (const std::string& entry : entries) {
    std::string name;
    TableKind kind = TableKind::Wdl;
    if (!TableOfFileName(entry, name, kind)) continue;
    const std::string path = directory + DirectorySeparator() + entry;
    MappedFile file;
    const char* reason = "";
    // AddTable takes over the mapping and unmaps it on refusal, so nothing is unmapped here.
    if (!MapFile(path, file, reason) || !AddTable(tablebases, name, kind, file, reason)) {
      scan.problems.push_back("table " + path + " " + reason + ", not used");
      continue;
    }
    if (kind == TableKind::Wdl) {
      ++scan.wdlTables;
    } else {
      ++scan.dtzTables;
    }
  }
}

}  // namespace

void ClearTablebases(Tablebases& tablebases) {
  // The mappings must go first: clearing the vector drops the handles needed to unmap them.
  for (SyzygyTable& table : tablebases.tables) UnmapFile(table.file);
  tablebases.tables.clear();
  tablebases.wdl.clear();
  tablebases.dtz.clear();
  tablebases.largest = 0;
}

bool AddTable(Tablebases& tablebases, const std::string& name, TableKind kind, MappedFile file,
              const char*& reason) {
  SyzygyTable table;
  table.file = file;
  if (!ReadTableLayout(table, name, kind, reason)) {
    UnmapFile(table.file);
    return false;
  }
  auto& index = kind == TableKind::Wdl ? tablebases.wdl : tablebases.dtz;
  // The first table loaded wins, so an earlier directory in the path takes precedence over a later
  // one.
  if (index.count(table.material.key) != 0) {
    UnmapFile(table.file);
    reason = "repeats a table already loaded";
    return false;
  }
  // The index the table gets from the push_back below; nothing may be added to the vector in
  // between.
  const auto place = static_cast<std::uint32_t>(tablebases.tables.size());
  index[table.material.key] = place;
  index[MirroredMaterialKey(table.material.key)] = place;
  if (kind == TableKind::Wdl) {
    tablebases.largest = std::max(tablebases.largest, table.material.pieces);
  }
  tablebases.tables.push_back(std::move(table));
  return true;
}

TablebaseScan LoadTablebases(Tablebases& tablebases, std::string_view path) {
  ClearTablebases(tablebases);
  TablebaseScan scan;
  if (path == "<empty>") return scan;
  for (const std::string& directory : SplitPath(path)) ScanDirectory(tablebases, directory, scan);
  scan.largest = tablebases.largest;
  return scan;
}

const SyzygyTable* FindTable(const Tablebases& tablebases, TableKind kind, MaterialKey key) {
  const auto& index = kind == TableKind::Wdl ? tablebases.wdl : tablebases.dtz;
  const auto found = index.find(key);
  return found == index.end() ? nullptr : &tablebases.tables[found->second];
}

}  // namespace quendle
