// Checks of the engine's invariants (a board consistent after a move, table
// indices inside their tables, plies inside their bounds). They are on in
// debug, sanitizer and fuzzing builds and compiled out of release builds:
// a check reads
//
//   if constexpr (InvariantChecks) CheckInvariant(condition, "what must hold");
//
// so that a release build holds no trace of it, not even the condition.
#pragma once

namespace quendle {

// The build sets QUENDLE_INVARIANT_CHECKS to 1 or 0 (see CMakeLists.txt).
#if defined(QUENDLE_INVARIANT_CHECKS)
inline constexpr bool InvariantChecks = QUENDLE_INVARIANT_CHECKS != 0;
#else
inline constexpr bool InvariantChecks = false;
#endif

// Where a check stands. The compiler fills it in at the call, as
// std::source_location would; that one is missing from clang 14 with
// libstdc++ 12 (the fuzzing build), the builtins are in GCC and clang alike.
struct CheckSite {
  const char* file;
  unsigned line;
  const char* function;
};

// Writes "invariant broken: <what> (<file>:<line>, <function>)" to standard
// error and aborts, so that a sanitizer or a debugger shows the stack.
[[noreturn]] void InvariantBroken(const char* what, const CheckSite& where);

inline void CheckInvariant(bool holds, const char* what, const char* file = __builtin_FILE(),
                           unsigned line = __builtin_LINE(),
                           const char* function = __builtin_FUNCTION()) {
  if (!holds) [[unlikely]]
    InvariantBroken(what, {file, line, function});
}

}  // namespace quendle
