// Loading tables from directories: the files that are tables, and every
// kind of bad file refused with its reason while the good ones load.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "board/fen.h"
#include "movegen/attack_tables.h"
#include "search/tablebase_probe.h"
#include "search/tablebases.h"

namespace quendle::test {
namespace {

namespace fs = std::filesystem;

// The tests only read from this directory. They copy or rewrite its tables into the fixture's own
// directory, and every load here looks under that one.
const fs::path TableDirectory = fs::path(QUENDLE_TEST_DATA) / "syzygy";

// Binary mode keeps the table's bytes unaltered. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The unnamed stream closes at the end of the statement, so the whole file is written before a
// following load reads it. An existing file of that name is replaced.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A directory of its own for each test, removed after it.
class TableFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAttackTables(); }
  // The process id and the test's name keep tests run in parallel out of each other's directories.
  // Whatever an earlier run left under the same name is deleted first, since a stray table would
  // change the counts.
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    directory = fs::temp_directory_path() /
                ("quendle-tables-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(directory);
    fs::create_directories(directory);
  }
  void TearDown() override {
    ClearTablebases(tables);
    fs::remove_all(directory);
  }
  // The second name may differ from the first, which puts sound contents under a wrong name.
  // Overwriting is allowed because names that differ only in case are one file on some file
  // systems.
  void Copy(const char* from, const char* to) {
    fs::copy_file(TableDirectory / from, directory / to, fs::copy_options::overwrite_existing);
  }
  TablebaseScan Load() { return LoadTablebases(tables, directory.string()); }

  fs::path directory;
  Tablebases tables;
};

TEST_F(TableFiles, OnlyTablesNamedInTheirOwnOrderAreRead) {
  Copy("KQvK.rtbw", "KQvK.rtbw");
  Copy("KQvK.rtbz", "KQvK.rtbz");
  // Each of these holds the bytes of a good table, so only its name can keep it out: sides
  // swapped, lower case, no piece beside the kings, a further suffix, no table name at all. They
  // are passed over silently, hence the empty problem list below.
  for (const char* name : {"KvKQ.rtbw", "kqvk.rtbw", "KvK.rtbw", "KQvK.rtbw.bak", "README.txt"}) {
    Copy("KQvK.rtbw", name);
  }
  const TablebaseScan scan = Load();
  EXPECT_EQ(scan.wdlTables, 1);
  EXPECT_EQ(scan.dtzTables, 1);
  // Kings count as pieces: K, Q and K make 3.
  EXPECT_EQ(scan.largest, 3);
  EXPECT_TRUE(scan.problems.empty());
}

TEST_F(TableFiles, EveryBadFileIsRefusedWithItsReasonAndTheRestLoad) {
  const std::string wdl = ReadBytes(TableDirectory / "KQvKR.rtbw");
  const std::string dtz = ReadBytes(TableDirectory / "KQvKR.rtbz");
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // The reason depends on name and contents together. The same intact KQvKR bytes are refused for
  // their pieces under KNvK, but for their header under the pawn ending KPvK. The KBvK case puts
  // DTZ bytes under the WDL suffix.
  const Case cases[] = {
      {"KRvK.rtbw", "", "is empty"},
      {"KQvKQ.rtbw", wdl.substr(0, 1000), "has the wrong size for a table"},
      {"KQvKR.rtbw", wdl.substr(0, wdl.size() - 256), "is shorter than its header says"},
      {"KBvK.rtbw", dtz, "does not start as a table of its kind"},
      {"KNvK.rtbw", wdl, "holds pieces its name does not"},
      {"KPvK.rtbw", wdl, "has a header that does not fit its name"},
  };
  for (const Case& c : cases) WriteBytes(directory / c.name, c.bytes);
  // A directory with a table's name must be reported like a bad file; it is the one problem added
  // to the six cases in the count below.
  fs::create_directory(directory / "KRvKR.rtbw");
  Copy("KQvK.rtbw", "KQvK.rtbw");
  const TablebaseScan scan = Load();
  EXPECT_EQ(scan.wdlTables, 1);
  ASSERT_EQ(scan.problems.size(), std::size(cases) + 1);
  for (const Case& c : cases) {
    const std::string expected =
        "table " + (directory / c.name).string() + " " + c.reason + ", not used";
    // The problems are searched, not indexed, so the test does not depend on the order in which
    // the directory is read.
    EXPECT_NE(std::find(scan.problems.begin(), scan.problems.end(), expected), scan.problems.end())
        << expected;
  }
  const std::string folder =
      "table " + (directory / "KRvKR.rtbw").string() + " is not a regular file, not used";
  EXPECT_NE(std::find(scan.problems.begin(), scan.problems.end(), folder), scan.problems.end());
  // King and queen against king: the one good table must still answer after its neighbours were
  // refused.
  EXPECT_EQ(ProbeWdl(tables, ParseFen("8/8/8/8/8/2k5/8/3QK3 w - - 0 1")), TbWdl::Win);
}

