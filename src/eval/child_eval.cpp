/*
 * Scores positions one move away from a parent without recounting what the move left alone.
 * PrepareChildEvaluations counts the parent once; EvaluateChild corrects its material and
 * placement by the pieces that differ and hands the changed squares to BuildEvalContext for the
 * mobility. The parent is compared with each child, so it must stay as it was when the base was
 * prepared.
 */
#include "eval/child_eval.h"

#include <bit>

#include "board/material.h"
#include "eval/eval_context.h"
#include "eval/evaluate.h"
#include "eval/placement.h"
#include "eval/strict_weights.h"
#include "eval/term_sum.h"

namespace quendle {

namespace {

// Starts as a copy of the parent's counts and holds the child's once ApplyChanges has run for both
// colours.
struct FrameTerms {
  std::int32_t material[2];
  std::int32_t placement[2];
  Bitboard changed;  // every square whose contents differ from the parent's
};

// The parent's material and placement, less what has left each piece set
// and more what has come to it.
template <Colour C, PieceCode Kind>
[[gnu::always_inline]] inline void ApplyChange(const ChildEvalBase& base, const Board& child,
                                               FrameTerms& frame) {
  const Bitboard before = Pieces(base.parent, C, Kind);
  const Bitboard after = Pieces(child, C, Kind);
  if (before == after) return;
  // Marks both ends of a move: a knight going from g1 to f3 sets both squares.
  frame.changed |= before ^ after;
  const Bitboard gone = before & ~after;
  const Bitboard come = after & ~before;
  // A quiet move has one square in each set and adds 0 here. A promotion is a pawn gone under one
  // Kind and a new piece come under another.
  frame.material[C] += PieceValue[Kind] * (std::popcount(come) - std::popcount(gone));
  // These are the parent's tables, even if the child falls into another phase; ChildSum puts that
  // right.
  const SquareTable& table = Placements[base.tables][C][Kind];
  frame.placement[C] += SumOverSquares(table, come) - SumOverSquares(table, gone);
}

template <Colour C>
[[gnu::always_inline]] inline void ApplyChanges(const ChildEvalBase& base, const Board& child,
                                                FrameTerms& frame) {
  ApplyChange<C, Pawn>(base, child, frame);
  ApplyChange<C, Rook>(base, child, frame);
  ApplyChange<C, Knight>(base, child, frame);
  ApplyChange<C, Bishop>(base, child, frame);
  ApplyChange<C, King>(base, child, frame);
  ApplyChange<C, Queen>(base, child, frame);
  // A hand-made Board's occupancy need not be the union of its sets.
  frame.changed |= AllPieces(base.parent, C) ^ AllPieces(child, C);
}

}  // namespace

ChildEvalBase PrepareChildEvaluations(const Board& parent, int children) {
  ChildEvalBase base{parent, {Material(parent, White), Material(parent, Black)}, 0, {}, {}};
  if (children >= ChildrenForKeptMobility) {
    base.mobility[White] = KeepMobility(parent, White);
    base.mobility[Black] = KeepMobility(parent, Black);
  }
  // Needs both material counts, since the phase depends on their total.
  base.tables = PlacementTablesOf(GamePhaseOf(base.material[White] + base.material[Black]));
  base.placement[White] = PlacementFrom(base.tables, parent, White);
  base.placement[Black] = PlacementFrom(base.tables, parent, Black);
  return base;
}

namespace {

// White's weighted sum for the child, in Weights.unit.
template <const WeightSet& Weights>
std::int32_t ChildSum(const ChildEvalBase& base, const Board& child, int* phase) {
  FrameTerms frame{{base.material[White], base.material[Black]},
                   {base.placement[White], base.placement[Black]},
                   0};
  ApplyChanges<White>(base, child, frame);
  ApplyChanges<Black>(base, child, frame);
  // Both colours' changes must be in frame.changed by now, because a move can open or close lines
  // for the other side's pieces too.
  const EvalContext context = BuildEvalContext(
      child, frame.material[White], frame.material[Black], base.mobility, frame.changed);
  // A capture that ends the middlegame changes the tables: counted afresh.
  const int tables = PlacementTablesOf(context.phase);
  // A capture that takes the total from 2100 to 1900 crosses the endgame limit of 2000, and sums
  // made with the parent's tables no longer apply. Comparing tables, not phases, avoids a recount
  // when two phases share them.
  if (tables != base.tables) {
    frame.placement[White] = PlacementFrom(tables, child, White);
    frame.placement[Black] = PlacementFrom(tables, child, Black);
  }
  *phase = context.phase;
  // The two rows left out of the sum over the context are added from the frame, so each row counts
  // once.
  return WhiteLessBlack<Weights, SummedRows::WithoutMaterialAndPlacement>(context) +
         RowWeight<Weights>(context.phase, MaterialRow) *
             (frame.material[White] - frame.material[Black]) +
         RowWeight<Weights>(context.phase, PlacementRow) *
             (frame.placement[White] - frame.placement[Black]);
}

}  // namespace

std::int32_t EvaluateChild(const ChildEvalBase& base, const Board& child, int side, EvalSet set) {
  int phase = 0;
  std::int32_t score = 0;
  if (set == EvalSet::Strict) {
    const std::int32_t sum = ChildSum<StrictWeights>(base, child, &phase);
    score = StrictWhiteScore(child, phase, sum);
  } else {
    score = ChildSum<SpecifiedWeights>(base, child, &phase);
  }
  // Both branches give White's view. The sign follows `side`, while the strict tempo follows
  // child.whiteToMove.
  return side ? score : -score;
}

}  // namespace quendle
