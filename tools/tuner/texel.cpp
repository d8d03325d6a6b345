/*
 * Fits evaluation weights to game results by gradient descent on the squared error between a
 * game's result and the predicted one. MakeTunePosition reduces a Board to term differences and
 * factors, so the loss needs no board afterwards. ToVector lays a WeightSet out as doubles, a row
 * for each phase and the tempos from TempoIndex on; FitWeights moves them with k held fixed, and
 * ToWeightSet rounds them back. WeightSetAsCode and ReadWeightSet carry the weights to and from
 * C++ source, and must agree on its form.
 */
#include "texel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "board/material.h"
#include "eval/endgame_scale.h"
#include "eval/eval_terms.h"
#include "movegen/movegen.h"

namespace quendle {

namespace {

// The tempo starts at 0, so its change is measured against what a tempo
// is worth elsewhere, about this many centipawns, not against its start.
constexpr double TempoScale = 20;

// The expected result for White, between 0 and 1: a score of 0 gives 0.5, and with k = 1 a score
// of 400 gives 1 / 1.1, about 0.91.
double Sigmoid(double score, double k) { return 1.0 / (1.0 + std::pow(10.0, -k * score / 400.0)); }

// 1 at a counter of 0 and falling linearly from there; the cap keeps counters above 100 from
// lowering it further.
double FiftyFactor(const Board& board) {
  const double counter = std::min<int>(board.fiftyMoveCounter, 100);
  return (FiftyScaleSpan - counter) / FiftyScaleSpan;
}

// The sum before the unit and the factors.
double RawSum(const WeightVector& weights, const TunePosition& position) {
  const double* row = &weights[static_cast<std::size_t>(position.phase) * TermCount];
  double sum = weights[TempoIndex + static_cast<std::size_t>(position.phase)] * position.tempo;
  for (std::size_t i = 0; i < TermCount; ++i) sum += row[i] * position.terms[i];
  return sum;
}

// The side the sum favours supplies the factor. FitWeights has to choose it the same way as
// PredictedScore, or its gradient would belong to another function.
double FactorFor(const TunePosition& position, double raw) {
  return raw >= 0 ? position.whiteScale : position.blackScale;
}

}  // namespace

WeightVector ToVector(const WeightSet& set) {
  WeightVector weights(WeightCount);
  for (int phase = 0; phase < GamePhaseCount; ++phase) {
    for (std::size_t row = 0; row < TermCount; ++row) {
      weights[static_cast<std::size_t>(phase) * TermCount + row] = set.rows[phase][row];
    }
    weights[TempoIndex + static_cast<std::size_t>(phase)] = set.tempo[phase];
  }
  return weights;
}

// Rounds to the nearest integer, halves away from zero: 12.5 becomes 13 and -12.5 becomes -13. The
// loss of the rounded set can therefore differ slightly from that of the vector.
WeightSet ToWeightSet(const WeightVector& weights, std::int32_t unit) {
  WeightSet set{unit, {}, {}};
  for (int phase = 0; phase < GamePhaseCount; ++phase) {
    for (std::size_t row = 0; row < TermCount; ++row) {
      set.rows[phase][row] = static_cast<std::int32_t>(
          std::lround(weights[static_cast<std::size_t>(phase) * TermCount + row]));
    }
    set.tempo[phase] = static_cast<std::int32_t>(
        std::lround(weights[TempoIndex + static_cast<std::size_t>(phase)]));
  }
  return set;
}

bool MakeTunePosition(const Board& board, double whiteResult, int game, TunePosition* position) {
  // Decided before anything is written, so the position is left untouched on false.
  if (UnsupportedBoardReason(board) != nullptr || IsDeadDraw(board)) return false;
  EvalTerms white;
  EvalTerms black;
  EvaluateTerms(board, &white, &black);
  // The phase comes from both sides' material together, so one row of weights applies to White's
  // and Black's terms alike.
  position->phase = GamePhaseOf(Material(board, White) + Material(board, Black));
  for (std::size_t row = 0; row < TermCount; ++row) {
    // One weight serves both colours: a term of 3 for White and 1 for Black is stored as 2.
    position->terms[row] = static_cast<float>(white[row] - black[row]);
  }
  position->tempo = board.whiteToMove ? 1.0f : -1.0f;
  const double fifty = FiftyFactor(board);
  // Both factors are kept because the sign of the sum, which picks one, can change as the weights
  // move.
  position->whiteScale = static_cast<float>(EndgameScale(board, White) * fifty / ScaleNormal);
  position->blackScale = static_cast<float>(EndgameScale(board, Black) * fifty / ScaleNormal);
  position->result = static_cast<float>(whiteResult);
  position->game = game;
  return true;
}

double PredictedScore(const WeightVector& weights, std::int32_t unit,
                      const TunePosition& position) {
  // Weights are held unit times larger than the score they give: with a unit of 100, a sum of 5000
  // is a raw score of 50.
  const double raw = RawSum(weights, position) / unit;
  return raw * FactorFor(position, raw);
}

double MeanLoss(const WeightVector& weights, std::int32_t unit,
                const std::vector<TunePosition>& positions, double k) {
  if (positions.empty()) return 0;
  double total = 0;
  for (const TunePosition& position : positions) {
    const double error = position.result - Sigmoid(PredictedScore(weights, unit, position), k);
    total += error * error;
  }
  return total / static_cast<double>(positions.size());
}

double FitScalingConstant(const WeightVector& weights, std::int32_t unit,
                          const std::vector<TunePosition>& positions) {
  // The loss is smooth in k with one minimum: a golden-section search.
  double low = 0.05, high = 5.0;
  // About 0.618: the first probes lie near 1.94 and 3.11. Each step keeps that share of the
  // interval, so 60 steps narrow it to far below any useful precision.
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  for (int step = 0; step < 60; ++step) {
    const double a = high - ratio * (high - low);
    const double b = low + ratio * (high - low);
    // Both probes are computed afresh, so a step costs two passes over the positions. With no
    // positions the losses tie at 0 and the result drifts to the upper bound.
    if (MeanLoss(weights, unit, positions, a) < MeanLoss(weights, unit, positions, b)) {
      high = b;
    } else {
      low = a;
    }
  }
  return (low + high) / 2;
}

FitResult FitWeights(const WeightVector& start, std::int32_t unit,
                     const std::vector<TunePosition>& positions,
                     const std::vector<TunePosition>& heldOut, double k,
                     const FitSettings& settings) {
  constexpr double Beta1 = 0.9, Beta2 = 0.999, Epsilon = 1e-8;
  WeightVector weights = start;
  WeightVector first(WeightCount, 0.0), second(WeightCount, 0.0), gradient(WeightCount);
  // The start counts as iteration 0: with held-out positions it is returned unless a later check
  // has a lower loss.
  FitResult best{weights, 0};
  double bestHeldOut = heldOut.empty() ? 0 : MeanLoss(weights, unit, heldOut, k);
  // The constant part of the sigmoid's derivative, which is slope * p * (1 - p) at a prediction p.
  const double slope = k * std::log(10.0) / 400.0;
  const double count = static_cast<double>(positions.size());
  for (int iteration = 1; iteration <= settings.iterations; ++iteration) {
    // The gradient is summed over all positions before a weight moves, so their order matters only
    // for rounding.
    std::fill(gradient.begin(), gradient.end(), 0.0);
    for (const TunePosition& position : positions) {
      const double raw = RawSum(weights, position) / unit;
      const double factor = FactorFor(position, raw);
      const double predicted = Sigmoid(raw * factor, k);
      // d(error^2)/d(score), then d(score)/d(weight) = term * factor / unit.
      const double common = -2.0 * (position.result - predicted) * predicted * (1 - predicted) *
                            slope * factor / unit;
      double* row = &gradient[static_cast<std::size_t>(position.phase) * TermCount];
      for (std::size_t i = 0; i < TermCount; ++i) row[i] += common * position.terms[i];
      gradient[TempoIndex + static_cast<std::size_t>(position.phase)] += common * position.tempo;
    }
    // The tempos lie at the end of the vector, so stopping at TempoIndex leaves them at their
    // start values.
    const std::size_t fitted = settings.fitsTempo ? WeightCount : TempoIndex;
    for (std::size_t i = 0; i < fitted; ++i) {
      // The pull towards the start is relative to the weight's size, with the unit as a floor: for
      // a unit of 100, a start of 300 gives 300 and a start of 0 gives 100, never a division by
      // zero.
      const double scale = i >= TempoIndex
                               ? TempoScale * unit
                               : std::max(std::abs(start[i]), static_cast<double>(unit));
      // The penalty is added after averaging, so its strength against the error does not depend on
      // the number of positions.
      const double g = (count > 0 ? gradient[i] / count : 0.0) +
                       2 * settings.regularization * (weights[i] - start[i]) / (scale * scale);
      first[i] = Beta1 * first[i] + (1 - Beta1) * g;
      second[i] = Beta2 * second[i] + (1 - Beta2) * g * g;
      // Adam's bias correction for averages that begin at 0. In iteration 1, first is 0.1 * g and
      // becomes g again, so the first step is close to the rate in size whatever the gradient.
      // Iterations count from 1 because 0 would make the divisor 0.
      const double firstHat = first[i] / (1 - std::pow(Beta1, iteration));
      const double secondHat = second[i] / (1 - std::pow(Beta2, iteration));
      weights[i] -= settings.rate * firstHat / (std::sqrt(secondHat) + Epsilon);
    }
    // checkEvery must not be 0, even without held-out positions. The last iteration is checked in
    // any case.
    const bool check = iteration % settings.checkEvery == 0 || iteration == settings.iterations;
    if (heldOut.empty()) {
      best = {weights, iteration};
    } else if (check) {
      const double loss = MeanLoss(weights, unit, heldOut, k);
      // Compares the plain loss without the penalty; a tie keeps the earlier weights.
      if (loss < bestHeldOut) {
        bestHeldOut = loss;
        best = {weights, iteration};
      }
    }
  }
  return best;
}

namespace {

constexpr std::string_view CodeHead =
    "// The weights --strict evaluates with. Written by quendle_tune (tools/tuner),\n"
    "// which fitted them to the engine's own games; CONTRIBUTING.md has the\n"
    "// commands and the figures of the fit. Refit rather than edit by hand.\n"
    "#pragma once\n"
    "\n"
    "#include \"eval/weight_set.h\"\n"
    "\n"
    "namespace quendle {\n"
    "\n"
    "// clang-format off\n";

constexpr std::string_view CodeTail =
    "// clang-format on\n"
    "\n"
    "}  // namespace quendle\n";

void AppendList(std::string& text, const std::int32_t* values, std::size_t count) {
  text += '{';
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(values[i]);
  }
  text += '}';
}

}  // namespace

