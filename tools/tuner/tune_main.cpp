// quendle_tune: makes the tuner's data set from games and fits --strict's
// weights to it (CONTRIBUTING.md, "Tuning the --strict evaluation").
//
//   quendle_tune extract [--skip PLIES] GAMES.pgn... > positions.txt
//   quendle_tune fit [--iterations N] [--rate R] [--regularization L] [--no-tempo] [--seed S]
//                    positions.txt > strict_weights.h
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "games.h"
#include "movegen/attack_tables.h"
#include "texel.h"

namespace quendle {

namespace {

// StrictWeights' unit: the fit starts from the default protocol's weights in it.
inline constexpr std::int32_t FitUnit = 16;

// Returns 2 so that callers can pass it straight on as the exit status; 1 is kept for input that
// cannot be used.
int Usage() {
  std::fprintf(stderr,
               "usage: quendle_tune extract [--skip PLIES] GAMES.pgn... > positions.txt\n"
               "       quendle_tune fit [--iterations N] [--rate R] [--regularization L] "
               "[--no-tempo] [--seed S]\n"
               "                        positions.txt > strict_weights.h\n");
  return 2;
}

// Gathers the games of all the files into one list, in the order given, and extracts them in a
// single call. The last --skip therefore applies to every file, wherever it stands, and an
// unreadable file ends the run before any position is written.
int Extract(int argc, char** argv) {
  int skip = 0;
  std::vector<GameRecord> games;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--skip" && i + 1 < argc) {
      skip = std::atoi(argv[++i]);
      continue;
    }
    std::ifstream in(arg);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", arg.c_str());
      return 1;
    }
    const std::vector<GameRecord> read = ReadGames(in);
    games.insert(games.end(), read.begin(), read.end());
  }
  const ExtractCounts counts = ExtractQuietPositions(games, skip, std::cout);
  // The counts go to stderr because stdout carries the data set.
  std::fprintf(stderr,
               "%ld games, %ld positions, %ld quiet positions kept\n",
               counts.games,
               counts.positions,
               counts.kept);
  return 0;
}

// `lines` counts every line read, including those that yield no position, so the caller can report
// both numbers. A file that cannot be opened gives zero lines and an empty vector, which Fit
// reports as having no positions.
std::vector<TunePosition> ReadPositions(const char* path, long* lines) {
  std::ifstream in(path);
  std::vector<TunePosition> positions;
  std::string line;
  *lines = 0;
  while (std::getline(in, line)) {
    ++*lines;
    Board board;
    double result = 0;
    int game = 0;
    TunePosition position;
    // The order matters: ReadDataLine fills the board, result and game number that
    // MakeTunePosition then takes.
    if (ReadDataLine(line, &board, &result, &game) &&
        MakeTunePosition(board, result, game, &position)) {
      positions.push_back(position);
    }
  }
  return positions;
}

// The positions of one game in ten, drawn by the seed, are held out of the
// fit: positions of one game share its result, so holding out positions
// alone would measure how well the fit remembers the games.
void SplitHeldOut(const std::vector<TunePosition>& all, unsigned seed,
                  std::vector<TunePosition>* fit, std::vector<TunePosition>* heldOut) {
  int games = 0;
  // The highest game number plus one, so gaps count as games too: numbers 0, 3 and 7 give 8. With
  // no positions it stays 0 and the loops below do nothing.
  for (const TunePosition& position : all) games = std::max(games, position.game + 1);
  std::vector<int> order(static_cast<std::size_t>(games));
  for (int i = 0; i < games; ++i) order[static_cast<std::size_t>(i)] = i;
  std::mt19937 random(seed);
  // A Fisher-Yates shuffle from the end. It uses the generator's raw output, which the C++
  // standard fixes for a given seed, so the same seed and data give the same split with any
  // standard library.
  for (std::size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[random() % i]);
  std::vector<bool> held(order.size(), false);
  // Takes entries 0, 10, 20 and so on of the shuffled order: 25 games give three held out. Entry 0
  // is always among them, so a data set with only game 0 leaves nothing to fit.
  for (std::size_t i = 0; i < order.size(); i += 10)
    held[static_cast<std::size_t>(order[i])] = true;
  for (const TunePosition& position : all) {
    (held[static_cast<std::size_t>(position.game)] ? heldOut : fit)->push_back(position);
  }
}

