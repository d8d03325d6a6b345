// The fit of --strict's weights to game results: the Texel method. Each
// position's evaluation is linear in the weights (every row's term, less
// the other colour's, in the position's phase, and the tempo), so a
// position is kept as those differences and the factor the endgame
// knowledge applies; the fit lowers the mean squared error between the
// games' results and a logistic of the evaluation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "eval/weight_set.h"

namespace quendle {

// Weights in one vector: phase * TermCount + row, then the three tempos.
inline constexpr std::size_t TempoIndex = GamePhaseCount * TermCount;
inline constexpr std::size_t WeightCount = TempoIndex + GamePhaseCount;
using WeightVector = std::vector<double>;

WeightVector ToVector(const WeightSet& set);
// Each weight rounded to the nearest whole unit.
WeightSet ToWeightSet(const WeightVector& weights, std::int32_t unit);

struct TunePosition {
  int phase;
  float terms[TermCount];  // White's term less Black's, 0 where the phase scores none
  float tempo;             // +1 with White to move, -1 with Black
  // The endgame knowledge's factors (with the fifty-move damping), for a
  // score in White's favour and in Black's.
  float whiteScale;
  float blackScale;
  float result;  // for White: 1, 0.5 or 0
  int game;      // the game's number in the data set
};

// False for a Board the evaluation never scores as the tuner needs it (a
// dead draw, which is always 0) or the generator cannot handle.
bool MakeTunePosition(const Board& board, double whiteResult, int game, TunePosition* position);

// White's evaluation in centipawns, as EvaluateStrict computes it but for
// the rounding.
double PredictedScore(const WeightVector& weights, std::int32_t unit, const TunePosition& position);

// The mean squared error of the results against 1 / (1 + 10^(-k s / 400)).
double MeanLoss(const WeightVector& weights, std::int32_t unit,
                const std::vector<TunePosition>& positions, double k);

// The k that fits the results best with these weights.
double FitScalingConstant(const WeightVector& weights, std::int32_t unit,
                          const std::vector<TunePosition>& positions);

struct FitSettings {
  int iterations = 2000;
  double rate = 1.0;  // Adam's step, in units of a weight
  // Each weight's squared change, relative to its start (or to one unit;
  // the tempo's to 20 centipawns), times this is added to the loss: a small
  // data set moves the weights only where the results ask for it.
  double regularization = 1e-5;
  // Every this many iterations the loss of the held-out games is looked
  // at; the weights where it was lowest are the fit's.
  int checkEvery = 25;
  // False keeps the tempo where it starts.
  bool fitsTempo = true;
};

struct FitResult {
  WeightVector weights;
  int iterations;  // those of the weights kept
};

// Lowers MeanLoss (with the regularization) by full-batch gradient descent
// with Adam from `start`, stopping where the held-out loss was lowest.
FitResult FitWeights(const WeightVector& start, std::int32_t unit,
                     const std::vector<TunePosition>& positions,
                     const std::vector<TunePosition>& heldOut, double k,
                     const FitSettings& settings);

// The text of src/eval/strict_weights.h for a weight set, with a comment
// line of the fit's figures; ReadWeightSet reads such a text back.
std::string WeightSetAsCode(const WeightSet& set, std::string_view figures);
bool ReadWeightSet(std::string_view code, WeightSet* set);

// The FEN of a Board of standard chess.
std::string BoardToFen(const Board& board, int fullMove = 1);

}  // namespace quendle
