// The standard UCI line of an iteration: "tbhits" shown only when the
// search says tables are in use, between "hashfull" and "time".
#include <gtest/gtest.h>

#include <string>

#include "engine/search_lines.h"
#include "io/output.h"

namespace quendle::test {
namespace {

std::string Printed;
void Record(const char* data, std::size_t length) { Printed.append(data, length); }

std::string LineOf(const IterationReport& report) {
  Printed.clear();
  SetOutputSink(Record);
  StandardUciLines.iteration(report);
  SetOutputSink(nullptr);
  return Printed;
}

TEST(StandardUciLine, ShowsTbHitsOnlyWithTables) {
  const Move pv[] = {TextToMove("e2e4")};
  IterationReport report{5, 7, 1, 25, false, 1000, 10, 3, pv, 1, false};
  EXPECT_EQ(LineOf(report),
            "info depth 5 seldepth 7 multipv 1 score cp 25 nodes 1000 nps 100000 hashfull 3 "
            "time 10 pv e2e4\n");
  report.showsTbHits = true;
  report.tbHits = 42;
  EXPECT_EQ(LineOf(report),
            "info depth 5 seldepth 7 multipv 1 score cp 25 nodes 1000 nps 100000 hashfull 3 "
            "tbhits 42 time 10 pv e2e4\n");
}

}  // namespace
}  // namespace quendle::test