TEST_F(TableFiles, AMissingDirectoryIsNamedAndTheOthersLoad) {
  Copy("KRvK.rtbw", "KRvK.rtbw");
  const std::string missing = (directory / "none-here").string();
  // The missing directory comes first, so the table is found only if the scan goes on past it.
  const std::string path = missing + PathListSeparator() + directory.string();
  const TablebaseScan scan = LoadTablebases(tables, path);
  EXPECT_EQ(scan.wdlTables, 1);
  ASSERT_EQ(scan.problems.size(), 1u);
  EXPECT_EQ(scan.problems[0], "directory " + missing + " cannot be read");
}

TEST_F(TableFiles, ATableLoadedTwiceIsUsedOnce) {
  const fs::path other = directory / "other";
  fs::create_directory(other);
  Copy("KRvK.rtbw", "KRvK.rtbw");
  fs::copy_file(TableDirectory / "KRvK.rtbw", other / "KRvK.rtbw");
  const TablebaseScan scan =
      LoadTablebases(tables, directory.string() + PathListSeparator() + other.string());
  EXPECT_EQ(scan.wdlTables, 1);
  ASSERT_EQ(scan.problems.size(), 1u);
  // Only the fixed part of the message is compared, so the test does not settle which of the two
  // copies is loaded and which is reported.
  EXPECT_NE(scan.problems[0].find("repeats a table already loaded"), std::string::npos);
}

TEST_F(TableFiles, AnEmptyPathUnloadsEverything) {
  Copy("KRvK.rtbw", "KRvK.rtbw");
  // Something has to be loaded first, or there would be nothing for the empty path to unload. UCI
  // writes an empty string option as "<empty>", so both spellings are tried.
  ASSERT_EQ(Load().wdlTables, 1);
  for (const char* path : {"", "<empty>"}) {
    const TablebaseScan scan = LoadTablebases(tables, path);
    EXPECT_EQ(scan.wdlTables + scan.dtzTables, 0);
    EXPECT_EQ(tables.largest, 0);
    EXPECT_TRUE(tables.tables.empty());
  }
}

// Bytes changed anywhere in a table: it is refused, or it loads and its
// probes give values in range or none; never a crash.
TEST_F(TableFiles, CorruptBytesNeverCrashAProbe) {
  struct Source {
    const char* name;
    const char* fen;  // a position of the table's material
  };
  // The side to move in these positions has no effect: the loop over turns below sets it both
  // ways.
  const Source sources[] = {
      {"KQvKR.rtbw", "8/8/3k4/8/2r5/8/8/3QK3 w - - 0 1"},
      {"KQvKR.rtbz", "8/8/3k4/8/2r5/8/8/3QK3 w - - 0 1"},
      {"KRvKP.rtbw", "8/8/3k4/8/2p5/8/8/3RK3 b - - 0 1"},
      {"KRvKP.rtbz", "8/8/3k4/8/2p5/8/8/3RK3 w - - 0 1"},
      {"KPvKP.rtbz", "8/3p4/3k4/8/8/8/3P4/4K3 w - - 0 1"},
  };
  // The fixed seed makes every run damage the same bytes, so a failing round can be repeated. The
  // unsigned product wraps, and the low eight bits are dropped because they repeat after short
  // cycles in a generator of this kind.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (const Source& source : sources) {
    const std::string original = ReadBytes(TableDirectory / source.name);
    const std::string name = source.name;
    for (int round = 0; round < 40; ++round) {
      // Each round starts again from the sound table, so damage does not pile up from round to
      // round.
      std::string bytes = original;
      // Early rounds hit the headers, later ones anywhere in the file.
      const std::size_t span = round < 20 ? std::min<std::size_t>(bytes.size(), 256) : bytes.size();
      // One to eight writes a round: round 0 makes one, round 7 eight, round 8 one again.
      for (int k = 0; k < 1 + round % 8; ++k) {
        // The right side of an assignment is evaluated first, so the first draw is the new value
        // and the second its place.
        bytes[next() % span] = static_cast<char>(next());
      }
      WriteBytes(directory / name, bytes);
      Load();
      Board board = ParseFen(source.fen);
      for (int turn = 0; turn < 2; ++turn) {
        board.whiteToMove = static_cast<std::uint8_t>(turn);
        const TbWdl wdl = ProbeWdl(tables, board);
        // Unknown is the answer to expect when the damaged table was refused; the scan's own
        // result is therefore not checked.
        EXPECT_TRUE(wdl == TbWdl::Unknown || (WdlValue(wdl) >= -2 && WdlValue(wdl) <= 2));
        ProbeDtz(tables, board);
      }
    }
    // Without this the last damaged table would be loaded along with the next source's.
    fs::remove(directory / name);
  }
}

}  // namespace
}  // namespace quendle::test
