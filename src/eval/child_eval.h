// The evaluation of the positions one move away from a parent, as the move
// ordering asks for them: what the parent's pieces already give (material,
// placement) is counted once for the parent, and each child counts only the
// pieces the move has changed.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

// What the children of one parent share. Holds a reference to the parent,
// which must outlive it.
struct ChildEvalBase {
  const Board& parent;
  std::int32_t material[2];
  int tables;  // the placement tables of the parent's phase
  std::int32_t placement[2];
};

ChildEvalBase PrepareChildEvaluations(const Board& parent);

// Evaluate(child, side, 0), for any Board: the pieces that differ from the
// parent's are found on the Boards, not taken from a move word.
std::int32_t EvaluateChild(const ChildEvalBase& base, const Board& child, int side);

}  // namespace quendle
