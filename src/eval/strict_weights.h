// The weights --strict evaluates with. Written by quendle_tune (tools/tuner),
// which fitted them to the engine's own games; CONTRIBUTING.md has the
// commands and the figures of the fit. Refit rather than edit by hand.
#pragma once

#include "eval/weight_set.h"

namespace quendle {

// clang-format off
// The fit: none yet; the default protocol's weights in sixteenths, no tempo.
inline constexpr WeightSet StrictWeights = {
  16,
  {
    {64, 96, 64, 96, 64, 96, 64, 96, -112, 16, 16, 16, -16, -16, -16, -16, 16, 16, -16, 16, -16, -16, -16, -16, 16, 16, 16},
    {64, 96, 64, 96, 64, 96, 64, 96, -112, 16, 16, 16, -16, -16, -16, -16, 16, 16, -16, 16, -16, -16, -16, -16, 16, 16, 16},
    {64, 96, 64, 96, 64, 96, 64, 96, -112, 16, 16, 16, -16, -16, -16, -16, 16, 16, -16, 16, -16, -16, -16, -16, 16, 16, 16},
  },
  {0, 0, 0},
};
// clang-format on

}  // namespace quendle