int Fit(int argc, char** argv) {
  FitSettings settings;
  unsigned seed = 33;
  const char* path = nullptr;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--iterations" && i + 1 < argc) {
      settings.iterations = std::atoi(argv[++i]);
    } else if (arg == "--rate" && i + 1 < argc) {
      settings.rate = std::atof(argv[++i]);
    } else if (arg == "--regularization" && i + 1 < argc) {
      settings.regularization = std::atof(argv[++i]);
    } else if (arg == "--no-tempo") {
      settings.fitsTempo = false;
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::atol(argv[++i]));
    } else {
      // Anything not matched above is taken as the path, and the last one given wins.
      path = argv[i];
    }
  }
  if (path == nullptr) return Usage();
  long lines = 0;
  std::vector<TunePosition> all = ReadPositions(path, &lines);
  std::vector<TunePosition> fit, heldOut;
  SplitHeldOut(all, seed, &fit, &heldOut);
  if (fit.empty()) {
    std::fprintf(stderr, "no positions in %s\n", path);
    return 1;
  }
  // The start is scaled to FitUnit, so a weight of 30 becomes 480; each call below must get the
  // same unit with it.
  WeightVector start = ToVector(SpecifiedWeights);
  for (double& weight : start) weight *= FitUnit;
  // Fitted once, on the starting weights and without the held-out games, then kept for all the
  // losses below. A new k after the fit would make the figures before and after incomparable.
  const double k = FitScalingConstant(start, FitUnit, fit);
  const double fitBefore = MeanLoss(start, FitUnit, fit, k);
  const double heldBefore = MeanLoss(start, FitUnit, heldOut, k);
  const FitResult result = FitWeights(start, FitUnit, fit, heldOut, k, settings);
  // The losses after the fit are measured on the rounded weights, since those are the ones
  // printed.
  const WeightSet fitted = ToWeightSet(result.weights, FitUnit);
  const WeightVector rounded = ToVector(fitted);
  const double fitAfter = MeanLoss(rounded, FitUnit, fit, k);
  const double heldAfter = MeanLoss(rounded, FitUnit, heldOut, k);
  // Each line break in the format is followed by a comment marker, so the figures stay a comment
  // in the generated header.
  char figures[512];
  std::snprintf(figures,
                sizeof figures,
                "%zu positions (%zu of the held-out games), k %.3f, rate %.2f,\n"
                "// regularization %g,%s seed %u, %d of %d iterations (the held-out games' best);\n"
                "// mean squared error %.5f -> %.5f fitted, %.5f -> %.5f held out",
                fit.size(),
                heldOut.size(),
                k,
                settings.rate,
                settings.regularization,
                settings.fitsTempo ? "" : " tempo not fitted,",
                seed,
                result.iterations,
                settings.iterations,
                fitBefore,
                fitAfter,
                heldBefore,
                heldAfter);
  std::fprintf(stderr, "%ld lines read; %s\n", lines, figures);
  std::cout << WeightSetAsCode(fitted, figures);
  return 0;
}

}  // namespace

}  // namespace quendle

int main(int argc, char** argv) {
  quendle::InitAttackTables();
  if (argc < 2) return quendle::Usage();
  const std::string command = argv[1];
  // Drops the program's name and the command, so the handlers' loops start at the first option.
  if (command == "extract") return quendle::Extract(argc - 2, argv + 2);
  if (command == "fit") return quendle::Fit(argc - 2, argv + 2);
  return quendle::Usage();
}
