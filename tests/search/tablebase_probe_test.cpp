// The prober against python-chess's values for the test tables, the cases
// it must refuse, and probes from several threads at once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "board/fen.h"
#include "movegen/attack_tables.h"
#include "search/tablebase_probe.h"
#include "search/tablebases.h"

namespace quendle::test {
namespace {

const std::string TableDirectory = std::string(QUENDLE_TEST_DATA) + "/syzygy";

// The values stay text, so that "none" and a number are compared in the same way.
struct KnownPosition {
  std::string fen;
  std::string wdl;  // "none" where no value is to be had
  std::string dtz;
};

// Reads lines of the form fen;wdl;dtz, skipping empty ones and those starting with '#'. A file
// that cannot be opened gives an empty list, which the size check in the first test catches.
std::vector<KnownPosition> ReadKnownPositions() {
  std::vector<KnownPosition> positions;
  std::ifstream in(std::string(QUENDLE_TEST_DATA) + "/syzygy-positions.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t first = line.find(';');
    const std::size_t last = line.rfind(';');
    // With "F;-2;-13" the separators are at 1 and 4, so the middle field has 4 - 1 - 1 = 2
    // characters, "-2", and the rest is "-13".
    positions.push_back(
        {line.substr(0, first), line.substr(first + 1, last - first - 1), line.substr(last + 1)});
  }
  return positions;
}

std::string WdlText(TbWdl wdl) {
  return wdl == TbWdl::Unknown ? "none" : std::to_string(WdlValue(wdl));
}
// The plies count only when a value was found; a found 0 must read "0", not "none".
std::string DtzText(const TbDtz& dtz) { return dtz.found ? std::to_string(dtz.plies) : "none"; }

class TablebaseProbe : public ::testing::Test {
 protected:
  // Loads the tables once for the whole suite; the tests then only probe them, which lets the
  // threads share them without a lock. The exact counts make an absent table fail here, not later
  // as a puzzling "none".
  static void SetUpTestSuite() {
    InitAttackTables();
    tables = new Tablebases;
    const TablebaseScan scan = LoadTablebases(*tables, TableDirectory);
    ASSERT_TRUE(scan.problems.empty());
    ASSERT_EQ(scan.wdlTables, 16);
    ASSERT_EQ(scan.dtzTables, 16);
  }
  static void TearDownTestSuite() {
    ClearTablebases(*tables);
    delete tables;
  }
  static Tablebases* tables;
};
Tablebases* TablebaseProbe::tables = nullptr;

TEST_F(TablebaseProbe, AgreesWithPythonChessOnEveryKnownPosition) {
  const std::vector<KnownPosition> positions = ReadKnownPositions();
  ASSERT_GE(positions.size(), 500u);
  int enPassant = 0;
  for (const KnownPosition& known : positions) {
    SCOPED_TRACE(known.fen);
    Board board;
    ASSERT_TRUE(ReadFen(known.fen, board));
    // A negative file means no en passant capture. The count, checked after the loop, keeps the
    // data from losing these positions unnoticed.
    enPassant += board.enPassantFile >= 0 ? 1 : 0;
    EXPECT_EQ(WdlText(ProbeWdl(*tables, board)), known.wdl);
    EXPECT_EQ(DtzText(ProbeDtz(*tables, board)), known.dtz);
  }
  EXPECT_GE(enPassant, 40);
}

TEST_F(TablebaseProbe, GivesNoValueWhereTheTablesCannot) {
  // The first position is king and rook against king, an ending the directory does have, so the
  // castling right alone must bar its value.
  const char* const cases[] = {
      // castling rights: no table holds them
      "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1",
      // five pieces, beyond the largest table loaded
      "4k3/8/8/8/8/8/8/RQQ1K3 w - - 0 1",
      // endings whose tables are not in the directory (KQQvK, KRvKB)
      "4k3/8/8/8/8/8/8/1QQ1K3 w - - 0 1",
      "4k3/8/8/8/8/8/8/1R2K2b w - - 0 1",
  };
  for (const char* fen : cases) {
    SCOPED_TRACE(fen);
    const Board board = ParseFen(fen);
    EXPECT_EQ(ProbeWdl(*tables, board), TbWdl::Unknown);
    EXPECT_FALSE(ProbeDtz(*tables, board).found);
  }
}

TEST_F(TablebaseProbe, KingsAloneAreADrawWithoutATable) {
  const Board board = ParseFen("8/8/4k3/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(ProbeWdl(*tables, board), TbWdl::Draw);
  const TbDtz dtz = ProbeDtz(*tables, board);
  // A draw is a found value of 0 plies, which differs from no value, where found is false.
  EXPECT_TRUE(dtz.found);
  EXPECT_EQ(dtz.plies, 0);
}

TEST_F(TablebaseProbe, NoTablesGiveNoValue) {
  const Tablebases none;
  // The directory has a table for this ending, so the missing value comes from the empty set, not
  // from the position.
  const Board board = ParseFen("8/8/4k3/8/8/8/8/3QK3 w - - 0 1");
  EXPECT_EQ(ProbeWdl(none, board), TbWdl::Unknown);
  EXPECT_FALSE(ProbeDtz(none, board).found);
}

// Every thread probes every position and must find what one thread finds
// (ThreadSanitizer, in make tsan-test, watches the reads).
TEST_F(TablebaseProbe, ThreadsProbingAtOnceFindTheSameValues) {
  const std::vector<KnownPosition> positions = ReadKnownPositions();
  std::vector<Board> boards;
  std::vector<int> expected;
  for (const KnownPosition& known : positions) {
    boards.push_back(ParseFen(known.fen));
    const TbDtz dtz = ProbeDtz(*tables, boards.back());
    // Packs both values into one number to compare: a WDL of -2 with -13 plies gives -20013.
    // Different pairs stay distinct while the plies are below 5000 either way.
    expected.push_back(WdlValue(ProbeWdl(*tables, boards.back())) * 10000 + dtz.plies);
  }
  constexpr int Threads = 4;
  // One slot for each thread, sized before any starts, so the counts need no lock.
  std::vector<int> mismatches(Threads, 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < Threads; ++t) {
    workers.emplace_back([&, t] {
      for (std::size_t i = 0; i < boards.size(); ++i) {
        // Each thread takes the positions in its own order, so that different tables are read at
        // once. With 500 positions thread 0 visits 0, 7, 14 and thread 1 visits 131, 138, 145. The
        // step of 7 reaches every index as long as the number of positions is not a multiple of 7.
        const std::size_t k = (i * 7 + static_cast<std::size_t>(t) * 131) % boards.size();
        const int found =
            WdlValue(ProbeWdl(*tables, boards[k])) * 10000 + ProbeDtz(*tables, boards[k]).plies;
        mismatches[static_cast<std::size_t>(t)] += found != expected[k] ? 1 : 0;
      }
    });
  }
  // The workers hold references to this test's locals, so they must end before the counts are read
  // and the locals go away.
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < Threads; ++t) EXPECT_EQ(mismatches[static_cast<std::size_t>(t)], 0);
}

TEST(TablebaseHits, CountOneAWorker) {
  TablebaseHits hits;
  // All three hits come from this one thread and must add up in the total.
  for (int i = 0; i < 3; ++i) CountTablebaseHit(hits);
  EXPECT_EQ(TablebaseHitCount(hits), 3u);
}

}  // namespace
}  // namespace quendle::test
