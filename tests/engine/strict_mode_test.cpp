// "--strict" over real pipes, the way current GUIs, match runners and
// libraries drive a UCI engine, and the default protocol beside it, which
// must stay as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/sanitizers.h"
#include "support/session_steps.h"
#include "support/text_lines.h"

namespace quendle::test {
namespace {

constexpr int ReplyTimeoutMs = 30000;
const std::vector<std::string> Strict = {"--strict"};

const std::string StrictUciReply =
    "id name Quendle 1.0\n"
    "id author Ostrevan\n"
    "option name Threads type spin default 1 min 1 max 1024\n"
    "option name Hash type spin default 64 min 1 max " +
    std::string(sizeof(void*) == 4 ? "1024" : "33554432") +
    "\n"
    "option name Clear Hash type button\n"
    "option name Move Overhead type spin default 10 min 0 max 5000\n"
    "option name Ponder type check default false\n"
    "option name MultiPV type spin default 1 min 1 max 256\n"
    "option name UCI_LimitStrength type check default false\n"
    "option name UCI_Elo type spin default 1820 min 1000 max 1820\n"
    "option name UCI_ShowWDL type check default false\n"
    "option name UCI_Chess960 type check default false\n"
    "option name UCI_AnalyseMode type check default false\n"
    "option name SyzygyPath type string default <empty>\n"
    "option name SyzygyProbeDepth type spin default 1 min 1 max 100\n"
    "option name Syzygy50MoveRule type check default true\n"
    "option name SyzygyProbeLimit type spin default 7 min 0 max 7\n"
    "uciok\n";

bool IsNumber(const std::string& text) { return AllDigits(text[0] == '-' ? text.substr(1) : text); }

// One "info depth" line, read field by field. The strict form is
// "info depth D seldepth S multipv K score (cp|mate) X nodes N nps Y
// hashfull H time T pv ...", the default one
// "info depth D time T nodes N score cp S pv ...".
struct Info {
  bool valid = false;
  int depth = 0;
  int seldepth = -1;
  int multipv = -1;
  long long time = 0;
  long long nodes = 0;
  std::string scoreKind;
  int score = 0;
  long long nps = -1;
  int hashfull = -1;
  std::string pv;  // as printed, a trailing blank kept

  // What a depth-limited search must repeat exactly.
  std::string Tree() const {
    return std::to_string(depth) + " " + std::to_string(nodes) + " " + scoreKind + " " +
           std::to_string(score) + " " + pv;
  }
};

Info ParseInfo(const std::string& line, bool strict) {
  Info info;
  const std::size_t pvAt = line.find(" pv ");
  if (!StartsWith(line, "info depth ") || pvAt == std::string::npos) return info;
  std::istringstream in(line.substr(0, pvAt));
  std::vector<std::string> words;
  std::string word;
  while (in >> word) words.push_back(word);
  const std::vector<std::string> names =
      strict ? std::vector<std::string>{"info",
                                        "depth",
                                        "",
                                        "seldepth",
                                        "",
                                        "multipv",
                                        "",
                                        "score",
                                        "",
                                        "",
                                        "nodes",
                                        "",
                                        "nps",
                                        "",
                                        "hashfull",
                                        "",
                                        "time",
                                        ""}
             : std::vector<std::string>{
                   "info", "depth", "", "time", "", "nodes", "", "score", "cp", ""};
  if (words.size() != names.size()) return info;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i == 8) {
      if (words[i] != "cp" && words[i] != "mate") return info;
    } else if (!names[i].empty() ? words[i] != names[i] : !IsNumber(words[i])) {
      return info;
    }
  }
  info.depth = std::stoi(words[2]);
  info.scoreKind = words[8];
  info.score = std::stoi(words[9]);
  if (strict) {
    info.seldepth = std::stoi(words[4]);
    info.multipv = std::stoi(words[6]);
    info.nodes = std::stoll(words[11]);
    info.nps = std::stoll(words[13]);
    info.hashfull = std::stoi(words[15]);
    info.time = std::stoll(words[17]);
  } else {
    info.time = std::stoll(words[4]);
    info.nodes = std::stoll(words[6]);
  }
  info.pv = line.substr(pvAt + 4);
  info.valid = true;
  return info;
}

std::string FirstWord(const std::string& text) { return text.substr(0, text.find(' ')); }

// The "info depth" lines and the "bestmove" line of one search.
struct Search {
  std::vector<Info> infos;
  std::string bestmove;                // everything after "bestmove "
  std::vector<std::string> currmoves;  // "info depth D currmove M currmovenumber N"
  std::vector<std::string> other;
};

