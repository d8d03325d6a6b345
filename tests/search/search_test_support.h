// One search state and one table for a test file, allocated once: the
// state's tables and history are too large for the stack.
#pragma once

#include <memory>

#include "search/search_state.h"
#include "search/tt.h"

namespace quendle::test {

inline TranspositionTable& Table() {
  static TranspositionTable table;
  return table;
}

inline SearchState& State() {
  static const auto state = [] {
    auto made = std::make_unique<SearchState>();
    made->table = &Table();
    return made;
  }();
  return *state;
}

}  // namespace quendle::test
