/*
 * Builds the report of a failed check in a fixed stack buffer, passes it on in one write call,
 * then aborts.
 */
#include "platform/invariants.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace quendle {

void InvariantBroken(const char* what, const CheckSite& where) {
  char text[1024];
  const int length = std::snprintf(text,
                                   sizeof text,
                                   "invariant broken: %s (%s:%u, %s)\n",
                                   what,
                                   where.file,
                                   where.line,
                                   where.function);
  // A formatting error gives a negative length: the report is skipped, the abort is not.
  if (length > 0) {
    const auto size = static_cast<std::size_t>(length);
    // snprintf returns the untruncated length, so a 1500-character report is written as the 1023
    // characters that fit before the terminating null, losing its newline.
    WriteStandardError(text, size < sizeof text ? size : sizeof text - 1);
  }
  std::abort();
}

}  // namespace quendle
