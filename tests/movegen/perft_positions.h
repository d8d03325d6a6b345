// The published perft positions of tests/data/perft-standard.epd (or of
// another file of the same form): one position a line, its FEN and then
// ";D<depth> <count>" for each known depth; lines without counts are skipped.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace quendle::test {

struct PerftCount {
  int depth;
  std::uint64_t nodes;
};

struct PerftPosition {
  std::string fen;
  std::vector<PerftCount> counts;  // shallowest first
};

inline std::vector<PerftPosition> LoadPerftPositions(const char* name = "perft-standard.epd") {
  std::vector<PerftPosition> positions;
  std::ifstream file(std::string(QUENDLE_TEST_DATA) + "/" + name);
  std::string line;
  while (std::getline(file, line)) {
    const std::size_t semicolon = line.find(';');
    if (semicolon == std::string::npos) continue;
    PerftPosition position;
    position.fen = line.substr(0, line.find_last_not_of(' ', semicolon - 1) + 1);
    std::istringstream rest(line.substr(semicolon));
    std::string field;
    std::uint64_t nodes = 0;
    while (rest >> field >> nodes) {
      if (field.size() >= 3 && field[0] == ';' && field[1] == 'D') {
        position.counts.push_back({std::stoi(field.substr(2)), nodes});
      }
    }
    positions.push_back(position);
  }
  return positions;
}

}  // namespace quendle::test
