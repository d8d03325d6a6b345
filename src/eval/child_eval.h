// The evaluation of the positions one move away from a parent, as the move
// ordering asks for them: what the parent's pieces already give (material,
// placement) is counted once for the parent, and each child counts only the
// pieces the move has changed.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/mobility.h"
#include "eval/weight_set.h"

namespace quendle {

// What the children of one parent share. Holds a reference to the parent,
// which must outlive it.
struct ChildEvalBase {
  const Board& parent;
  std::int32_t material[2];
  int tables;  // the placement tables of the parent's phase
  std::int32_t placement[2];
  // Kept for a parent of several children only: for one or two, counting
  // them cost more than it saved.
  KeptMobility mobility[2];
};

// From this many children on, the parent's mobility is kept.
inline constexpr int ChildrenForKeptMobility = 8;

// For about `children` children; the evaluations are the same for any number.
ChildEvalBase PrepareChildEvaluations(const Board& parent, int children = ChildrenForKeptMobility);

// Evaluate(child, side, 0), for any Board: the pieces that differ from the
// parent's are found on the Boards, not taken from a move word. With the
// strict set, EvaluateStrict(child) for `side` in the same way.
std::int32_t EvaluateChild(const ChildEvalBase& base, const Board& child, int side,
                           EvalSet set = EvalSet::Specified);

}  // namespace quendle
