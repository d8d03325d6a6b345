/*
 * Runs the engine once over pipes and checks that three commands give the exact replies and exit
 * code 0.
 */
#include <gtest/gtest.h>

#include "support/engine_process.h"

namespace quendle::test {
namespace {

TEST(UciSmoke, UciAndIsReadyOverPipes) {
  const EngineRun run = RunEngine("uci\nisready\nquit\n");
  EXPECT_EQ(run.out, "id name Quendle 1.0 \r\nid author Ostrevan\r\nuciok\r\nreadyok\r\n");
  EXPECT_EQ(run.exitCode, 0);
}

}  // namespace
}  // namespace quendle::test
