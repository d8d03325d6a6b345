#include "search/wdl.h"

#include <algorithm>
#include <cmath>

#include "search/engine_limits.h"

namespace quendle {

namespace {

// The model: the chance of a win is 1 / (1 + exp((a - x) / b)) at a score
// of x centipawns, that of a loss 1 / (1 + exp((a + x) / b)), and a draw
// the rest; a (the score that wins half the games) and b (how fast the
// chances turn) grow linearly with the move number, read as m / 32 with m
// at most LatestMove. Fitted by tools/fit_wdl.py (CONTRIBUTING.md).
struct WdlModel {
  double a0, a1, b0, b1;
};
inline constexpr WdlModel Model = {82.2, 60.6, 140.4, -3.4};
inline constexpr int LatestMove = 120;
// Scores beyond this are won or lost for the model: the logistic stays in
// range and a mate score is handled before.
inline constexpr double LargestScore = 4000;

double Logistic(double x) { return 1.0 / (1.0 + std::exp(-x)); }

}  // namespace

Wdl WdlOfScore(std::int32_t score, int moveNumber) {
  if (IsMateScore(score)) return score > 0 ? Wdl{1000, 0, 0} : Wdl{0, 0, 1000};
  const double m = std::clamp(moveNumber, 1, LatestMove) / 32.0;
  const double a = Model.a0 + Model.a1 * m;
  const double b = Model.b0 + Model.b1 * m;
  const double x = std::clamp(static_cast<double>(score), -LargestScore, LargestScore);
  const int win = static_cast<int>(std::lround(1000 * Logistic((x - a) / b)));
  const int loss = static_cast<int>(std::lround(1000 * Logistic((-x - a) / b)));
  // a > 0 keeps win + loss within 1000 but for rounding; the draw takes
  // what is left.
  const int kept = std::min(1000, win + loss);
  const int lossShown = kept - win < 0 ? 0 : kept - win;
  const int winShown = kept - lossShown;
  return {winShown, 1000 - kept, lossShown};
}

}  // namespace quendle
