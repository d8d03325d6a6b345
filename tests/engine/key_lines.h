// The two lines "boardkey" prints, for the tests that read keys over pipes.
#pragma once

#include <string>

namespace quendle::test {

inline std::string KeyLines(const std::string& hex) {
  return "static  key: " + hex + "\ncurrent key: " + hex + "\n";
}

// The hexadecimal text of the first "static  key" line.
inline std::string StaticKey(const std::string& out) {
  const std::string label = "static  key: ";
  if (out.rfind(label, 0) != 0) return "";
  return out.substr(label.size(), out.find('\n') - label.size());
}

}  // namespace quendle::test
