// Whether the tests run in a build with AddressSanitizer, for the few that
// cannot run there: the sanitizer reserves more address space than a tight
// limit allows, and it makes a full bench too slow.
#pragma once

namespace quendle::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool AddressSanitized = true;
#else
inline constexpr bool AddressSanitized = false;
#endif

}  // namespace quendle::test
