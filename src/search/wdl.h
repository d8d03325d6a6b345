// The chances of a win, a draw and a loss that a score gives ("UCI_ShowWDL"),
// from a model fitted on the engine's own games (CONTRIBUTING.md has the
// data, the command and the fit).
#pragma once

#include <cstdint>

namespace quendle {

// Per mille, for the side to move; the three sum to 1000.
struct Wdl {
  int win;
  int draw;
  int loss;
};

// A score in centipawns (or a mate score) of the side to move, at the
// given move number of the game (1 for its first move). A mate for the
// side is a win, a mate against it a loss.
Wdl WdlOfScore(std::int32_t score, int moveNumber);

}  // namespace quendle
