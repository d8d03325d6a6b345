// "movlist" over a real pipe: the legal moves in generated order, one a line.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_process.h"

namespace quendle::test {
namespace {

struct MovlistCase {
  const char* name;
  const char* position;
  const char* expected;
};

const MovlistCase MovlistCases[] = {
    {"StartPosition",
     "position startpos",
     "a2a3\na2a4\nb2b3\nb2b4\nc2c3\nc2c4\nd2d3\nd2d4\ne2e3\ne2e4\n"
     "f2f3\nf2f4\ng2g3\ng2g4\nh2h3\nh2h4\nb1a3\nb1c3\ng1f3\ng1h3\n"},
    // Fool's mate: no legal move, nothing printed.
    {"Checkmate", "position startpos moves f2f3 e7e5 g2g4 d8h4", ""},
    {"Promotions",
     "position fen 3r3k/4P3/8/8/8/8/8/K7 w - - 0 1",
     "e7e8q\ne7e8r\ne7e8b\ne7e8n\ne7d8q\ne7d8r\ne7d8b\ne7d8n\na1b1\na1a2\na1b2\n"},
    // The position command's note, then the refusal of the listing.
    {"UnsupportedBoard",
     "position fen 8/8/8/8/8/8/8/K7 w - - 0 1",
     "info string position not supported: no black king\n"
     "info string position not supported: no black king\n"},
};

class Movlist : public ::testing::TestWithParam<MovlistCase> {};

TEST_P(Movlist, ListsTheLegalMovesInGeneratedOrder) {
  const MovlistCase& c = GetParam();
  const EngineRun run = RunEngine(std::string(c.position).append("\nmovlist\n"));
  EXPECT_EQ(run.out, c.expected);
  EXPECT_EQ(run.exitCode, 0);
}

std::string CaseName(const ::testing::TestParamInfo<MovlistCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Positions, Movlist, ::testing::ValuesIn(MovlistCases), CaseName);

}  // namespace
}  // namespace quendle::test