Search ReadSearch(const std::string& out, bool strict) {
  Search search;
  for (std::string line : SplitLines(out)) {
    if (!strict && !line.empty() && line.back() == '\r') line.pop_back();
    if (StartsWith(line, "info depth ") && line.find(" currmove ") != std::string::npos) {
      search.currmoves.push_back(line);
    } else if (StartsWith(line, "info depth ")) {
      const Info info = ParseInfo(line, strict);
      EXPECT_TRUE(info.valid) << line;
      search.infos.push_back(info);
    } else if (StartsWith(line, "bestmove ")) {
      search.bestmove = line.substr(9);
    } else {
      search.other.push_back(line);
    }
  }
  return search;
}

Search RunStrict(const std::string& input) {
  const EngineRun run = RunEngine(input, Strict);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;
  return ReadSearch(run.out, true);
}

// --- the handshake, the options, unknown commands ---

TEST(StrictHandshake, UciListsTheOptions) {
  const EngineRun run = RunEngine("uci\nisready\n", Strict);
  EXPECT_EQ(run.out, StrictUciReply + "readyok\n");
  EXPECT_EQ(run.exitCode, 0);
}

TEST(DefaultHandshake, StaysAsItWas) {
  const EngineRun run = RunEngine("uci\n");
  EXPECT_EQ(run.out, "id name Quendle 1.0 \r\nid author Ostrevan\r\nuciok\r\n");
}

struct ReplyCase {
  const char* name;
  std::string input;
  std::string strict;     // the reply with --strict
  std::string byDefault;  // without it
};

void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class StrictReplies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(StrictReplies, WithAndWithoutTheFlag) {
  const EngineRun strict = RunEngine(GetParam().input, Strict);
  EXPECT_EQ(strict.out, GetParam().strict);
  EXPECT_EQ(strict.exitCode, 0);
  const EngineRun plain = RunEngine(GetParam().input);
  EXPECT_EQ(plain.out, GetParam().byDefault);
  EXPECT_EQ(plain.exitCode, 0);
}

const std::string HashRange = sizeof(void*) == 4 ? "1 to 1024" : "1 to 33554432";
const std::string HashBeyond = sizeof(void*) == 4 ? "1025" : "33554433";

INSTANTIATE_TEST_SUITE_P(
    SetOption, StrictReplies,
    ::testing::Values(
        ReplyCase{"hash", "setoption name Hash value 64\n", "", ""},
        // Taken when the table is next needed, and refused then if need be.
        ReplyCase{"hash_of_a_large_machine", "setoption name Hash value 32768\n", "", ""},
        ReplyCase{"analyse_mode", "setoption name UCI_AnalyseMode value true\n", "", ""},
        ReplyCase{"names_in_any_case",
                  "setoption name hASH value 2\nsetoption name CLEAR hash\n"
                  "setoption name move OVERHEAD value 0\nsetoption name ponder value TRUE\n",
                  "",
                  ""},
        ReplyCase{"blanks_inside_the_name", "setoption name  Move   Overhead  value 30\n", "", ""},
        ReplyCase{"button_value_is_ignored", "setoption name Clear Hash value 1\n", "", ""},
        ReplyCase{
            "hash_bounds", "setoption name Hash value 1\nsetoption name Hash value 512\n", "", ""},
        ReplyCase{"unknown_option",
                  "setoption name Contempt value 4\n",
                  "info string unknown option: Contempt\n",
                  ""},
        ReplyCase{"threads_bounds",
                  "setoption name Threads value 1\nsetoption name threads value 2\n"
                  "setoption name Threads value 0\nsetoption name Threads value 1025\n",
                  "info string option Threads: value 0 refused, it takes 1 to 1024\n"
                  "info string option Threads: value 1025 refused, it takes 1 to 1024\n",
                  ""},
        ReplyCase{"hash_not_a_number",
                  "setoption name Hash value lots\n",
                  "info string option Hash: value lots refused, it takes " + HashRange + "\n",
                  ""},
        ReplyCase{"hash_too_large",
                  "setoption name Hash value " + HashBeyond + "\n",
                  "info string option Hash: value " + HashBeyond + " refused, it takes " +
                      HashRange + "\n",
                  ""},
        ReplyCase{"hash_zero",
                  "setoption name Hash value 0\n",
                  "info string option Hash: value 0 refused, it takes " + HashRange + "\n",
                  ""},
        ReplyCase{"hash_without_value",
                  "setoption name Hash\n",
                  "info string option Hash: no value given, it takes " + HashRange + "\n",
                  ""},
        ReplyCase{"overhead_too_large",
                  "setoption name Move Overhead value 5001\n",
                  "info string option Move Overhead: value 5001 refused, it takes 0 to 5000\n",
                  ""},
        ReplyCase{"ponder_not_a_truth",
                  "setoption name Ponder value yes\n",
                  "info string option Ponder: value yes refused, it takes true or false\n",
                  ""},
        ReplyCase{"without_a_name",
                  "setoption\nsetoption Hash value 1\n",
                  "info string setoption needs: name <option> [value <value>]\n"
                  "info string setoption needs: name <option> [value <value>]\n",
                  ""}));

