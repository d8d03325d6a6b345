// The weights --strict evaluates with. Written by quendle_tune (tools/tuner),
// which fitted them to the engine's own games; CONTRIBUTING.md has the
// commands and the figures of the fit. Refit rather than edit by hand.
#pragma once

#include "eval/weight_set.h"

namespace quendle {

// clang-format off
// The fit: 34425 positions (3722 of the held-out games), k 1.157, rate 1.00,
// regularization 0.0001, tempo not fitted, seed 33, 1950 of 2000 iterations (the held-out games' best);
// mean squared error 0.11780 -> 0.11490 fitted, 0.11668 -> 0.11319 held out
inline constexpr WeightSet StrictWeights = {
  16,
  {
    {73, 82, 87, 119, 52, 50, 104, 48, -90, 21, 16, 15, -24, -12, -15, -17, 21, 7, -23, 15, -17, -16, -11, -16, 14, 22, 15},
    {46, 93, 72, 111, -1, 149, 69, 78, -55, 7, 15, 14, -24, -16, -16, -16, 21, 13, -16, 16, -16, -16, -16, -15, 17, 11, 15},
    {62, 96, 62, 125, 51, 95, 64, 96, 37, 16, 16, 11, -20, -16, -16, -16, 24, 16, -16, 16, -16, -16, -16, -16, 19, 29, 13},
  },
  {0, 0, 0},
};
// clang-format on

}  // namespace quendle
