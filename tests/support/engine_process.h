// Runs the real engine binary over pipes, the way a GUI does.
#pragma once

#include <string>
#include <vector>

namespace quendle::test {

struct EngineRun {
  std::string out;
  std::string err;
  int exitCode = -1;
};

// Starts the engine with the given arguments, writes input to its standard
// input, closes it and collects everything until the process ends.
EngineRun RunEngine(const std::string& input, const std::vector<std::string>& args = {});

}  // namespace quendle::test
