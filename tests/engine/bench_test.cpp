// "quendle bench": its node total is the signature of the search and the
// evaluation. A change that alters it changes what the engine plays, so it
// must be deliberate: update the number here in the same commit and say why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/engine_process.h"
#include "support/sanitizers.h"

namespace quendle::test {
namespace {

constexpr unsigned long long BenchSignature = 545176;

TEST(Bench, PrintsTheSignatureNodeTotalAndSpeedAsItsLastLine) {
  if (AddressSanitized) GTEST_SKIP() << "a full bench is too slow under the sanitizers";
  const EngineRun run = RunEngineFromFile("/dev/null", {"bench"});
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_FALSE(run.out.empty());
  ASSERT_EQ(run.out.back(), '\n');
  const std::size_t start = run.out.rfind('\n', run.out.size() - 2);
  const std::string last = run.out.substr(start == std::string::npos ? 0 : start + 1);
  char* end = nullptr;
  const unsigned long long nodes = std::strtoull(last.c_str(), &end, 10);
  EXPECT_EQ(nodes, BenchSignature) << last;
  const std::string rest(end);
  ASSERT_EQ(rest.rfind(" nodes ", 0), 0u) << last;
  const std::string nps = rest.substr(7);
  EXPECT_GT(std::strtoull(nps.c_str(), nullptr, 10), 0u) << last;
  EXPECT_EQ(nps.substr(nps.find(' ')), " nps\n") << last;
}

}  // namespace
}  // namespace quendle::test