std::string WeightSetAsCode(const WeightSet& set, std::string_view figures) {
  std::string text(CodeHead);
  text += "// The fit: ";
  // The figures land in a line comment, so they must not contain a line break. Their digits stand
  // before the name and are not read back as weights.
  text += figures;
  text += "\ninline constexpr WeightSet StrictWeights = {\n  ";
  text += std::to_string(set.unit);
  text += ",\n  {\n";
  for (int phase = 0; phase < GamePhaseCount; ++phase) {
    text += "    ";
    AppendList(text, set.rows[phase], TermCount);
    text += ",\n";
  }
  text += "  },\n  ";
  AppendList(text, set.tempo, GamePhaseCount);
  text += ",\n};\n";
  text += CodeTail;
  return text;
}

bool ReadWeightSet(std::string_view code, WeightSet* set) {
  const std::size_t start = code.find("StrictWeights = {");
  if (start == std::string_view::npos) return false;
  // The numbers after the name, in order: the unit, the rows, the tempos.
  std::vector<long> numbers;
  // 17 is the length of the text searched for, so the scan begins just after the opening brace.
  std::size_t at = start + 17;
  // Inner lists close with "}" or "},", so the first "};" is the end of the set.
  while (at < code.size() && code.substr(at, 2) != "};") {
    const char c = code[at];
    if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = at + 1;
      while (end < code.size() && code[end] >= '0' && code[end] <= '9') ++end;
      numbers.push_back(std::stol(std::string(code.substr(at, end - at))));
      at = end;
    } else {
      ++at;
    }
  }
  // A set written for another number of terms or phases fails here, before anything in set is
  // changed.
  if (numbers.size() != 1 + WeightCount) return false;
  set->unit = static_cast<std::int32_t>(numbers[0]);
  std::size_t next = 1;
  for (int phase = 0; phase < GamePhaseCount; ++phase) {
    for (std::size_t row = 0; row < TermCount; ++row) {
      set->rows[phase][row] = static_cast<std::int32_t>(numbers[next++]);
    }
  }
  for (int phase = 0; phase < GamePhaseCount; ++phase) {
    set->tempo[phase] = static_cast<std::int32_t>(numbers[next++]);
  }
  return true;
}

