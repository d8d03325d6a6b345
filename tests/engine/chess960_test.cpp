// The UCI_Chess960 option over real pipes: castling fields read as Shredder-
// FEN and X-FEN, castling moves written and read as the king taking its own
// rook, and standard chess as it was with the option off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quendle::test {
namespace {

const std::vector<std::string> Strict = {"--strict"};
const std::string Chess960On = "setoption name UCI_Chess960 value true\n";

// Black's king on d8 is shut in by its own rooks and pawns: the long castling
// b1a1 (king to c1, rook to d1) mates.
const std::string MateByCastling = "position fen 2rkr3/2p1p3/8/8/8/8/8/RK6 w A - 0 1";

// The last line of the output that starts with the word.
std::string LastLineStarting(const std::string& out, const std::string& word) {
  std::string found;
  std::size_t start = 0;
  while (start < out.size()) {
    const std::size_t end = out.find('\n', start);
    const std::string line = out.substr(start, end == std::string::npos ? end : end - start);
    if (line.rfind(word, 0) == 0) found = line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return found;
}

TEST(Chess960Option, ListsTheCastlingAsTheKingTakingItsRook) {
  const EngineRun run = RunEngine(Chess960On + MateByCastling + "\nmovlist\nquit\n", Strict);
  EXPECT_EQ(run.out, "a1a2\na1a3\na1a4\na1a5\na1a6\na1a7\na1a8\nb1c1\nb1a2\nb1b2\nb1c2\nb1a1\n");
}

TEST(Chess960Option, PerftPrintsTheCastlingMove) {
  const EngineRun run =
      RunEngine(Chess960On + "position fen 4k3/8/8/8/8/8/8/R1K4R w HA - 0 1\nperft 2\n", Strict);
  EXPECT_NE(run.out.find("c1h1: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("c1a1: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("2=111\n"), std::string::npos) << run.out;
}

TEST(Chess960Option, SearchFindsTheMateByCastlingAndWritesItAsPlayed) {
  const EngineRun run = RunEngine(Chess960On + MateByCastling + "\ngo depth 3\nquit\n", Strict);
  const std::string info = LastLineStarting(run.out, "info depth 3");
  EXPECT_NE(info.find("score mate 1"), std::string::npos) << run.out;
  EXPECT_NE(info.find(" pv b1a1"), std::string::npos) << run.out;
  EXPECT_EQ(LastLineStarting(run.out, "bestmove"), "bestmove b1a1");
}

TEST(Chess960Option, PositionMovesTakeTheKingTakingItsRook) {
  const EngineRun played = RunEngine(Chess960On + MateByCastling +
                                         " moves b1a1\nboardkey\n"
                                         "position startpos moves e2e4 e7e5 g1f3 b8c6 f1c4 g8f6 "
                                         "e1h1 f8c5 c2c3 e8h8\nboardkey\n",
                                     Strict);
  const EngineRun direct = RunEngine(
      "position fen 2rkr3/2p1p3/8/8/8/8/8/2KR4 b - - 1 1\nboardkey\n"
      "position fen r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/2P2N2/PP1P1PPP/RNBQ1RK1 w - - 2 6\n"
      "boardkey\n",
      Strict);
  EXPECT_EQ(played.out, direct.out);
}

TEST(Chess960Option, StandardCastlingTextIsRefused) {
  const EngineRun run = RunEngine(
      Chess960On + "position startpos moves g1f3 g8f6 g2g3 g7g6 f1g2 f8g7 e1g1\nquit\n", Strict);
  EXPECT_EQ(run.out, "info string move e1g1 refused: not a legal move here\n");
}

// The board is the one the GUI sent, without the rights no rook gives: its
// moves are played and its search answers with one of its legal moves.
TEST(Chess960Option, FenWhoseCastlingFieldNamesNoRookIsTakenWithoutThoseRights) {
  const std::string before = "position startpos moves e2e4\n";
  const std::string dropped =
      "info string fen castling field names no rook: those rights dropped\n";
  const EngineRun run = RunEngine(
      Chess960On + before + "position fen 4k3/8/8/8/8/8/8/4K2R w A - 0 1 moves e1e2\nboardkey\n",
      Strict);
  const EngineRun plain = RunEngine(
      Chess960On + "position fen 4k3/8/8/8/8/8/8/4K2R w - - 0 1 moves e1e2\nboardkey\n", Strict);
  EXPECT_EQ(run.out, dropped + plain.out);

  const std::string sent = "position fen 4k3/8/8/8/8/8/8/4K2R w Kkq - 0 1\n";
  const EngineRun search =
      RunEngine(Chess960On + before + sent + "movlist\ngo depth 4\nquit\n", Strict);
  ASSERT_EQ(search.out.rfind(dropped, 0), 0u) << search.out;
  const std::string best = LastLineStarting(search.out, "bestmove");
  ASSERT_GE(best.size(), 13u) << search.out;
  std::string listed = "\n";
  listed.append(best, 9, 4).push_back('\n');
  EXPECT_NE(search.out.find(listed), std::string::npos) << search.out;
  // Only White's short right has its rook: h1 castles with the king.
  EXPECT_NE(search.out.find("\ne1h1\n"), std::string::npos) << search.out;
}

TEST(Chess960Option, OffReadsTheStandardFieldAndCastlesAsBefore) {
  // "A" is not a standard castling letter: no right, no castling.
  const EngineRun off = RunEngine(MateByCastling + "\nmovlist\nquit\n", Strict);
  EXPECT_EQ(off.out.find("b1a1"), std::string::npos) << off.out;
  const EngineRun standard = RunEngine(
      "position fen 4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1\nmovlist\n"
      "setoption name UCI_Chess960 value false\nposition fen 4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1\n"
      "movlist\n",
      Strict);
  const std::string half = standard.out.substr(0, standard.out.size() / 2);
  EXPECT_EQ(standard.out, half + half);
  EXPECT_NE(half.find("e1g1\ne1c1\n"), std::string::npos) << half;
}

TEST(Chess960Option, TheDefaultProtocolHasNoSuchOption) {
  const EngineRun run = RunEngine(Chess960On + MateByCastling + "\nmovlist\nquit\n");
  EXPECT_EQ(run.out.find("b1a1"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace quendle::test
