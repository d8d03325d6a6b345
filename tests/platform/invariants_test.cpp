// The invariant checks: on in the debug and sanitizer builds, compiled out
// of release builds, and a broken one ends the process saying what and where.
#include <gtest/gtest.h>

#include "platform/invariants.h"

namespace quendle {
namespace {

TEST(InvariantChecks, AreOnInSanitizerAndDebugBuildsOnly) {
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
  EXPECT_TRUE(InvariantChecks);
#else
  EXPECT_FALSE(InvariantChecks);
#endif
}

TEST(InvariantChecksDeathTest, ABrokenOneAbortsNamingItsSite) {
  EXPECT_DEATH(CheckInvariant(false, "a count the list holds"),
               "invariant broken: a count the list holds \\(.*invariants_test\\.cpp:[0-9]+, ");
  CheckInvariant(true, "nothing happens when it holds");
}

}  // namespace
}  // namespace quendle