INSTANTIATE_TEST_SUITE_P(
    Commands, StrictReplies,
    ::testing::Values(
        ReplyCase{"unknown_command",
                  "xyzzy 1 2\nisready\n",
                  "info string unknown command: xyzzy\nreadyok\n",
                  "readyok\r\n"},
        ReplyCase{"commands_are_case_sensitive",
                  "ISREADY\n",
                  "info string unknown command: ISREADY\n",
                  ""},
        ReplyCase{"known_commands_that_say_nothing",
                  "ucinewgame\nstop\nponderhit\ndebug on\nposition startpos\nsetoption name "
                  "Ponder value false\n",
                  "",
                  ""},
        ReplyCase{"developer_commands_stay",
                  "boardkey\n",
                  "static  key: 463b96181691fc9c\ncurrent key: 463b96181691fc9c\n",
                  "static  key: 463b96181691fc9c\ncurrent key: 463b96181691fc9c\n"},
        ReplyCase{"empty_lines_stay_silent", "\n  \n", "", ""}));

// --- the output of a search ---

TEST(StrictSearch, InfoLinesCarryNpsAndHashfullAndNoElapsedTimeFollows) {
  const EngineRun run = RunEngine("position startpos\ngo depth 4\n", Strict);
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
  EXPECT_EQ(run.out.find("elapsed time"), std::string::npos) << run.out;
  const Search search = ReadSearch(run.out, true);
  ASSERT_EQ(search.infos.size(), 4u) << run.out;
  for (const Info& info : search.infos) {
    EXPECT_GE(info.nps, 0);
    EXPECT_GE(info.hashfull, 0);
    EXPECT_LE(info.hashfull, 1000);
  }
  EXPECT_TRUE(search.other.empty()) << run.out;
  // The last line of the output is the bestmove, with the move the pv answers with.
  std::istringstream pv(search.infos.back().pv);
  std::string best, reply;
  pv >> best >> reply;
  EXPECT_EQ(search.bestmove, best + " ponder " + reply);
  EXPECT_EQ(SplitLines(run.out).back(), "bestmove " + search.bestmove);
}

// The root's development adjustment steers the choice of a first move but
// never adds up into the score: from the start, and after 1.e4, every depth
// stays near the balance the peers give and no depth swings far from the one
// before, whichever move is best. Depth 1 alone is the evaluation after the
// first move, before any reply: d2d4 is worth 84 there with --strict's
// fitted weights (76 with the default protocol's).
TEST(StrictSearch, OpeningScoresStayNearEvenFromDepthToDepth) {
  for (const char* position : {"startpos", "startpos moves e2e4"}) {
    SCOPED_TRACE(position);
    const Search search = RunStrict("position " + std::string(position) + "\ngo depth 10\n");
    ASSERT_EQ(search.infos.size(), 10u);
    for (std::size_t i = 0; i < search.infos.size(); ++i) {
      const Info& info = search.infos[i];
      EXPECT_EQ(info.scoreKind, "cp");
      // Depths 1 to 3 see hardly a reply (their late replies are pruned):
      // they stay near the evaluation after the first move, and the swings
      // are counted from depth 5 on.
      const int bound = info.depth <= 3 ? 90 : 80;
      EXPECT_LE(std::abs(info.score), bound) << "depth " << info.depth << ": " << info.pv;
      if (i > 3) {
        EXPECT_LE(std::abs(info.score - search.infos[i - 1].score), 60) << "depth " << info.depth;
      }
    }
  }
}

