// Checks of the engine's invariants (a board consistent after a move, table
// indices inside their tables, plies inside their bounds). They are on in
// debug, sanitizer and fuzzing builds and compiled out of release builds:
// a check reads
//
//   if constexpr (InvariantChecks) CheckInvariant(condition, "what must hold");
//
// so that a release build holds no trace of it, not even the condition.
#pragma once

#include <source_location>

namespace quendle {

// The build sets QUENDLE_INVARIANT_CHECKS to 1 or 0 (see CMakeLists.txt).
#if defined(QUENDLE_INVARIANT_CHECKS)
inline constexpr bool InvariantChecks = QUENDLE_INVARIANT_CHECKS != 0;
#else
inline constexpr bool InvariantChecks = false;
#endif

// Writes "invariant broken: <what> (<file>:<line>, <function>)" to standard
// error and aborts, so that a sanitizer or a debugger shows the stack.
[[noreturn]] void InvariantBroken(const char* what, const std::source_location& where);

inline void CheckInvariant(bool holds, const char* what,
                           const std::source_location where = std::source_location::current()) {
  if (!holds) [[unlikely]]
    InvariantBroken(what, where);
}

}  // namespace quendle
