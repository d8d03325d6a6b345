// Quiescence search and ordering by the evaluation after each move.
#pragma once

#include <cstdint>
#include <optional>

#include "board/board.h"
#include "search/search_state.h"

namespace quendle {

// standPat, when given, is the board's evaluation for its side to move, as
// the parent already computed it; the search then does not compute it again.
// ply is the board's distance from the root, for the selective depth.
std::int32_t Quiesce(SearchState& state, const Board& board, int budget, std::int32_t alpha,
                     std::int32_t beta, std::optional<std::int32_t> standPat = std::nullopt,
                     int ply = 0);

// Sorts the moves by Evaluate(child, the board's side to move), highest first,
// stably; values, when given, receives those evaluations in the sorted order.
void OrderByEvaluation(const Board& board, MoveList* list, std::int32_t* values = nullptr);
// The same inside a search: each evaluation counts toward its time check.
void OrderByEvaluation(SearchState& state, const Board& board, MoveList* list,
                       std::int32_t* values = nullptr);

// A child's evaluation for its own side to move, from the one its parent
// computed for the parent's side: the two sides' totals are the same, so the
// values differ only in sign, and only when the sides to move differ.
constexpr std::int32_t StandPatOf(const Board& parent, const Board& child,
                                  std::int32_t parentValue) {
  return (parent.whiteToMove != 0) == (child.whiteToMove != 0) ? parentValue : -parentValue;
}

}  // namespace quendle