TEST(StrictSearch, BestmoveNamesThePonderMoveOnlyWhenThePvHasOne) {
  // One legal move, to a depth: searched as any other, with its reply.
  Search search = RunStrict("position fen 7k/8/8/8/8/8/6q1/7K w - - 0 1\ngo depth 6\n");
  ASSERT_EQ(search.infos.size(), 6u);
  EXPECT_EQ(search.infos.back().scoreKind, "cp");
  EXPECT_TRUE(StartsWith(search.bestmove, "h1g2 ponder ")) << search.bestmove;
  // Mate in one: the pv ends with the mating move.
  search = RunStrict("position fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\ngo depth 3\n");
  EXPECT_EQ(search.bestmove, "d1d8");
  // No legal move at all.
  search = RunStrict("position fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1\ngo depth 2\n");
  EXPECT_EQ(search.bestmove, "0000");
}

int PvMoves(const Info& info) {
  std::istringstream in(info.pv);
  int moves = 0;
  std::string word;
  while (in >> word) ++moves;
  return moves;
}

TEST(StrictSearch, ThePvEndsWhereTheGameEnds) {
  // Two plies from the hundredth without a capture or a pawn move: the game
  // ends there, and both protocols end the pv there. Standard UCI's search
  // knows it: beyond depth 1 the rook is worth nothing.
  const std::string input = "position fen 8/8/8/4k3/8/8/4K3/4R3 w - - 98 1\ngo depth 4\n";
  const Search plain = ReadSearch(RunEngine(input).out, false);
  const Search strict = RunStrict(input);
  ASSERT_EQ(plain.infos.size(), 4u);
  ASSERT_EQ(strict.infos.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(PvMoves(plain.infos[i]), 2) << plain.infos[i].pv;
    if (i == 0) continue;  // depth 1 ends in the quiescence search
    EXPECT_EQ(PvMoves(strict.infos[i]), 2) << strict.infos[i].pv;
    EXPECT_EQ(strict.infos[i].score, 0) << strict.infos[i].pv;
  }
}

