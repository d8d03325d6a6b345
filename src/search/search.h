// The main alpha-beta search.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace quendle {

// The bound of the root window.
inline constexpr std::int32_t InfiniteScore = 2147483647;

extern std::uint64_t NodeCount;
extern std::int32_t IterationDepth;
extern std::uint32_t SingleReply;

std::int32_t Search(const Board& board, int depth, std::int32_t alpha, std::int32_t beta,
                    PositionKey key, int parentPly);

}  // namespace quendle
