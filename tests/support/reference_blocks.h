// The reference files of searches the engine must print exactly: blocks
// separated by empty lines, each its commands ("> " lines) and the lines
// they print; "#" lines are comments.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace quendle::test {

struct ReferenceBlock {
  std::string commands;
  std::vector<std::string> expected;
};

// `name` is a file of the tests' data folder.
inline std::vector<ReferenceBlock> ReadReferenceBlocks(const std::string& name) {
  std::ifstream in(std::string(QUENDLE_TEST_DATA) + "/" + name);
  std::vector<ReferenceBlock> blocks;
  ReferenceBlock current;
  std::string line;
  auto finish = [&]() {
    if (!current.commands.empty()) blocks.push_back(current);
    current = {};
  };
  while (std::getline(in, line)) {
    if (line.rfind("#", 0) == 0) continue;
    if (line.empty()) {
      finish();
    } else if (line.rfind("> ", 0) == 0) {
      current.commands += line.substr(2) + "\n";
    } else {
      current.expected.push_back(line);
    }
  }
  finish();
  return blocks;
}

}  // namespace quendle::test