TEST(StrictSearch, MateScoresCountMovesAndAreNegativeWhenMated) {
  struct Case {
    const char* position;
    const char* go;
    const char* expected;  // the score of the last info line
  };
  const Case cases[] = {
      {"fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", "go depth 4", "mate 1"},
      {"fen 6k1/8/5K2/8/8/8/8/R7 w - - 0 1", "go depth 5", "mate 2"},
      {"fen 6k1/6p1/6K1/8/8/8/8/R7 b - - 0 1", "go depth 6", "mate -2"},
      {"fen 7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "go depth 2", "mate 0"},
      {"startpos", "go depth 3", "cp 84"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    const Search search =
        RunStrict("position " + std::string(c.position) + "\n" + std::string(c.go) + "\n");
    ASSERT_FALSE(search.infos.empty());
    const Info& last = search.infos.back();
    EXPECT_EQ(last.scoreKind + " " + std::to_string(last.score), c.expected);
  }
  // The default protocol keeps centipawns.
  const Search plain = ReadSearch(
      RunEngine("position fen 6k1/6p1/6K1/8/8/8/8/R7 b - - 0 1\ngo depth 6\n").out, false);
  ASSERT_FALSE(plain.infos.empty());
  EXPECT_EQ(plain.infos.back().scoreKind + " " + std::to_string(plain.infos.back().score),
            "cp -9996");
}

// --- the hash table ---

int LastHashfull(const std::string& setup) {
  const Search search = RunStrict(setup + "position startpos\ngo depth 14\n");
  return search.infos.empty() ? -1 : search.infos.back().hashfull;
}

TEST(StrictHash, ResizingChangesTheTableAndBackAtTheDefaultTheSearchIsAsBefore) {
  const int fullDefault = LastHashfull("");
  const int full1 = LastHashfull("setoption name Hash value 1\n");
  EXPECT_GT(full1, 50);
  EXPECT_LT(fullDefault, full1);
  const std::string search = "position startpos\ngo depth 6\n";
  const Search before = RunStrict(search);
  const Search after =
      RunStrict("setoption name Hash value 1\ngo depth 2\nsetoption name hash value 64\n" + search);
  ASSERT_EQ(after.infos.size(), 2 + before.infos.size());
  for (std::size_t i = 0; i < before.infos.size(); ++i) {
    EXPECT_EQ(after.infos[i + 2].Tree(), before.infos[i].Tree());
  }
}

// The engine's resident memory in KiB, from /proc; -1 where unknown.
long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (StartsWith(line, "VmRSS:")) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// A GUI sets its Hash after "uci": the engine holds no table until the
// first "isready", and then the one of that size, resident at once.
TEST(StrictHash, TheTableIsTakenAtTheFirstIsreadyInTheSizeSetBefore) {
  constexpr long TableKiB = 256 * 1024;
  EngineSession engine(Strict);
  ASSERT_TRUE(engine.started());
  ASSERT_TRUE(SendAndWaitFor(engine, "uci\n", "uciok"));
  // "boardkey" answers without the table: the reply shows the setoption is done.
  ASSERT_TRUE(SendAndWaitFor(
      engine, "setoption name Hash value 256\nposition startpos\nboardkey\n", "current key"));
  const long beforeKiB = ResidentKiB(engine.pid());
  ASSERT_GT(beforeKiB, 0);
  EXPECT_LT(beforeKiB, TableKiB / 8);
  ASSERT_TRUE(SendAndWaitFor(engine, "isready\n", "readyok"));
  EXPECT_GE(ResidentKiB(engine.pid()), TableKiB);
  EXPECT_EQ(Quit(engine), 0);
}

// Runs the engine with its address space limited, so that a large table
// cannot be had.
EngineRun RunWithAddressSpace(const std::string& input, rlim_t bytes) {
  EngineRun run;
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) return run;
  if (::pipe2(out, O_CLOEXEC) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_AS, &limit);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    char binary[] = QUENDLE_BINARY;
    char flag[] = "--strict";
    char* argv[] = {binary, flag, nullptr};
    ::execv(binary, argv);
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::signal(SIGPIPE, SIG_IGN);
  if (::write(in[1], input.data(), input.size()) < 0) run.err = "write failed";
  ::close(in[1]);
  char buffer[4096];
  ssize_t count;
  while ((count = ::read(out[0], buffer, sizeof buffer)) > 0)
    run.out.append(buffer, static_cast<std::size_t>(count));
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(StrictHash, ATableThatCannotBeHadKeepsTheOldOne) {
  if (AddressSanitized)
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit allows";
  if (sizeof(void*) == 4) GTEST_SKIP() << "a 32-bit build cannot ask for 2048 MiB";
  const EngineRun run = RunWithAddressSpace(
      "isready\nsetoption name Hash value 2048\nisready\nposition startpos\ngo depth 3\n",
      rlim_t{1536} << 20);
  EXPECT_EQ(run.exitCode, 0);
  // Refused once: the option takes the size kept, so "go" asks for nothing new.
  const Search search = ReadSearch(run.out, true);
  EXPECT_EQ(search.other,
            (std::vector<std::string>{
                "readyok",
                "info string hash table of 2048 MiB could not be allocated, keeping 64 MiB",
                "readyok"}));
  EXPECT_EQ(search.infos.size(), 3u);
  EXPECT_FALSE(search.bestmove.empty());
}

// Whichever command first needs the table finds that no size ever worked.
TEST(StrictHash, NoTableEverHadEndsTheEngineWithCode1) {
  if (AddressSanitized)
    GTEST_SKIP() << "the sanitizers reserve more address space than any limit allows";
  if (sizeof(void*) == 4) GTEST_SKIP() << "a 32-bit build cannot ask for 2048 MiB";
  for (const char* first : {"isready", "ucinewgame", "go depth 1"}) {
    SCOPED_TRACE(first);
    const EngineRun run =
        RunWithAddressSpace("uci\nsetoption name Hash value 2048\nposition startpos\n" +
                                std::string(first) + "\nisready\n",
                            rlim_t{1536} << 20);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out,
              StrictUciReply +
                  "info string hash table of 2048 MiB could not be allocated, no table to keep: "
                  "exiting\n");
  }
}

// --- go nodes, go mate, go searchmoves ---

TEST(StrictGo, NodesStopsAfterThatManyNodes) {
  // A limit of the nodes the depth-4 search of the start position takes in
  // all, quiescence nodes included (a few hundred), lets it finish, one less ends it inside
  // depth 4.
  const Search full = RunStrict("position startpos\ngo depth 4\n");
  ASSERT_EQ(full.infos.size(), 4u);
  const auto total = full.infos.back().nodes;
  ASSERT_GT(total, 100);
  Search search = RunStrict("position startpos\ngo nodes " + std::to_string(total) + "\n");
  ASSERT_EQ(search.infos.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(search.infos[i].Tree(), full.infos[i].Tree());
  EXPECT_EQ(search.bestmove, full.bestmove);
  search = RunStrict("position startpos\ngo nodes " + std::to_string(total - 1) + "\n");
  ASSERT_EQ(search.infos.size(), 3u);
  EXPECT_EQ(FirstWord(search.bestmove), FirstWord(full.infos[2].pv));
  // A single node still gives a legal move, by the evaluation.
  search = RunStrict("position startpos\ngo nodes 1\n");
  EXPECT_TRUE(search.infos.empty());
  EXPECT_EQ(search.bestmove.size(), 4u) << search.bestmove;
}

TEST(StrictGo, MateStopsOnceAMateThatShortIsFound) {
  const Search search = RunStrict("position fen 6k1/8/5K2/8/8/8/8/R7 w - - 0 1\ngo mate 2\n");
  ASSERT_FALSE(search.infos.empty());
  // The search ends with the first iteration that proves the mate.
  const Info& last = search.infos.back();
  EXPECT_EQ(last.scoreKind + " " + std::to_string(last.score), "mate 2");
  for (std::size_t i = 0; i + 1 < search.infos.size(); ++i) {
    EXPECT_NE(search.infos[i].scoreKind, "mate") << search.infos[i].Tree();
  }
  EXPECT_LT(last.depth, 12);
  EXPECT_EQ(FirstWord(search.bestmove), FirstWord(last.pv));
}

TEST(StrictGo, MateOfManyMovesWaitsForAMateScore) {
  // No mate in reach: every iteration runs, however many moves N allows
  // (2 N - 1 plies once overflowed a 32-bit count).
  for (const char* n : {"200", "5000", "99999999999999999999"}) {
    const Search search = RunStrict("position startpos\ngo depth 3 mate " + std::string(n) + "\n");
    EXPECT_EQ(search.infos.size(), 3u) << "go mate " << n;
  }
}

TEST(StrictGo, SearchmovesRestrictsTheRoot) {
  const std::set<std::string> allowed = {"a2a3", "h2h3"};
  Search search = RunStrict("position startpos\ngo depth 4 searchmoves a2a3 h2h3\n");
  ASSERT_EQ(search.infos.size(), 4u);
  for (const Info& info : search.infos) EXPECT_EQ(allowed.count(FirstWord(info.pv)), 1u) << info.pv;
  EXPECT_EQ(allowed.count(FirstWord(search.bestmove)), 1u) << search.bestmove;
  // One move is still searched (its score is what the caller asks for);
  // the keywords after the moves still count.
  search = RunStrict("position startpos\ngo searchmoves g1f3 depth 3\n");
  ASSERT_EQ(search.infos.size(), 3u);
  EXPECT_EQ(FirstWord(search.bestmove), "g1f3");
  // Tokens that are not legal moves here are left out, with a word.
  const EngineRun run = RunEngine("position startpos\ngo depth 2 searchmoves e2e5 b1c3\n", Strict);
  search = ReadSearch(run.out, true);
  EXPECT_EQ(FirstWord(search.bestmove), "b1c3");
  ASSERT_FALSE(search.other.empty());
  EXPECT_EQ(search.other[0], "info string searchmoves: e2e5 is not a legal move here");
}

TEST(StrictGo, SearchmovesWithoutALegalMoveSearchesEveryMove) {
  const Search every = RunStrict("position startpos\ngo depth 3\n");
  ASSERT_EQ(every.infos.size(), 3u);
  const EngineRun run =
      RunEngine("position startpos\ngo depth 3 searchmoves e2e5 zz e7e5\n", Strict);
  const Search search = ReadSearch(run.out, true);
  EXPECT_EQ(search.other,
            (std::vector<std::string>{"info string searchmoves: e2e5 is not a legal move here",
                                      "info string searchmoves: zz is not a legal move here",
                                      "info string searchmoves: e7e5 is not a legal move here"}));
  ASSERT_EQ(search.infos.size(), every.infos.size());
  for (std::size_t i = 0; i < every.infos.size(); ++i) {
    EXPECT_EQ(search.infos[i].Tree(), every.infos[i].Tree());
  }
  EXPECT_EQ(search.bestmove, every.bestmove);
}

TEST(DefaultGo, SearchmovesIsNotAWordOfTheDefaultProtocol) {
  // The moves after it are ignored with it, legal or not: every move is searched.
  const Search every = ReadSearch(RunEngine("position startpos\ngo depth 3\n").out, false);
  ASSERT_EQ(every.infos.size(), 3u);
  for (const char* moves : {"a2a3", "e2e5 zz"}) {
    const EngineRun run =
        RunEngine("position startpos\ngo depth 3 searchmoves " + std::string(moves) + "\n");
    const Search search = ReadSearch(run.out, false);
    ASSERT_EQ(search.infos.size(), every.infos.size()) << moves;
    for (std::size_t i = 0; i < every.infos.size(); ++i) {
      EXPECT_EQ(search.infos[i].Tree(), every.infos[i].Tree()) << moves;
    }
    EXPECT_EQ(search.bestmove, every.bestmove) << moves;
    EXPECT_EQ(search.other.size(), 1u) << run.out;  // "elapsed time" alone
  }
}

// --- searches that wait for "stop" ---

bool AnyStartsWith(const std::vector<std::string>& lines, const std::string& prefix) {
  for (const std::string& line : lines) {
    if (StartsWith(line, prefix)) return true;
  }
  return false;
}

TEST(StrictWait, InfiniteSearchesUntilStop) {
  EngineSession engine(Strict);
  ASSERT_TRUE(engine.Send("position startpos\ngo infinite\n"));
  // Beyond the depth and the time of a plain "go".
  const std::vector<std::string> seen = LinesUntil(engine, "info depth 7 ", 120000);
  EXPECT_FALSE(AnyStartsWith(seen, "bestmove")) << seen.back();
  ASSERT_TRUE(StartsWith(seen.back(), "info depth 7 ")) << seen.back();
  ASSERT_TRUE(StopAndWaitForBestmove(engine, ReplyTimeoutMs));
  EXPECT_EQ(Quit(engine), 0);
}

TEST(StrictWait, AtTheDepthLimitBestmoveWaitsForStop) {
  EngineSession engine(Strict);
  ASSERT_TRUE(SendAndWaitFor(
      engine, "position startpos\ngo infinite depth 2\n", "info depth 2 ", ReplyTimeoutMs));
  // The search is done; "isready" is answered, the bestmove still waits.
  ASSERT_TRUE(engine.SendLine("isready"));
  EXPECT_EQ(LinesUntil(engine, "readyok", ReplyTimeoutMs), std::vector<std::string>{"readyok"});
  EXPECT_EQ(StopAndWaitForBestmove(engine, ReplyTimeoutMs), "bestmove d2d4 ponder a7a6");
  EXPECT_EQ(Quit(engine), 0);
}

TEST(StrictWait, IsReadyIsAnsweredDuringASearchOtherLinesWait) {
  EngineSession engine(Strict);
  ASSERT_TRUE(SendAndWaitFor(engine, "go infinite\n", "info depth 3 ", ReplyTimeoutMs));
  ASSERT_TRUE(engine.Send("uci\nisready\n"));
  const std::vector<std::string> seen = LinesUntil(engine, "readyok", ReplyTimeoutMs);
  ASSERT_EQ(seen.back(), "readyok");
  for (const std::string& line : seen) {
    EXPECT_TRUE(StartsWith(line, "info depth ") || line == "readyok") << line;
  }
  ASSERT_TRUE(StopAndWaitForBestmove(engine, ReplyTimeoutMs));
  // The "uci" sent during the search runs after it.
  EXPECT_TRUE(engine.WaitForPrefix("uciok", ReplyTimeoutMs));
  EXPECT_EQ(Quit(engine), 0);
}

TEST(StrictWait, PonderIgnoresTheClockUntilPonderhit) {
  EngineSession engine(Strict);
  ASSERT_TRUE(engine.SendLine("position startpos moves e2e4"));
  // A budget of 20 ms, once the ponder search becomes a normal one.
  ASSERT_TRUE(engine.SendLine("go ponder wtime 100 btime 100"));
  const auto late = engine.WaitForLine(
      [](const std::string& line) {
        const Info info = ParseInfo(line, true);
        return StartsWith(line, "bestmove") || (info.valid && info.time > 200);
      },
      120000);
  ASSERT_TRUE(late);
  ASSERT_FALSE(StartsWith(*late, "bestmove")) << *late;
  ASSERT_TRUE(engine.SendLine("isready"));
  EXPECT_EQ(LinesUntil(engine, "readyok", ReplyTimeoutMs).back(), "readyok");
  EXPECT_FALSE(AnyStartsWith(SplitLines(engine.out()), "bestmove"));
  // Now the clock runs: the answer comes within its budget, not at depth 12.
  EXPECT_TRUE(SendAndWaitFor(engine, "ponderhit\n", "bestmove ", 10000));
  EXPECT_EQ(Quit(engine), 0);
}

TEST(StrictWait, PonderhitAfterTheDepthLimitAnswersAtOnce) {
  EngineSession engine(Strict);
  ASSERT_TRUE(SendAndWaitFor(engine,
                             "position startpos\ngo ponder depth 2 wtime 60000 btime 60000\n",
                             "info depth 2 ",
                             ReplyTimeoutMs));
  ASSERT_TRUE(engine.SendLine("isready"));
  EXPECT_EQ(LinesUntil(engine, "readyok", ReplyTimeoutMs), std::vector<std::string>{"readyok"});
  EXPECT_EQ(SendAndWaitFor(engine, "ponderhit\n", "bestmove ", ReplyTimeoutMs),
            "bestmove d2d4 ponder a7a6");
  EXPECT_EQ(Quit(engine), 0);
}

// A node budget (a "nodes" word or UCI_LimitStrength's) ends the search,
// not the wait: the answer still comes only after "ponderhit" or "stop".
struct BudgetCase {
  const char* name;
  std::string setup;
  std::string go;
  std::string release;
};

TEST(StrictWait, ANodeBudgetSpentStillWaitsForTheCommand) {
  const std::string weakest =
      "setoption name UCI_LimitStrength value true\nsetoption name UCI_Elo value 1000\n";
  const BudgetCase cases[] = {
      {"strength_ponder", weakest, "go ponder wtime 10000 btime 10000", "ponderhit"},
      {"strength_ponder_stopped", weakest, "go ponder wtime 10000 btime 10000", "stop"},
      {"strength_infinite", weakest, "go infinite", "stop"},
      {"nodes_ponder", "", "go ponder nodes 1000 wtime 10000 btime 10000", "ponderhit"},
      {"nodes_infinite", "", "go infinite nodes 1000", "stop"},
  };
  for (const BudgetCase& c : cases) {
    SCOPED_TRACE(c.name);
    EngineSession engine(Strict);
    ASSERT_TRUE(engine.Send(c.setup + "position startpos moves e2e4\n" + c.go + "\n"));
    // Long enough for the budget to be spent many times over.
    EXPECT_FALSE(engine.WaitForPrefix("bestmove", 1000)) << engine.out();
    ASSERT_TRUE(engine.SendLine("isready"));
    EXPECT_EQ(LinesUntil(engine, "readyok", ReplyTimeoutMs).back(), "readyok");
    EXPECT_TRUE(SendAndWaitFor(engine, c.release + "\n", "bestmove ", ReplyTimeoutMs));
    EXPECT_EQ(Quit(engine), 0);
  }
}

TEST(StrictWait, StopEndsAPonderSearch) {
  EngineSession engine(Strict);
  ASSERT_TRUE(SendAndWaitFor(
      engine, "go ponder wtime 60000 btime 60000\n", "info depth 3 ", ReplyTimeoutMs));
  EXPECT_TRUE(StopAndWaitForBestmove(engine, ReplyTimeoutMs));
  EXPECT_EQ(Quit(engine), 0);
}

TEST(StrictWait, QuitOrTheEndOfInputEndsAWaitingSearchWithItsBestmove) {
  for (const char* ending : {"quit\n", ""}) {
    SCOPED_TRACE(ending);
    EngineSession engine(Strict);
    ASSERT_TRUE(SendAndWaitFor(engine, "go infinite depth 3\n", "info depth 3 ", ReplyTimeoutMs));
    ASSERT_TRUE(engine.Send(ending));
    engine.CloseInput();
    EXPECT_EQ(engine.WaitForExit(ReplyTimeoutMs), 0);
    EXPECT_TRUE(AnyStartsWith(SplitLines(engine.out()), "bestmove ")) << engine.out();
  }
}

TEST(DefaultWait, InfiniteAndPonderAreOrdinarySearches) {
  // Without the flag "go infinite" is a plain "go": depth 6, then bestmove.
  const EngineRun run = RunEngine("position startpos\ngo infinite\nisready\n");
  const Search search = ReadSearch(run.out, false);
  ASSERT_EQ(search.infos.size(), 6u);
  EXPECT_FALSE(search.bestmove.empty());
  EXPECT_EQ(search.bestmove.find("ponder"), std::string::npos);
}

// --- the clock ---

TEST(StrictClock, MoveOverheadComesOffTheClockFirst) {
  EngineSession engine(Strict);
  ASSERT_TRUE(engine.SendLine("setoption name Move Overhead value 5000"));
  ASSERT_TRUE(engine.SendLine("position startpos"));
  // 5100 ms for one move: about 5 s without the overhead, 90 ms with it.
  ASSERT_TRUE(engine.SendLine("go wtime 5100 btime 5100 movestogo 1"));
  const std::vector<std::string> seen = LinesUntil(engine, "bestmove ", 2500);
  EXPECT_TRUE(StartsWith(seen.back(), "bestmove ")) << seen.back();
  for (const std::string& line : seen) {
    const Info info = ParseInfo(line, true);
    if (info.valid) {
      EXPECT_LT(info.time, 1000) << line;
    }
  }
  EXPECT_EQ(Quit(engine), 0);
}

}  // namespace
}  // namespace quendle::test