// Ranks run from the eighth down to the first, as FEN wants them. The full-move number comes from
// the caller.
std::string BoardToFen(const Board& board, int fullMove) {
  std::string fen;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const int square = MakeSquare(file, rank);
      const PieceCode white = PieceOn(board, White, square);
      const PieceCode black = PieceOn(board, Black, square);
      if (white == NoPiece && black == NoPiece) {
        ++empty;
        continue;
      }
      // A run of empty squares is written before the piece that ends it: a lone white king on e1
      // gives "4K3".
      if (empty) fen += static_cast<char>('0' + empty);
      empty = 0;
      const char letter = PieceChar(white != NoPiece ? white : black);
      fen += white != NoPiece ? static_cast<char>(letter - 'a' + 'A') : letter;
    }
    if (empty) fen += static_cast<char>('0' + empty);
    if (rank > 0) fen += '/';
  }
  fen += board.whiteToMove ? " w " : " b ";
  std::string castling;
  if (board.whiteShortCastle) castling += 'K';
  if (board.whiteLongCastle) castling += 'Q';
  if (board.blackShortCastle) castling += 'k';
  if (board.blackLongCastle) castling += 'q';
  fen += castling.empty() ? "-" : castling;
  if (board.enPassantFile >= 0) {
    fen += ' ';
    fen += static_cast<char>('a' + board.enPassantFile);
    // The square behind the pawn that has just advanced two: on rank 6 when White is to move,
    // since the pawn is Black's, otherwise on rank 3.
    fen += board.whiteToMove ? '6' : '3';
  } else {
    fen += " -";
  }
  fen += ' ';
  fen += std::to_string(board.fiftyMoveCounter);
  fen += ' ';
  fen += std::to_string(fullMove);
  return fen;
}

}  // namespace quendle
