// The tuner of --strict's weights (tools/tuner): games read from PGN, quiet
// positions kept, the fit lowering its loss on a small data set, and the
// fitted weights written as the code the engine compiles and read back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "board/fen.h"
#include "eval/evaluate.h"
#include "eval/strict_weights.h"
#include "movegen/attack_tables.h"
#include "tuner/games.h"
#include "tuner/texel.h"

namespace quendle::test {
namespace {

// The static local runs the initialiser on the first call only, so every test that needs the
// tables can call this and still work alone or in any order. The cast to void keeps the otherwise
// unread variable from raising a warning.
void EnsureTables() {
  static const bool built = [] {
    InitAttackTables();
    return true;
  }();
  (void)built;
}

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// that.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lines that do not parse, or whose board MakeTunePosition turns down, are dropped without a word,
// and a missing file gives an empty vector. The caller therefore asserts a minimum size.
std::vector<TunePosition> FixturePositions() {
  EnsureTables();
  std::ifstream in(std::string(QUENDLE_TEST_DATA) + "/tuner-positions.txt");
  std::vector<TunePosition> positions;
  std::string line;
  while (std::getline(in, line)) {
    Board board;
    double result = 0;
    int game = 0;
    TunePosition position;
    // The order matters: the board, result and game handed to MakeTunePosition are filled in by
    // ReadDataLine.
    if (ReadDataLine(line, &board, &result, &game) &&
        MakeTunePosition(board, result, game, &position)) {
      positions.push_back(position);
    }
  }
  return positions;
}

TEST(TunerGames, PgnGamesAreReadWithTheirStartAndResult) {
  std::ifstream in(std::string(QUENDLE_TEST_DATA) + "/tuner-games.pgn");
  const std::vector<GameRecord> games = ReadGames(in);
  ASSERT_EQ(games.size(), 2u);
  EXPECT_EQ(games[0].whiteResult, 0.0);
  EXPECT_EQ(games[1].whiteResult, 0.5);
  EXPECT_EQ(games[0].startFen, "rnbq1rk1/ppppppbp/5np1/8/3P4/2N2N1P/PPP1PPP1/R1BQKB1R w KQ - 0 1");
  // Every ply of the move text, and no comment, number or result.
  EXPECT_EQ(games[0].moves.size(), 62u);
  EXPECT_EQ(games[1].moves.size(), 51u);
}

TEST(TunerGames, QuietPositionsAreKeptWithTheirGameAndResult) {
  EnsureTables();
  std::ifstream in(std::string(QUENDLE_TEST_DATA) + "/tuner-games.pgn");
  const std::vector<GameRecord> games = ReadGames(in);
  std::ostringstream out;
  const ExtractCounts counts = ExtractQuietPositions(games, 4, out);
  EXPECT_EQ(counts.games, 2);
  EXPECT_EQ(counts.positions, 62 + 51);
  EXPECT_GT(counts.kept, 20);
  // Of 62 + 51 = 113 positions at most 106 may be kept, so the filter has to drop at least seven.
  EXPECT_LT(counts.kept, counts.positions - 2 * 3);
  std::istringstream lines(out.str());
  std::string line;
  long read = 0;
  while (std::getline(lines, line)) {
    Board board;
    double result = -1;
    int game = -1;
    ASSERT_TRUE(ReadDataLine(line, &board, &result, &game)) << line;
    // The game number on the line picks the result: game 0 was read as 0.0 for White, game 1 as
    // 0.5. The starting value of -1 matches neither, so a result left unset fails here.
    EXPECT_EQ(result, game == 0 ? 0.0 : 0.5) << line;
    EXPECT_TRUE(IsQuietPosition(board)) << line;
    ++read;
  }
  EXPECT_EQ(read, counts.kept);
}

TEST(TunerGames, IsQuietPositionLooksPastTheStaticScore) {
  EnsureTables();
  EXPECT_TRUE(IsQuietPosition(StartPosition));
  // A queen en prise is not quiet; neither is a side in check.
  EXPECT_FALSE(IsQuietPosition(ParseFen("4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1")));
  // The rook on e2 gives check, even though the king can simply take it.
  EXPECT_FALSE(IsQuietPosition(ParseFen("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1")));
}

TEST(TunerData, BadLinesAreRefused) {
  Board board;
  double result = 0;
  int game = 0;
  // In turn: an empty line, no separators, a board without kings with a result of 2, a missing
  // game number, and a short FEN with a game that is not a number.
  for (const char* line : {"",
                           "no fields",
                           "8/8/8/8/8/8/8/8 w - - 0 1;2;0",
                           "4k3/8/8/8/8/8/8/4K3 w - - 0 1;0.5",
                           "4k3/8/8/8/8/8/8/4K3 w - -;1;x"}) {
    EXPECT_FALSE(ReadDataLine(line, &board, &result, &game)) << line;
  }
  EXPECT_TRUE(ReadDataLine("4k3/8/8/8/8/8/8/4K3 w - - 0 1;0.5;7", &board, &result, &game));
  EXPECT_EQ(game, 7);
}

TEST(TunerFit, PredictionsAreTheStrictEvaluation) {
  // The tuner's linear model is the engine's evaluation, but for rounding.
  EnsureTables();
  const WeightVector weights = ToVector(StrictWeights);
  std::ifstream in(std::string(QUENDLE_TEST_DATA) + "/tuner-positions.txt");
  std::string line;
  int compared = 0;
  while (std::getline(in, line) && compared < 200) {
    Board board;
    double result = 0;
    int game = 0;
    TunePosition position;
    ASSERT_TRUE(ReadDataLine(line, &board, &result, &game));
    // A line that does not parse ends the test, while a board the tuner does not use is skipped
    // and not counted.
    if (!MakeTunePosition(board, result, game, &position)) continue;
    // The engine's score is from the side to move, so it is negated when Black moves to match the
    // prediction, which is from White's side.
    const std::int32_t engine = board.whiteToMove ? EvaluateStrict(board) : -EvaluateStrict(board);
    EXPECT_NEAR(PredictedScore(weights, StrictWeights.unit, position), engine, 2.0) << line;
    ++compared;
  }
  // Without this, a missing or short data file would pass after few comparisons or none.
  EXPECT_EQ(compared, 200);
}

TEST(TunerFit, TheLossFallsOnAFixtureDataSet) {
  const std::vector<TunePosition> positions = FixturePositions();
  ASSERT_GT(positions.size(), 300u);
  WeightVector start = ToVector(SpecifiedWeights);
  // Brings the weights to the unit passed to every call below: with a unit of 16, a weight of 5
  // would start as 80.
  for (double& weight : start) weight *= StrictWeights.unit;
  const double k = FitScalingConstant(start, StrictWeights.unit, positions);
  EXPECT_GT(k, 0.1);
  EXPECT_LT(k, 4.0);
  // The scaling constant fitted is the best one for these weights.
  const double before = MeanLoss(start, StrictWeights.unit, positions, k);
  EXPECT_LE(before, MeanLoss(start, StrictWeights.unit, positions, k * 1.2));
  EXPECT_LE(before, MeanLoss(start, StrictWeights.unit, positions, k / 1.2));
  FitSettings settings;
  settings.iterations = 200;
  // The empty list means no held-out games, so nothing ends the fit early and all 200 iterations
  // are expected.
  const FitResult fit = FitWeights(start, StrictWeights.unit, positions, {}, k, settings);
  EXPECT_EQ(fit.iterations, 200);
  const double after = MeanLoss(fit.weights, StrictWeights.unit, positions, k);
  // The loss has to fall by more than one percent: from 0.1000 it must end below 0.0990. The
  // scaling constant stays the same, so the gain comes from the weights alone.
  EXPECT_LT(after, before * 0.99);
  // Held-out games that only get worse keep the start.
  const FitResult stopped =
      FitWeights(start, StrictWeights.unit, positions, {positions[0]}, k, settings);
  // When no iteration was kept, the weights must be the very doubles passed in, hence the exact
  // comparison.
  if (stopped.iterations == 0) {
    EXPECT_EQ(stopped.weights, start);
  }
}

TEST(TunerCode, WeightsRoundTripThroughTheirCode) {
  WeightSet set = StrictWeights;
  // The changed values cover a minus sign, a longer number, the first and last column of a row,
  // and the tempo.
  set.rows[0][0] = -123;
  set.rows[2][TermCount - 1] = 4567;
  set.tempo[1] = -9;
  WeightSet read{};
  ASSERT_TRUE(ReadWeightSet(WeightSetAsCode(set, "a test"), &read));
  EXPECT_EQ(read.unit, set.unit);
  for (int phase = 0; phase < GamePhaseCount; ++phase) {
    for (std::size_t row = 0; row < TermCount; ++row) {
      EXPECT_EQ(read.rows[phase][row], set.rows[phase][row]) << phase << " " << row;
    }
    EXPECT_EQ(read.tempo[phase], set.tempo[phase]);
  }
  // A set with only two numbers in its row is refused, not filled up with zeros.
  EXPECT_FALSE(ReadWeightSet("inline constexpr WeightSet StrictWeights = {16, {1, 2}};", &read));
  // Rounding to whole units and back gives the set again.
  const WeightSet again = ToWeightSet(ToVector(set), set.unit);
  // Comparing the written code checks every weight at once.
  EXPECT_EQ(WeightSetAsCode(again, "x"), WeightSetAsCode(set, "x"));
}

TEST(TunerCode, TheCommittedWeightsAreTheTunersOwnText) {
  // src/eval/strict_weights.h is exactly what the tuner writes for the
  // weights the engine compiles, figures and all.
  const std::string file =
      ReadFile(std::string(QUENDLE_TEST_DATA) + "/../../src/eval/strict_weights.h");
  ASSERT_FALSE(file.empty());
  const std::string marker = "// The fit: ";
  const std::size_t from = file.find(marker);
  const std::size_t to = file.find("\ninline constexpr WeightSet StrictWeights");
  // Both searches must succeed before the cut: npos plus the marker's length wraps round to a
  // small offset, and the wrong text would be taken.
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // The figures run from just after the marker to the line end before the definition. With the
  // 12-character marker at 100 and the definition's line break at 150, that is 38 characters from
  // 112.
  const std::string figures = file.substr(from + marker.size(), to - from - marker.size());
  EXPECT_EQ(WeightSetAsCode(StrictWeights, figures), file);
}

TEST(TunerCode, BoardsAreWrittenAsTheirFen) {
  EnsureTables();
  // The boards cover full, partial and no castling rights, an en passant square, Black to move,
  // and a halfmove clock above zero.
  for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                          "r3k2r/8/8/3pP3/8/8/8/R3K2R w Kq d6 0 1",
                          "8/8/4k3/8/8/3BK3/8/8 b - - 37 1"}) {
    EXPECT_EQ(BoardToFen(ParseFen(fen)), fen);
  }
}

}  // namespace
}  // namespace quendle::test
