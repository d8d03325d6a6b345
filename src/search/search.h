// The main alpha-beta search.
#pragma once

#include <cstdint>
#include <optional>

#include "board/board.h"
#include "search/engine_limits.h"
#include "search/search_state.h"

namespace quendle {

// "searchmoves": leaves in the list, in its order, only the moves of
// rootMoves; an empty rootMoves, or one that would leave nothing, keeps all.
void KeepRootMoves(const MoveList& rootMoves, MoveList& list);
// MultiPV: takes the moves of excluded out of the list, keeping its order.
void DropRootMoves(const MoveList& excluded, MoveList& list);

// The score of the board for the side to move; the key is the board's, the
// search state's line ends with it. standPat, when given, is the board's
// evaluation for its side to move as the parent computed it; the search
// uses it wherever it would evaluate the board itself.
std::int32_t Search(SearchState& state, const Board& board, int depth, std::int32_t alpha,
                    std::int32_t beta, PositionKey key, int parentPly,
                    std::optional<std::int32_t> standPat = std::nullopt);

}  // namespace quendle
